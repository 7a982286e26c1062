#pragma once

#include "check/MarkupCheck.h"
#include "check/ProblemTracker.h"

#include <QDockWidget>
#include <QPointer>
#include <vector>

class QLabel;
class QTreeView;
class ProblemModel;
class frmSite;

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
    void checkPage(frmSite *site);
    bool checking() const { return m_checking; }

    // Activates the checked page's site window and tab and selects the
    // problem of row (its tag when one is there). False when the page is
    // gone or was changed in a way the rows could not follow.
    bool jumpTo(int row);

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
    void textChanged(int position, int removed, int added);
    void forget();
    void showStale();
    bool tracking() const;
    QString caption() const;

    ProblemModel *m_model = nullptr;
    ProblemTracker m_tracker;
    std::vector<MarkupProblem> m_problems;
    QPointer<frmSite> m_site;
    QMetaObject::Connection m_textConnection;
    QMetaObject::Connection m_siteConnection;
    int m_page = 0;
    unsigned m_generation = 0;
    bool m_checking = false;
};
