#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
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
    QList<QPair<QString, QString>> params;   // (name, value), in row order
};

// The SCRIPT element with its comment wrapping, ending in CR LF. Rows with an
// empty name or value add nothing.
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
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void cmdOK_Click();

    bool m_columnsSet = false;
};
