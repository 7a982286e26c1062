#pragma once

#include "platform/MarkupStyle.h"
#include "dialogs/ParameterGrid.h"

#include <QDialog>
#include <QList>
#include <QString>

class Grid;
class QPushButton;
class QRadioButton;
class RichTextBox;

// What the script dialog gathers: the script as typed, its language and the
// name/value rows of the parameter grid.
struct ScriptFields
{
    QString script;
    bool javaScript = true;
    QList<ParamRow> params;   // in row order
    MarkupStyle style = MarkupStyle::Classic;
};

// The SCRIPT element with its comment wrapping, ending in CR LF. Rows with an
// empty name or value add nothing. Modern: a plain <script> for JavaScript,
// type="text/vbscript" for VBScript, no comment wrapping.
QString composeScript(const ScriptFields &f);

// Wraps a typed script into a SCRIPT element and inserts it at the caret.
class frmScript : public QDialog
{
    Q_OBJECT

public:
    explicit frmScript(QWidget *parent = nullptr);

    ScriptFields fields() const;

    RichTextBox *Text1 = nullptr;
    QRadioButton *Option2 = nullptr;   // JavaScript
    QRadioButton *Option1 = nullptr;   // VBScript
    Grid *Params = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void cmdOK_Click();
};
