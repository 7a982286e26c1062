#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class frmMDI;
struct Program;

// The options dialog: colours, code font, browser, experience level,
// copying of picked objects, the colouring switch and live editing.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    explicit frmOptions(QWidget *parent = nullptr);
    ~frmOptions() override;

    // The four colour boxes: tags, attributes, values, comments.
    QToolButton *Picture1 = nullptr;
    QToolButton *Picture4 = nullptr;
    QToolButton *Picture5 = nullptr;
    QToolButton *Picture6 = nullptr;
    QPushButton *Command2 = nullptr;   // "Default"
    QPushButton *Command1 = nullptr;   // "Font ..."
    QLineEdit *Text1 = nullptr;        // font name
    QLineEdit *Text3 = nullptr;        // font size (hidden)
    QGroupBox *frameCodeCase = nullptr;
    std::array<QRadioButton *, 2> Option2 {};
    QGroupBox *frameBrowser = nullptr;
    std::array<QRadioButton *, 3> Option3 {};
    QLineEdit *Text2 = nullptr;
    QToolButton *SSCommand1 = nullptr;
    QLabel *Picture2 = nullptr;
    QLabel *Picture3 = nullptr;
    QGroupBox *frameLevel = nullptr;
    std::array<QRadioButton *, 3> Option1 {};
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QGroupBox *frameLiveEditing = nullptr;
    QCheckBox *chkLiveColouring = nullptr;
    QCheckBox *chkLivePreview = nullptr;
    QGroupBox *frameEditing = nullptr;
    QCheckBox *chkCloseTags = nullptr;
    QCheckBox *chkTagCompletion = nullptr;
    QCheckBox *chkAutoIndent = nullptr;
    QCheckBox *chkUndoEveryChange = nullptr;
    QSpinBox *spnTabWidth = nullptr;
    QGroupBox *frameMarkupStyle = nullptr;
    std::array<QRadioButton *, 2> optMarkupStyle {};   // Classic, Modern
    // The markup check's options.
    QGroupBox *frameCheck = nullptr;
    QComboBox *cmbCheckAccessibility = nullptr;   // "Off", "Level 1" to "Level 3"
    QCheckBox *chkCheckWarnings = nullptr;
    QCheckBox *chkCheckLinks = nullptr;
    QComboBox *cmbCheckDoctype = nullptr;         // "HTML 4.01 Transitional", "HTML5"
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    quint32 boxColour(QToolButton *box) const;
    void setBoxColour(QToolButton *box, quint32 colour);

    void cmdOK_Click();
    // Cancel, Escape and the close box: every setting and switch goes back
    // to what it was before the dialog opened.
    void reject() override;

private:
    void load();
    void browserChosen(int index);
    void pickColour(QToolButton *box);
    void chooseFont();
    void browseForBrowser();
    void setDefaults();

    // The program's values as they were before loading read the store.
    std::unique_ptr<Program> m_before;
};
