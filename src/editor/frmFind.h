#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RichTextBox;

// Find and replace in the current page of the active site window, always
// forward from the caret. The matches are selected in the code view behind
// the dialog.
class frmFind : public QDialog
{
    Q_OBJECT

public:
    explicit frmFind(QWidget *parent = nullptr);

    // The find flags of the two check boxes: 2 whole word, 4 match case.
    int findFlags() const;

    void Command1_Click();   // Find Next
    void Command2_Click();   // Replace
    void Command3_Click();   // Replace All

    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    std::array<QCheckBox *, 2> Check1 {};
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    // The scope and the direction: fixed to the current page, forward.
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 3> Option1 {};
    QComboBox *Combo1 = nullptr;
    // Says that the last search found nothing; empty otherwise.
    QLabel *lblNotFound = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    bool scopeIsCurrentPage() const;
    // Searches on from the end of the selection, or from position 1 after
    // a search that found nothing; the match is selected.
    int searchOn(RichTextBox *view);
    void showFound(bool found);
    // Replaces the selection when it is the find text, ignoring case.
    bool replaceSelection(RichTextBox *view);

    // Set by a search that found nothing: the next one starts at position 1.
    bool m_restartAtOne = false;
};
