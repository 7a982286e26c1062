/*
 * Builds the find and replace dialog and turns its controls into searches. A command first takes
 * the active code view and stores the controls' state through takeRequest(), then follows one of
 * two routes. A plain search of the current page in direction "All" is run here by searchOn(),
 * which selects a match in the view for replaceSelection() to overwrite. Wider scopes and other
 * directions go to the SiteSearch object, as does replacing by regular expression. The two routes
 * share the message line, and m_restartAtOne carries the result of one local search into the next.
 */
#include "editor/UndoEveryChange.h"
#include "editor/frmFind.h"

#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Strips plain spaces from both ends and leaves tabs and line breaks. For "  a b " b stops at 2
// and e at 5, so mid(2, 3) gives "a b". For text of spaces alone b meets e, and the result is
// empty.
QString trimSpaces(const QString &s)
{
    int b = 0;
    int e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace

frmFind::frmFind(SiteSearch *search, QWidget *parent)
    : QDialog(parent), m_search(search)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find And Replace"));

    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit;
    Text2->setObjectName(QStringLiteral("Text2"));
    auto *findLabel = new QLabel(QStringLiteral("Fi&nd What:"));
    findLabel->setBuddy(Text1);
    auto *replaceLabel = new QLabel(QStringLiteral("Re&place With:"));
    replaceLabel->setBuddy(Text2);

    const std::array<const char *, 3> checks = {"Find &Whole Word Only", "&Match Case", "Regular e&xpression"};
    for (size_t i = 0; i < Check1.size(); ++i) {
        Check1[i] = new QCheckBox(QString::fromLatin1(checks[i]));
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    }

    Command1 = new QPushButton(QStringLiteral("&Find Next"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Replace"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("Replace A&ll"));
    Command3->setObjectName(QStringLiteral("Command3"));
    cmdFindAll = new QPushButton(QStringLiteral("Find &All"));
    cmdFindAll->setObjectName(QStringLiteral("cmdFindAll"));

    Frame1 = new QGroupBox(QStringLiteral("Search"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *scope = new QVBoxLayout(Frame1);
    const std::array<const char *, 3> scopes = {"Current Pa&ge", "Current &Site", "All Si&tes"};
    for (size_t i = 0; i < Option1.size(); ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(scopes[i]));
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        scope->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);
    auto *directionLabel = new QLabel(QStringLiteral("&Direction:"));
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The order matters: the index is cast to SearchDirection and back, and pageRule() takes index
    // 0 as "All".
    Combo1->addItems({QStringLiteral("All"), QStringLiteral("Down"), QStringLiteral("Up")});
    Combo1->setCurrentIndex(0);
    directionLabel->setBuddy(Combo1);

    lblNotFound = new QLabel;
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    lblNotFound->setWordWrap(true);
    // The message line quotes the user's text: never read as markup.
    for (QLabel *label : {findLabel, replaceLabel, directionLabel, lblNotFound})
        label->setTextFormat(Qt::PlainText);

    auto *fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(Text2, 1, 1);
    fields->addWidget(Check1[0], 2, 1);
    fields->addWidget(Check1[1], 3, 1);
    fields->addWidget(Check1[2], 4, 1);
    fields->addWidget(Frame1, 5, 1);
    fields->addWidget(directionLabel, 6, 0);
    fields->addWidget(Combo1, 6, 1);
    fields->addWidget(lblNotFound, 7, 0, 1, 2);
    fields->setColumnMinimumWidth(1, 260);
    fields->setRowStretch(8, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addWidget(cmdFindAll);
    buttons->addStretch(1);

    // The widgets above were made without a parent. Installing this layout on the dialog and
    // nesting the others in it makes them children of the dialog, which then deletes them.
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(fields, 1);
    outer->addSpacing(8);
    outer->addLayout(buttons);

    // Down the fields, then down the buttons.
    const QList<QWidget *> order = {Text1, Text2, Check1[0], Check1[1], Check1[2], Option1[0], Option1[1],
                                    Option1[2], Combo1, Command1, Command2, Command3, cmdFindAll};
    // setTabOrder() needs both widgets in the same window, so this loop must come after the
    // layouts have taken them into the dialog.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QLineEdit *box : {Text1, Text2}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &frmFind::updateButtons);
    }
    connect(Text1, &QLineEdit::textChanged, lblNotFound, &QLabel::clear);
    connect(Command1, &QPushButton::clicked, this, &frmFind::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmFind::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmFind::Command3_Click);
    connect(cmdFindAll, &QPushButton::clicked, this, &frmFind::cmdFindAll_Click);

    // The last search is offered again.
    if (m_search && m_search->hasRequest()) {
        const SearchRequest &last = m_search->request();
        Check1[0]->setChecked(last.options.wholeWord);
        Check1[1]->setChecked(last.options.matchCase);
        Check1[2]->setChecked(last.options.regex);
        // The cast needs the SearchScope values to follow the order of the radio buttons: 0 page,
        // 1 site, 2 all sites. request() maps them back by name, so a new scope has to be added in
        // both places.
        Option1[size_t(last.scope)]->setChecked(true);
        Combo1->setCurrentIndex(int(last.direction));
    }
    // No textChanged has fired yet, so the buttons get their first state here. Filling Text1 from
    // the selection below updates them again through the signal.
    updateButtons();
    if (RichTextBox *view = activeCodeView(); view && view->selLength() >= 1)
        Text1->setText(trimSpaces(view->selText()));
}

// Watches the two text boxes for focus. The event is passed on to the base class, so the box still
// handles it as usual.
bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both replace buttons need a replacement text as well as a find text, which matches
// replaceSelection() refusing an empty Text2.
void frmFind::updateButtons()
{
    const bool findText = !Text1->text().isEmpty();
    const bool both = findText && !Text2->text().isEmpty();
    Command1->setEnabled(findText);
    cmdFindAll->setEnabled(findText);
    Command2->setEnabled(both);
    Command3->setEnabled(both);
}

// The regular expression box has no flag here, because searchOn() sends such searches through
// SearchPattern instead of the view's find().
int frmFind::findFlags() const
{
    return (Check1[0]->isChecked() ? RichTextBox::WholeWord : 0)
        + (Check1[1]->isChecked() ? RichTextBox::MatchCase : 0);
}

SearchRequest frmFind::request() const
{
    SearchRequest r;
    r.options.text = Text1->text();
    r.options.wholeWord = Check1[0]->isChecked();
    r.options.matchCase = Check1[1]->isChecked();
    r.options.regex = Check1[2]->isChecked();
    r.scope = Option1[2]->isChecked()   ? SearchScope::AllSites
              : Option1[1]->isChecked() ? SearchScope::CurrentSite
                                        : SearchScope::CurrentPage;
    // A combo box without a current item reports -1, which the clamp turns into 0, so the cast
    // gets a value from 0 to 2.
    r.direction = SearchDirection(std::clamp(Combo1->currentIndex(), 0, 2));
    return r;
}

bool frmFind::pageRule() const
{
    return Option1[0]->isChecked() && Combo1->currentIndex() == 0;
}

// The pattern is built just to test it. On an error the stored request is left as it was, so a
// mistyped expression doesn't replace the last good search.
bool frmFind::takeRequest()
{
    const SearchRequest r = request();
    const SearchPattern pattern(r.options);
    if (!pattern.error().isEmpty()) {
        say(QStringLiteral("Invalid regular expression: %1.").arg(pattern.error()));
        return false;
    }
    if (m_search)
        m_search->setRequest(r);
    // Without a SiteSearch the commands can go on just for the search the dialog does by itself. A
    // true result therefore doesn't promise that m_search is set.
    return m_search != nullptr || pageRule();
}

void frmFind::say(const QString &text)
{
    lblNotFound->setText(text);
}

int frmFind::searchOn(RichTextBox *view)
{
    // NOTE: after a search that found nothing the next one starts at
    // position 1, not 0, so an occurrence at position 0 is not found again.
    const int from = m_restartAtOne ? 1 : view->selStart() + view->selLength();
    int found = -1;
    if (!Check1[2]->isChecked()) {
        found = view->find(Text1->text(), from, view->textLength(), findFlags());
    } else {
        // The callers have been through takeRequest(), so the pattern is known to be valid here.
        // It works on offsets in plainText(), while the selection uses the view's own positions,
        // hence the conversions in both directions.
        const SearchPattern pattern(request().options);
        const TextMatch m = pattern.findForward(view->plainText(), view->toDocPos(from));
        if (m.found()) {
            found = view->toCrlfPos(m.start);
            view->setSelStart(found);
            // Both ends are converted and subtracted, since m.length counts plainText() characters
            // and may differ from the length in view positions when a match spans lines.
            view->setSelLength(view->toCrlfPos(m.start + m.length) - found);
        }
    }
    // Replace All depends on this too: the failure that ends its first pass makes the second pass
    // start at position 1.
    m_restartAtOne = found < 0;
    return found;
}

void frmFind::showFound(bool found)
{
    say(found ? QString() : QStringLiteral("\"%1\" was not found.").arg(Text1->text()));
}

// Compares the selection literally with the find text, so it can't serve regular expressions; both
// replace commands send those to m_search. The result tells Command3_Click() whether to count a
// replacement.
bool frmFind::replaceSelection(RichTextBox *view)
{
    // The comparison ignores case even with "Match Case" ticked.
    if (Text2->text().isEmpty() || view->selLength() < 1
        || view->selText().toLower() != Text1->text().toLower())
        return false;
    return insertMarkup(Text2->text());
}

void frmFind::Command1_Click()
{
    RichTextBox *view = activeCodeView();
    if (!view || !takeRequest())
        return;
    if (pageRule()) {
        // A search that finds nothing leaves the caret and the selection alone.
        showFound(searchOn(view) >= 0);
        return;
    }
    const FindOutcome outcome = m_search->findNext();
    if (!outcome.found)
        showFound(false);
    else
        say(outcome.wrapped ? QStringLiteral("Went on from the other end.") : QString());
}

// Replaces what is selected now and doesn't look for the next match; that takes another Find Next.
void frmFind::Command2_Click()
{
    RichTextBox *view = activeCodeView();
    if (!view || !takeRequest())
        return;
    if (!Check1[2]->isChecked())
        replaceSelection(view);
    else if (m_search)
        m_search->replace(Text2->text());
}

void frmFind::Command3_Click()
{
    RichTextBox *view = activeCodeView();
    if (!view || !takeRequest())
        return;
    if (!pageRule() || Check1[2]->isChecked()) {
        // takeRequest() also succeeds without a SiteSearch for a regular expression on the current
        // page, so the pointer has to be tested here.
        if (!m_search)
            return;
        const ReplaceTally tally = m_search->replaceAll(Text2->text());
        if (tally.total == 0)
            showFound(false);
        else
            say(tally.message(!Option1[0]->isChecked()));
        return;
    }
    // From the caret to the end, then once more from position 1 to the end.
    // Every search starts after the last match or replacement and so eats
    // into the text not yet searched: each pass ends, even when the
    // replacement holds the find text. Undoing every change, the whole
    // command is one step.
    const UndoEveryChange::OneStep oneStep(view);
    // With "xx foo foo", the caret at 0 and "bar" as replacement, matches at 3 and 7 are replaced,
    // the third search fails (wraps 1), the search from position 1 fails too (wraps 2), and the
    // loop ends with replaced at 2.
    int wraps = 0;
    int replaced = 0;
    while (true) {
        const int found = searchOn(view);
        // Runs after a failed search as well. The selection is then still the old one, so a match
        // that was selected before the command, and that the search began behind, is replaced too.
        if (replaceSelection(view))
            ++replaced;
        if (found < 0 && ++wraps == 2)
            break;
    }
    if (replaced == 0)
        showFound(false);
    else
        say(QStringLiteral("%1 replaced.").arg(replaced));
}

void frmFind::cmdFindAll_Click()
{
    if (!activeCodeView() || !takeRequest() || !m_search)
        return;
    const std::vector<SearchHit> hits = m_search->findAll();
    if (hits.empty())
        showFound(false);
    else
        say(QStringLiteral("%1 found.").arg(hits.size()));
    // Sent for an empty result too, so a receiver can drop the rows of an earlier search. The
    // request is the one takeRequest() has just stored.
    emit foundAll(hits, m_search->request());
}
