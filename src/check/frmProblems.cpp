/*
 * Runs the markup check in a worker thread and lists the problems found in a dock panel, from
 * which the user jumps into the page. checkPage() hands the same text to the tracker and to the
 * thread, so edits made while the check runs are replayed when deliver() places the rows.
 * showSiteProblems() fills the panel with rows of several pages instead; those are compared with
 * the texts as checked and do not move. forget() ends either state, and the generation number it
 * raises makes late results and pending events drop out.
 */
#include "check/frmProblems.h"

#include "check/CheckSettings.h"
#include "check/CheckedSite.h"
#include "platform/RichTextBox.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

// Holds no rows itself: each call reads the panel's current ones. The panel therefore has to call
// reload() whenever it replaces its rows, and positionsMoved() when only their places in the text
// change.
class ProblemModel : public QAbstractTableModel
{
public:
    explicit ProblemModel(frmProblems *panel)
        : QAbstractTableModel(panel), m_panel(panel)
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_panel->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 4;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_panel->rowCount())
            return QVariant();
        const MarkupProblem &p = m_panel->problem(index.row());
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case 0:
                return severityName(p.severity);
            case 1:
                return m_panel->lineOf(index.row());
            case 2:
                return m_panel->columnOf(index.row());
            default:
                // The caption goes in front only for pages above 0. pageOf() gives 0 for rows of a
                // single-page check, so those show the bare message, as do a site's rows on page
                // 0.
                return m_panel->pageOf(index.row()) > 0
                           ? QStringLiteral("%1: %2").arg(m_panel->pageCaption(index.row()), p.message)
                           : p.message;
            }
        }
        if (role == Qt::DecorationRole && index.column() == 0) {
            const QStyle::StandardPixmap icon = p.severity == ProblemSeverity::Error ? QStyle::SP_MessageBoxCritical
                                                : p.severity == ProblemSeverity::Warning
                                                    ? QStyle::SP_MessageBoxWarning
                                                    : QStyle::SP_MessageBoxInformation;
            return m_panel->style()->standardIcon(icon);
        }
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        static const char *const names[] = {"Severity", "Line", "Column", "Message"};
        return section >= 0 && section < 4 ? QString::fromLatin1(names[section]) : QVariant();
    }

    void reload()
    {
        // Nothing happens between the two calls because the panel has already exchanged its rows;
        // the reset makes the view drop its indexes and read again.
        beginResetModel();
        endResetModel();
    }

    void positionsMoved()
    {
        // An edit changes only where a row is, so just the line and column cells are announced.
        // Without rows there would be no valid index to name.
        if (m_panel->rowCount() > 0)
            emit dataChanged(index(0, 1), index(m_panel->rowCount() - 1, 2), {Qt::DisplayRole});
    }

private:
    frmProblems *m_panel;
};

namespace {

// Selects the tag at pos of text (the view's text as checked), or puts the
// caret at pos when no tag is there.
void selectProblem(RichTextBox *view, const QString &text, int pos)
{
    const auto [start, length] = tagExtent(text, pos);
    if (length > 0) {
        // A tag can span several lines, so both ends are converted and the length is taken from
        // the converted positions.
        const int from = view->toCrlfPos(start);
        view->setSelStart(from);
        view->setSelLength(view->toCrlfPos(start + length) - from);
    } else {
        view->setSelStart(view->toCrlfPos(pos));
    }
    view->ensureCursorVisible();
    view->setFocus();
}

QString counted(int n, const char *singular, const char *plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? singular : plural));
}

QString docForm(const QString &text)
{
    QString out = text;
    // The pairs have to go first; replacing single returns before them would turn one line break
    // into two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace

frmProblems::frmProblems(QWidget *parent)
    : QDockWidget(parent)
{
    setObjectName(QStringLiteral("frmProblems"));
    setWindowTitle(QStringLiteral("Markup Problems"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 2, 4, 4);
    header = new QLabel(QStringLiteral("No page checked"), body);
    header->setObjectName(QStringLiteral("lblProblems"));
    // The header names the page by its caption, which a file supplied.
    header->setTextFormat(Qt::PlainText);
    list = new QTreeView(body);
    list->setObjectName(QStringLiteral("lstProblems"));
    list->setAccessibleName(QStringLiteral("Markup problems"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new ProblemModel(this);
    list->setModel(m_model);
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(0, 90);
    list->setColumnWidth(1, 60);
    list->setColumnWidth(2, 60);
    header->setBuddy(list);
    layout->addWidget(header);
    layout->addWidget(list);
    setWidget(body);
    connect(list, &QTreeView::activated, this, [this](const QModelIndex &index) { jumpTo(index.row()); });
}

frmProblems::~frmProblems()
{
    // A check still running writes into its own result only; it is let
    // finish so its thread is not destroyed while it runs.
    for (QThread *t : findChildren<QThread *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Disconnected first, so that the finished handler, which deletes the thread and delivers
        // into the panel, does not run during destruction.
        t->disconnect(this);
        t->wait();
    }
}

int frmProblems::rowCount() const
{
    return int(m_problems.size());
}

const MarkupProblem &frmProblems::problem(int row) const
{
    // The row is not checked here; callers keep it between 0 and rowCount() - 1.
    return m_problems[size_t(row)];
}

int frmProblems::pageOf(int row) const
{
    return m_siteRows ? m_rowPages[size_t(row)] : 0;
}

QString frmProblems::pageCaption(int row) const
{
    return m_site && pageOf(row) > 0 ? m_site->pageCaption(pageOf(row)) : QString();
}

int frmProblems::positionOf(int row) const
{
    if (m_siteRows)
        return problem(row).offset + problem(row).line - 1;
    // Each line break before the position is one more character in text().
    return m_tracker.positions()[size_t(row)] + lineOf(row) - 1;
}

int frmProblems::lineOf(int row) const
{
    if (m_siteRows)
        return problem(row).line;
    return m_tracker.lineOf(m_tracker.positions()[size_t(row)]);
}

int frmProblems::columnOf(int row) const
{
    if (m_siteRows)
        return problem(row).column;
    return m_tracker.columnOf(m_tracker.positions()[size_t(row)]);
}

QString frmProblems::caption() const
{
    return m_site ? m_site->pageCaption(m_page) : QString();
}

bool frmProblems::tracking() const
{
    // A change in the view is an edit of the checked page only while that page is shown and no
    // switch is under way; otherwise another page's text would be taken for an edit of this one.
    return !m_siteRows && m_site && m_site->shownPage() == m_page && !m_site->switchingPages();
}

void frmProblems::checkPage(CheckedSite *site, std::vector<MarkupProblem> extra)
{
    if (!site)
        return;
    // Makes a check still running deliver nothing and cuts the connections to the previous site
    // before new ones are made.
    forget();
    m_extra = std::move(extra);
    m_site = site;
    m_page = site->shownPage();
    const QString text = site->codeView()->plainText().toString();
    // The tracker starts from the very text the thread checks. Offsets in the result refer to that
    // text, and edits from here on are recorded until deliver() places them.
    m_tracker.reset(text);
    m_textConnection = connect(site->codeView(), &RichTextBox::plainTextChanged, this, &frmProblems::textChanged);
    m_siteConnection = connect(site->siteObject(), &QObject::destroyed, this, [this] { forget(); });
    const unsigned generation = ++m_generation;
    m_checking = true;
    header->setText(QStringLiteral("Checking %1 ...").arg(caption()));
    show();
    raise();

    // NOTE: the thread is a child of the panel only so the destructor can
    // find and wait for it; it is never deleted while it runs.
    auto result = std::make_shared<CheckResult>();
    const CheckOptions options = readCheckOptions();
    // The thread works on its own copies of text and options, and the result is shared, so it
    // touches nothing of the panel. The result is read only after the thread has been waited for.
    QThread *thread = QThread::create([text, options, result] { *result = checkMarkupOnThisThread(text, options); });
    thread->setParent(this);
    thread->setStackSize(kCheckStackBytes);
    // With the panel as context the handler runs in the panel's thread, where deliver() may change
    // widgets.
    connect(thread, &QThread::finished, this, [this, thread, generation, result] {
        // finished comes just before the thread's very end.
        thread->wait();
        // The thread is deleted whether or not deliver() then drops the result as outdated.
        delete thread;
        deliver(generation, std::move(*result));
    });
    thread->start();
    // A thread that could not start is neither running nor finished and will not emit finished, so
    // a result with one problem is delivered directly to end the checking state. A thread that is
    // already finished is no failure: its handler is still queued.
    if (!thread->isRunning() && !thread->isFinished()) {
        delete thread;
        CheckResult failed;
        MarkupProblem p;
        p.message = QStringLiteral("the check could not be started");
        p.key = QStringLiteral("CHECK_NOT_STARTED");
        failed.problems.push_back(p);
        failed.errors = 1;
        deliver(generation, std::move(failed));
    }
}

void frmProblems::deliver(unsigned generation, CheckResult &&result)
{
    // Another check or a forget() since this one started has raised the number, and the result
    // belongs to text no longer held here.
    if (generation != m_generation)
        return;
    m_checking = false;
    if (!m_site)
        return;
    m_problems = std::move(result.problems);
    // Counted now, because m_extra is emptied before the header is written.
    const int links = int(m_extra.size());
    // The check reports in the order of the page; the link rows are merged
    // in, so a page with a hundred thousand rows is not sorted again.
    const auto byOffset = [](const MarkupProblem &a, const MarkupProblem &b) { return a.offset < b.offset; };
    if (!std::is_sorted(m_problems.begin(), m_problems.end(), byOffset))
        std::stable_sort(m_problems.begin(), m_problems.end(), byOffset);
    std::stable_sort(m_extra.begin(), m_extra.end(), byOffset);
    const auto checked = std::ptrdiff_t(m_problems.size());
    m_problems.insert(m_problems.end(), std::make_move_iterator(m_extra.begin()),
                      std::make_move_iterator(m_extra.end()));
    m_extra.clear();
    // At equal offsets a row of the check stays ahead of a link row, since the merge is stable and
    // the check's rows form the first range.
    std::inplace_merge(m_problems.begin(), m_problems.begin() + checked, m_problems.end(), byOffset);
    std::vector<int> offsets;
    offsets.reserve(m_problems.size());
    for (const MarkupProblem &p : m_problems)
        offsets.push_back(p.offset);
    // Placed after the merge, so that position n belongs to row n, and before reload(), because
    // the model asks the tracker for lines and columns.
    m_tracker.place(std::move(offsets));
    m_model->reload();
    if (m_problems.empty()) {
        header->setText(QStringLiteral("%1: No problems found").arg(caption()));
    } else {
        // Only the problems were moved out of result, so its counts still hold. Giving arg() all
        // the texts in one call keeps a "%2" inside the caption from being filled in.
        header->setText(QStringLiteral("%1: %2, %3, %4")
                            .arg(caption(), counted(result.errors, "error", "errors"),
                                 counted(result.warnings, "warning", "warnings"),
                                 counted(result.access, "access finding", "access findings"))
                        + (links > 0 ? QStringLiteral(", ") + counted(links, "missing link", "missing links")
                                     : QString()));
    }
    // Choosing the first row lays out every row of the list; on a page with
    // a problem on every line that is a pause of its own, so it comes as the
    // next event rather than on top of taking the results in.
    QTimer::singleShot(0, this, [this, generation] {
        // The rows may have been dropped or a new check begun before this event ran.
        if (generation != m_generation)
            return;
        focusRows();
        emit checkFinished();
    });
}

void frmProblems::focusRows()
{
    if (rowCount() == 0)
        return;
    list->setCurrentIndex(m_model->index(0, 0));
    list->setFocus();
}

QString frmProblems::goToProblem(CheckedSite *site, int step)
{
    if (!site)
        return {};
    // Rows of a single-page check count only while their page is the one shown. Rows of a site
    // check are instead filtered by page below.
    const bool shownRows = m_site == site && !m_checking
                           && (m_siteRows || (m_page == site->shownPage() && !site->switchingPages()));
    // Holds row numbers of the list, not problems. After a site check it is just the shown page's
    // share, so stepping wraps within that page.
    std::vector<int> rows;
    for (int row = 0; shownRows && row < rowCount(); ++row)
        if (!m_siteRows || pageOf(row) == site->shownPage())
            rows.push_back(row);
    // Returning here also guarantees that n is not zero in the modulo below and that front() and
    // back() exist.
    if (rows.empty())
        return QStringLiteral("No problems listed for this page: Check Page (Ctrl+Shift+K) lists them.");
    // Rows are in the order of the page. From the row shown last, when the
    // caret is still on it, the step goes to its neighbour (rows at one
    // position are visited in turn); otherwise the caret picks the row.
    const int caret = site->codeView()->selStart();
    const int n = int(rows.size());
    const auto last = std::find(rows.begin(), rows.end(), m_lastRow);
    // m_lastRow is -1 until a jump has succeeded, and is then not found in rows, so positionOf()
    // is not called for it.
    const int current = last != rows.end() && positionOf(m_lastRow) == caret ? int(last - rows.begin()) : -1;
    int target = -1;
    if (current >= 0) {
        // Adding n keeps the sum from going negative: with 3 rows, stepping back from the first
        // gives (0 - 1 + 3) % 3 = 2, the last.
        target = rows[size_t((current + step + n) % n)];
    } else if (step > 0) {
        // The first row stands as the target when none lies at or after the caret, which is the
        // wrap to the top. A row exactly at the caret counts as next, but not as previous in the
        // branch below.
        target = rows.front();
        for (int row : rows)
            if (positionOf(row) >= caret) {
                target = row;
                break;
            }
    } else {
        target = rows.back();
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            if (positionOf(*row) < caret) {
                target = *row;
                break;
            }
    }
    // Taken before the jump, since jumpTo() empties the rows when the page turns out to have
    // changed, and target would then point at nothing.
    const MarkupProblem p = problem(target);
    const int line = lineOf(target);
    const int column = columnOf(target);
    // The failed jump has already written its reason into the header.
    if (!jumpTo(target))
        return header->text();
    m_lastRow = target;
    list->setCurrentIndex(m_model->index(target, 0));
    site->codeView()->setFocus();
    // Counts within the shown page's rows, so after a site check the number can differ from the
    // row in the list.
    const auto at = std::find(rows.begin(), rows.end(), target) - rows.begin();
    // The message is filled in last, so a percent sign and digit in it are left alone.
    return QStringLiteral("Problem %1 of %2, line %3, column %4: %5")
        .arg(at + 1)
        .arg(rows.size())
        .arg(line)
        .arg(column)
        .arg(p.message);
}

void frmProblems::textChanged(int position, int removed, int added)
{
    if (!tracking())
        return;
    RichTextBox *view = m_site->codeView();
    const int held = int(m_tracker.text().size());
    // The reported change has to explain the view's new length: 100 characters held, 3 removed and
    // 5 added must give 102. If it does not, or its range does not fit the text held, the whole
    // text is compared instead and the difference is treated as one edit.
    if (held - removed + added != view->plainLength()
        || !m_tracker.follow(position, removed, view->plainSpan(position, position + added)))
        m_tracker.follow(view->plainText());
    m_model->positionsMoved();
}

// Brings the panel back to its empty state. It also runs when the site window is destroyed, so
// m_site does not outlive the window it points to.
void frmProblems::forget()
{
    for (QMetaObject::Connection *c : {&m_textConnection, &m_siteConnection}) {
        if (*c)
            disconnect(*c);
        *c = {};
    }
    // Outdates both a check still running and the event deliver() leaves for focusing the rows.
    ++m_generation;
    m_checking = false;
    m_site = nullptr;
    m_lastRow = -1;
    m_siteRows = false;
    m_rowPages.clear();
    m_siteTexts.clear();
    m_problems.clear();
    m_tracker.reset(QString());
    m_model->reload();
    header->setText(QStringLiteral("No page checked"));
}

void frmProblems::pageClosed(const CheckedSite *site, int index)
{
    if (site != m_site)
        return;
    // The rows of a single-page check go with their page. When an earlier page closes, only the
    // page's index changes; text and positions stay valid.
    if (!m_siteRows) {
        if (m_page == index)
            forget();
        else if (m_page > index)
            --m_page;
        return;
    }
    std::vector<int> pages;
    std::vector<MarkupProblem> problems;
    for (size_t i = 0; i < m_rowPages.size(); ++i) {
        if (m_rowPages[i] == index)
            continue;
        // Pages after the closed one move down by one: closing page 1 drops its rows and turns
        // those of page 2 into rows of page 1. The keys of the texts below shift the same way, so
        // that each row still finds its text.
        pages.push_back(m_rowPages[i] > index ? m_rowPages[i] - 1 : m_rowPages[i]);
        problems.push_back(std::move(m_problems[i]));
    }
    QHash<int, QString> texts;
    for (auto t = m_siteTexts.cbegin(); t != m_siteTexts.cend(); ++t)
        if (t.key() != index)
            texts.insert(t.key() > index ? t.key() - 1 : t.key(), t.value());
    m_rowPages = std::move(pages);
    m_problems = std::move(problems);
    m_siteTexts = std::move(texts);
    m_model->reload();
}

void frmProblems::showStale()
{
    // Read first, because forget() clears the site the caption comes from.
    const QString page = caption();
    forget();
    header->setText(QStringLiteral("%1: page changed since the check").arg(page));
}

void frmProblems::showSiteProblems(CheckedSite *site, std::vector<std::pair<int, MarkupProblem>> rows,
                                   QHash<int, QString> texts)
{
    if (!site)
        return;
    // Has to come before the fields are filled, since it clears the same ones.
    forget();
    m_site = site;
    m_siteConnection = connect(site->siteObject(), &QObject::destroyed, this, [this] { forget(); });
    m_siteRows = true;
    m_siteTexts = std::move(texts);
    QSet<int> pages;
    // Indexed by the severity's numeric value, which therefore has to stay within 0 to 3.
    int counts[4] = {};
    // Pages and problems are appended together, so one row number serves both vectors. The
    // caller's order is kept, and goToProblem() relies on it being by position within a page.
    for (auto &[page, p] : rows) {
        ++counts[int(p.severity)];
        m_rowPages.push_back(page);
        m_problems.push_back(std::move(p));
        pages.insert(page);
    }
    m_model->reload();
    const QString name = site->siteName().isEmpty() ? QStringLiteral("Site") : site->siteName();
    const auto count = [&counts](ProblemSeverity s, const char *singular, const char *plural) {
        return counted(counts[int(s)], singular, plural);
    };
    // Without problems the page count is that of the texts handed in; otherwise it is that of the
    // pages having at least one row.
    header->setText(m_problems.empty()
                        ? QStringLiteral("%1: No problems found in %2").arg(name, counted(int(m_siteTexts.size()), "page", "pages"))
                        : QStringLiteral("%1: %2, %3, %4, %5 in %6")
                              .arg(name, count(ProblemSeverity::Error, "error", "errors"),
                                   count(ProblemSeverity::Warning, "warning", "warnings"),
                                   count(ProblemSeverity::Access, "access finding", "access findings"),
                                   count(ProblemSeverity::Link, "missing link", "missing links"),
                                   counted(int(pages.size()), "page", "pages")));
    show();
    raise();
    focusRows();
    emit checkFinished();
}

bool frmProblems::jumpToSiteRow(int row)
{
    CheckedSite *s = m_site;
    const int page = m_rowPages[size_t(row)];
    // The shown page is read from the view, the others from their stored text with its line breaks
    // brought to the single form first, so that a different line ending alone does not make a row
    // stale.
    const QString now = s->shownPage() == page ? s->codeView()->plainText().toString()
                                                : docForm(s->storedPageText(page));
    // Only this jump is refused. The other rows stay listed, as their pages may be unchanged.
    if (!s->pageInUse(page) || now != m_siteTexts.value(page)) {
        header->setText(QStringLiteral("%1: page changed since the check").arg(s->pageCaption(page)));
        return false;
    }
    // The page has to be shown first, because the selection is made in the view that then holds
    // it.
    s->showPage(page);
    // A markup row selects its tag, as Check Page's rows do.
    selectProblem(s->codeView(), now, problem(row).offset);
    return true;
}

bool frmProblems::jumpTo(int row)
{
    CheckedSite *s = m_site;
    // Also turns away -1, the row of an invalid index.
    if (!s || row < 0 || row >= rowCount())
        return false;
    if (m_siteRows)
        return jumpToSiteRow(row);
    // Rows that could not follow a change of the page are not trusted.
    const bool same = s->shownPage() == m_page ? s->codeView()->plainText() == m_tracker.text()
                                               : docForm(s->storedPageText(m_page)) == m_tracker.text();
    // Unlike a site row, a stale row here clears the whole list, as all its rows belong to this
    // one page.
    if (!s->pageInUse(m_page) || !same) {
        showStale();
        return false;
    }
    s->showPage(m_page);
    // Uses the tracker's text and position, which include the edits since the check, rather than
    // the offset first reported.
    selectProblem(s->codeView(), m_tracker.text(), m_tracker.positions()[size_t(row)]);
    return true;
}
