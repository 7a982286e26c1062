#pragma once

#include "check/MarkupCheck.h"
#include "check/ProblemTracker.h"

#include <QDockWidget>
#include <QHash>
#include <QPointer>
#include <utility>
#include <vector>

class QLabel;
class QTreeView;
class ProblemModel;
class CheckedSite;

// The "Markup Problems" panel: the result of the last check of a page, one
// row per problem, sorted by position. Activating a row shows the problem in
// the page. The rows follow edits of the checked page until the next check.
class frmProblems : public QDockWidget
{
    Q_OBJECT

public:
    explicit frmProblems(QWidget *parent = nullptr);
    ~frmProblems() override;

    // Checks the page the site window shows, off the GUI thread, with the
    // stored options; the rows appear when the check is done.
    // extra: problems found on the same text by the caller (the link
    // check), shown with tidy's.
    void checkPage(CheckedSite *site, std::vector<MarkupProblem> extra = {});
    bool checking() const { return m_checking; }
    // Shows problems of several pages of a site (Check Site: each page's
    // markup and links):
    // rows as (page, problem), texts the pages' texts as checked. These rows
    // do not follow edits; a row whose page changed is stale.
    void showSiteProblems(CheckedSite *site, std::vector<std::pair<int, MarkupProblem>> rows, QHash<int, QString> texts);
    // The page of a row.
    int pageOf(int row) const;
    QString pageCaption(int row) const;

    // Activates the checked page's site window and tab and selects the
    // problem of row (its tag when one is there). False when the page is
    // gone or was changed in a way the rows could not follow.
    bool jumpTo(int row);

    // From the caret in site's code view, shows the next (step 1) or
    // previous (step -1) problem of the shown page, wrapping at either end,
    // and makes its row current. Returns the line for the status bar.
    QString goToProblem(CheckedSite *site, int step);
    // Page index of site was closed: its rows go, later pages' rows move down.
    void pageClosed(const CheckedSite *site, int index);

    QLabel *header = nullptr;
    QTreeView *list = nullptr;
    int rowCount() const;
    const MarkupProblem &problem(int row) const;
    // The row's position in the page as it is now (text() form, each line
    // break two characters), and its line and column.
    int positionOf(int row) const;
    int lineOf(int row) const;
    int columnOf(int row) const;

signals:
    void checkFinished();

private:
    void deliver(unsigned generation, CheckResult &&result);
    std::vector<MarkupProblem> m_extra;
    bool jumpToSiteRow(int row);
    bool m_siteRows = false;
    std::vector<int> m_rowPages;
    QHash<int, QString> m_siteTexts;
    void textChanged(int position, int removed, int added);
    void forget();
    // A finished check with rows hands the keyboard to the first of them.
    void focusRows();
    void showStale();
    bool tracking() const;
    QString caption() const;

    ProblemModel *m_model = nullptr;
    ProblemTracker m_tracker;
    std::vector<MarkupProblem> m_problems;
    // Cleared when the site window is destroyed.
    CheckedSite *m_site = nullptr;
    QMetaObject::Connection m_textConnection;
    QMetaObject::Connection m_siteConnection;
    int m_page = 0;
    int m_lastRow = -1;   // the row goToProblem showed last
    unsigned m_generation = 0;
    bool m_checking = false;
};
