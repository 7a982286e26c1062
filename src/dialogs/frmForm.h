#pragma once

#include "platform/MarkupStyle.h"
#include <QDialog>
#include <QString>
#include <array>

#include "editor/InsertMarkup.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

struct FormFields
{
    QString action;
    QString method;
    QString mimeType;
    MarkupStyle style = MarkupStyle::Classic;
};

// An empty FORM element: its start tag, an empty line and its end tag.
// Modern: lower-case, an empty action or type left out (HTML5 wants a
// non-empty URL), the method in lower case.
QString composeFormDefinition(const FormFields &fields);

// How far the caret goes back after the FORM element, to the start of its
// empty middle line: the final line break, "</FORM>" and the line break
// before it.
constexpr int kFormCaretBack = 11;

// The form definition dialog: action, method and encoding type of a form.
class frmForm : public QDialog
{
    Q_OBJECT

public:
    explicit frmForm(MarkupSink sink = {}, QWidget *parent = nullptr);
    ~frmForm() override;

    static void run(MarkupSink sink = {});

    QLineEdit *Text1 = nullptr;
    QToolButton *SSCommand1 = nullptr;
    QLineEdit *Text2 = nullptr;
    std::array<QRadioButton *, 2> Option1 {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    QString method;

    FormFields fields() const;
    // The URL delivered here becomes the action.
    MarkupSink actionSink();

private:
    void cmdOK_Click();

    MarkupSink m_sink;
};
