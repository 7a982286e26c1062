#pragma once

#include "dialogs/BodyAttributes.h"
#include "platform/MarkupStyle.h"

#include <QDialog>
#include <QString>

class ColourSwatch;
class QLineEdit;
class QPushButton;
class QToolButton;
class RichTextBox;

// The attributes that follow the five colours in the BODY tag. In Modern the
// text and background colours, the picture and the margins all go into one
// style attribute; the link colours have no HTML5 attribute and are left out.
struct BodyExtras
{
    QString backgroundReference;   // empty: no BACKGROUND attribute
    QString backgroundProperties;
    QString leftMargin;
    QString topMargin;
    MarkupStyle style = MarkupStyle::Classic;
    QString textColour;            // Modern only: "#RRGGBB"
    QString backgroundColour;      // Modern only: "#RRGGBB"
};

QString composeBodyExtras(const BodyExtras &f);

// bodyTag with one more colour attribute (" NAME=\"#" + hex + "\""), unless
// the BODY start tag of the page (from the first whole word "body" up to the
// next ">") already holds that attribute: then the user is told, the word
// "body" is selected again and bodyTag comes back unchanged.
QString addBodyAttribute(RichTextBox *view, const QString &name, const QString &bodyTag, const QString &hex);

// Page properties: the colour, background and margin attributes of the
// page's BODY tag. The fields start from the tag; OK writes what was changed.
class frmBody : public QDialog
{
    Q_OBJECT

public:
    explicit frmBody(QWidget *parent = nullptr);

    ColourSwatch *Picture1 = nullptr;   // ALINK
    ColourSwatch *Picture2 = nullptr;   // BGCOLOR
    ColourSwatch *Picture3 = nullptr;   // LINK
    ColourSwatch *Picture4 = nullptr;   // TEXT
    ColourSwatch *Picture5 = nullptr;   // VLINK
    QLineEdit *Text1 = nullptr;         // background image
    QToolButton *SSCommand1 = nullptr;
    QLineEdit *Text2 = nullptr;         // background properties
    QLineEdit *Text3 = nullptr;         // left margin
    QLineEdit *Text4 = nullptr;         // top margin
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    QString bodyTag;
    // Full path of the picture picked last; kept from one opening to the next.
    static QString backgroundPath;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void pickColour(ColourSwatch *swatch);
    void SSCommand1_Click();
    void cmdOK_Click();
    QString backgroundReference() const;
    void readFromPage();
    BodyFields fieldsFromDialog();

    BodyFields m_initial;
};
