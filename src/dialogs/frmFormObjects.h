#pragma once

#include "platform/MarkupStyle.h"
#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <utility>

#include "editor/InsertMarkup.h"

class Grid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class RichTextBox;

// One form field as the form objects dialog holds it when "Insert" is pressed.
struct FormFieldFields
{
    QString type;        // TEXT, TEXTAREA, PASSWORD, SUBMIT, RESET, RADIO, CHECKBOX, HIDDEN, IMAGE, SELECT, FILE
    QString name;
    QString value;
    QString size;
    QString maxLength;
    QString align;
    QString source;
    QString rows;
    QString cols;
    QString text;        // text area: its initial text, CR LF line breaks
    bool checked = false;
    bool multiple = false;
    QList<std::pair<QString, QString>> entries; // selection list: value, description
    MarkupStyle style = MarkupStyle::Classic;
};

// The field's markup, ending with a line break. Modern: lower-case, a text
// area's text as typed (its line breaks are its content), an image button
// with an alt text and its alignment as CSS.
QString composeFormField(const FormFieldFields &fields);

// The form objects dialog: one form field at a time, of eleven kinds. It
// stays open after inserting into the page; with a sink (opened from the
// table wizard) it hands the field over and closes.
class frmFormObjects : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTypeCount = 11;
    // The longest selection list the entries grid offers.
    static constexpr int kMaxItems = 1000;

    explicit frmFormObjects(MarkupSink sink = {}, QWidget *parent = nullptr);

    static void run(MarkupSink sink = {});

    std::array<QRadioButton *, kTypeCount> Option1 {};
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLineEdit *Text5 = nullptr;
    QToolButton *SSCommand1 = nullptr;
    QLineEdit *Text6 = nullptr;
    QLineEdit *Text7 = nullptr;
    RichTextBox *Text9 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QLineEdit *Text8 = nullptr;
    Grid *Grid1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdClose = nullptr;

    QString formObjectType;

    FormFieldFields fields() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *fieldRow(const QString &label, QWidget *field, bool labelOnTop = false);
    void chooseType(int index);
    void applyItemCount();
    void SSCommand1_Click();
    void cmdInsert_Click();

    MarkupSink m_sink;
    // The rows of the Values panel, shown by type.
    QWidget *m_valueRow = nullptr;
    QWidget *m_sizeRow = nullptr;
    QWidget *m_maxLengthRow = nullptr;
    QWidget *m_alignRow = nullptr;
    QWidget *m_sourceRow = nullptr;
    QWidget *m_rowsRow = nullptr;
    QWidget *m_colsRow = nullptr;
    QWidget *m_textRow = nullptr;
    QWidget *m_itemsRow = nullptr;
    QWidget *m_filler = nullptr;
};
