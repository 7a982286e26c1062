#pragma once

#include "editor/SiteSearch.h"

#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RichTextBox;

// Find and replace in the current page, the current site or every open
// site, from the caret in the chosen direction. The matches are selected in
// the code view behind the dialog.
class frmFind : public QDialog
{
    Q_OBJECT

public:
    // Without a search only the current page can be searched.
    explicit frmFind(SiteSearch *search = nullptr, QWidget *parent = nullptr);

    // The find flags of the two check boxes: 2 whole word, 4 match case.
    int findFlags() const;
    // The search the controls describe.
    SearchRequest request() const;

    void Command1_Click();   // Find Next
    void Command2_Click();   // Replace
    void Command3_Click();   // Replace All
    void cmdFindAll_Click();

signals:
    // Find All found these matches (none, perhaps).
    void foundAll(const std::vector<SearchHit> &hits, const SearchRequest &request);

public:

    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    // Whole word, match case, regular expression.
    std::array<QCheckBox *, 3> Check1 {};
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *cmdFindAll = nullptr;
    // The scope and the direction.
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 3> Option1 {};
    QComboBox *Combo1 = nullptr;
    // The message line: what the last command found or replaced, or why
    // it could not search.
    QLabel *lblNotFound = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    // The current page searched in all of it: Find Next starts again at
    // position 1 after a failure, Replace All runs its two passes.
    bool pageRule() const;
    // Takes the controls' search as the one F3 repeats; false (saying why)
    // when the pattern is invalid.
    bool takeRequest();
    // Searches on from the end of the selection, or from position 1 after
    // a search that found nothing; the match is selected.
    int searchOn(RichTextBox *view);
    void showFound(bool found);
    void say(const QString &text);
    // Replaces the selection when it is the find text, ignoring case.
    bool replaceSelection(RichTextBox *view);

    // Set by a search that found nothing: the next one starts at position 1.
    bool m_restartAtOne = false;
    SiteSearch *m_search;
};
