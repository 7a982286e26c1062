#pragma once

#include <QDialog>
#include <QString>

#include "platform/MarkupStyle.h"
#include <array>

#include "editor/InsertMarkup.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

struct ImageFields
{
    bool copyToPrivate = true;   // "Private/" prefix when on, "file:///" when off
    QString source;
    QString lowSource;
    QString imageAlign;          // "", "TOP", ..., "CENTER" wraps the element
    QString alt;
    QString vspace;
    QString hspace;
    QString border;
    QString height;
    QString width;
    bool ismap = false;
    MarkupStyle style = MarkupStyle::Classic;
};

// One IMG element, without a line break. Modern: alt always written, the
// alignment, spacing and border as CSS, a centred image in a centred div;
// HTML5 has no low-resolution source, so none is written, nor a server-side
// image map.
QString composeImage(const ImageFields &fields);

// The image dialog. Opened with a sink (from the link dialog's description
// or the table wizard's cell) it hands the element to the sink; otherwise
// the element and a line break go into the page.
class frmImage : public QDialog
{
    Q_OBJECT

public:
    explicit frmImage(MarkupSink sink = {}, QWidget *parent = nullptr);

    // Creates the dialog, shows it modally and deletes it when it closes.
    static void run(MarkupSink sink = {});

    QLineEdit *Text1 = nullptr;          // source
    QToolButton *SSCommand2 = nullptr;
    QLineEdit *Text2 = nullptr;          // low resolution source
    QToolButton *SSCommand3 = nullptr;
    QLineEdit *Text3 = nullptr;          // text for text browsers
    std::array<QRadioButton *, 8> Option1 {};
    QLineEdit *Text4 = nullptr;          // vertical space
    QLineEdit *Text5 = nullptr;          // horizontal space
    QLineEdit *Text6 = nullptr;          // border
    QLineEdit *Text7 = nullptr;          // height
    QLineEdit *Text8 = nullptr;          // width
    QCheckBox *Check2 = nullptr;         // ISMAP
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    QString imageAlign;
    QString sourcePath;
    QString sourceTitle;
    QString lowSourcePath;
    QString lowSourceTitle;

    void SSCommand2_Click();
    void SSCommand3_Click();
    void cmdOK_Click();

private:
    // Runs the file dialog; on a pick stores path and title and fills box.
    void pickImage(const QString &filter, const QString &title, QString &path, QString &fileTitle,
                   QLineEdit *box);

    MarkupSink m_sink;
};
