/*
 * Tests the frmTags dialog against a hand-written table of tags and attributes, and then its
 * editing of the active page. The table tests click through a tab and compare lists, labels and
 * array indices with the table. The editing tests open a site, set a known text and caret,
 * double-click entries, and compare the resulting text, selection and undo count. Two ways of
 * writing are covered: ordinary tabs insert new tags at the caret, while the Skeleton tab looks
 * for a tag already in the page. The dialog remembers in insertPosition where its search for a tag
 * to extend begins, so the order of clicks matters.
 */
#include "TagsDialog.h"
#include "TestHarness.h"
#include "app/Program.h"
#include "platform/Windows.h"
#include "platform/RichTextBox.h"
#include "reference/frmTags.h"
#include "site/frmSite.h"

#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QtTest>
#include <set>

namespace {

// One row of the tag list: the entry as listed, whether an end label goes with it, and its
// attributes in the order shown. The labels are not stored, because they are derived from the
// entry.
struct ExpectedTag
{
    QString entry;
    bool endLabel;
    QStringList attributes;
};

// One tab with its tags. The first and last fields are indices into the syntax array, both
// inclusive, so last - first + 1 must equal the number of tags: Header has 37 - 31 + 1 = 7.
struct ExpectedCategory
{
    QString tab;
    int first;
    int last;
    QList<ExpectedTag> tags;
};

// The reference's vocabulary as the user must see it, category by category.
const QList<ExpectedCategory> &expectedVocabulary()
{
    // Shared by both hyperlink entries, which are expected to offer the same attributes.
    static const QStringList hyperlink = {"METHODS=list", "NAME=string", "REL=relation", "REV=relation",
                                          "TARGET=name", "TITLE=string", "URN=urn"};
    // Shared by the TD and TH rows, so a change here alters what is expected of both.
    static const QStringList cell = {"ALIGN=type", "BGCOLOR=color", "BORDERCOLOR=color", "BORDERCOLORDARK=color",
                                     "BORDERCOLORLIGHT=color", "COLSPAN=n", "NOWRAP", "ROWSPAN=n", "VALIGN=type",
                                     "WIDTH=n"};
    // Texts are compared character by character and in order, so a change to the dialog's wording,
    // sorting or indices has to be repeated here. The table is static: it is built on first use,
    // and references to its rows stay valid between tests.
    static const QList<ExpectedCategory> v = {
        {"Skeleton", 0, 6, {
            {"HTML", true, {"VERSION=string"}},
            {"BODY", true, {"ALINK=color", "BACKGROUND=url", "BGCOLOR=color", "BGPROPERTIES=value",
                            "LEFTMARGIN=value", "LINK=color", "TEXT=color", "TOPMARGIN=value", "VLINK=color"}},
            {"COMMENT", true, {}},
            {"FRAMESET", true, {"COLS=list", "ROWS=list"}},
            {"FRAME", true, {"MARGINHEIGHT=n", "MARGINWIDTH=n", "NAME=string", "NORESIZE", "SCROLLING=type",
                             "SRC=url"}},
            {"NOFRAME", true, {}},
            {"HEAD", true, {}},
        }},
        {"Header", 31, 37, {
            {"BASE", false, {"HREF=url", "TARGET=name"}},
            {"BASEFONT", false, {"SIZE=value"}},
            {"ISINDEX", false, {"ACTION=url", "PROMPT=string"}},
            {"LINK", false, {"HREF=url", "METHODS=list", "REL=relation", "REV=relation", "TITLE=string", "URN=urn"}},
            {"META", false, {"CONTENT=string", "HTTP-EQUIV=string", "NAME=string"}},
            {"NEXTID", false, {"N=n"}},
            {"TITLE", true, {}},
        }},
        {"Hyperlinks", 61, 62, {
            {"A HREF", false, hyperlink},
            {"A NAME", false, hyperlink},
        }},
        {"Presentation", 74, 92, {
            {"ADDRESS", true, {}},
            {"BLOCKQUOTE", true, {}},
            {"BR", false, {"CLEAR=margin"}},
            {"CENTER", true, {}},
            {"DIV", true, {"ALIGN=type"}},
            {"FONT", true, {"COLOR=color", "FACE=list", "SIZE=value"}},
            {"H1", true, {"ALIGN=type"}},
            {"H2", true, {"ALIGN=type"}},
            {"H3", true, {"ALIGN=type"}},
            {"H4", true, {"ALIGN=type"}},
            {"H5", true, {"ALIGN=type"}},
            {"H6", true, {"ALIGN=type"}},
            {"LISTING", true, {}},
            {"NOBR", true, {}},
            {"P", true, {"ALIGN=type"}},
            {"PLAINTEXT", true, {}},
            {"PRE", true, {"WIDTH=n"}},
            {"WBR", false, {}},
            {"XMP", true, {}},
        }},
        {"Text", 108, 124, {
            {"B", true, {}}, {"BIG", true, {}}, {"BLINK", true, {}}, {"I", true, {}}, {"SMALL", true, {}},
            {"STRIKE", true, {}}, {"SUB", true, {}}, {"SUP", true, {}}, {"TT", true, {}}, {"CITE", true, {}},
            {"CODE", true, {}}, {"DFN", true, {}}, {"EM", true, {}}, {"KBD", true, {}}, {"SAMP", true, {}},
            {"STRONG", true, {}}, {"VAR", true, {}},
        }},
        {"Lists", 127, 135, {
            {"DL", true, {"COMPACT"}},
            {"DT", true, {}},
            {"DD", true, {}},
            {"DIR", true, {"COMPACT"}},
            {"LI", true, {"TYPE=bulet"}},
            {"MENU", true, {"COMPACT"}},
            {"OL", true, {"COMPACT", "START=n", "TYPE=format"}},
            {"OL LI", true, {"TYPE=format", "VALUE=n"}},
            {"UL", true, {"COMPACT", "TYPE=bulet"}},
        }},
        {"Forms", 150, 162, {
            {"FORM", true, {"ACTION=url", "ENCTYPE=encoding", "METHOD=style"}},
            {"INPUT TYPE=CHECKBOX", false, {"CHECKED", "NAME=string", "VALUE=string"}},
            {"INPUT TYPE=FILE", false, {"MAXLENGTH=n", "NAME=string", "SIZE=n"}},
            {"INPUT TYPE=HIDDEN", false, {"MAXLENGTH=n", "NAME=string", "SIZE=n", "VALUE=string"}},
            {"INPUT TYPE=IMAGE", false, {"ALIGN=type", "NAME=string", "SRC=url"}},
            {"INPUT TYPE=PASSWORD", false, {"MAXLENGTH=n", "NAME=string", "SIZE=n", "VALUE=string"}},
            {"INPUT TYPE=RADIO", false, {"CHECKED", "NAME=string", "VALUE=string"}},
            {"INPUT TYPE=RESET", false, {"VALUE=string"}},
            {"INPUT TYPE=SUBMIT", false, {"VALUE=string", "NAME=string"}},
            {"INPUT TYPE=TEXT", false, {"MAXLENGTH=n", "NAME=string", "SIZE=n", "VALUE=string"}},
            {"SELECT", true, {"MULTIPLE", "NAME=string", "SIZE=n"}},
            {"OPTION", true, {"SELECTED", "VALUE=string"}},
            {"TEXTAREA", true, {"COLS=n", "NAME=string", "ROWS=n", "WRAP=style"}},
        }},
        {"Tables", 202, 206, {
            {"TABLE", true, {"ALIGN=type", "BGCOLOR=color", "BORDER=n", "BORDERCOLOR=color", "BORDERCOLORDARK=color",
                             "BORDERCOLORLIGHT=color", "CELLPADDING=n", "CELLSPACING=n", "HSPACE=n",
                             "VALIGN=position", "VSPACE=n", "WIDTH=n"}},
            {"CAPTION", true, {"ALIGN=position", "VALIGN=position"}},
            {"TR", true, {"ALIGN=type", "BGCOLOR=color", "BORDER=n", "BORDERCOLOR=color", "BORDERCOLORDARK=color",
                          "BORDERCOLORLIGHT=color", "VALIGN=type"}},
            {"TD", true, cell},
            {"TH", true, cell},
        }},
        {"Multimedia", 243, 250, {
            {"APPLET", true, {"ALIGN=position", "ALT=string", "CODE=class", "CODEBASE=url", "HEIGHT=n", "HSPACE=n",
                              "NAME=string", "VSPACE=n", "WIDTH=n"}},
            {"PARAM", true, {"VALUE=string", "NAME=string"}},
            {"BGSOUND", false, {"LOOP=value", "SRC=url"}},
            {"HR", false, {"ALIGN=type", "NOSHADE", "SIZE=pixels", "WIDTH=value or %"}},
            {"IMG", false, {"ALIGN=type", "ALT=text", "BORDER=n", "CONTROLS", "DYNSRC=url", "HEIGHT=n", "HSPACE=n",
                            "ISMAP", "LOOP=value", "SRC=url", "LOWSRC=url", "START=strat", "USEMAP=url"}},
            {"MAP", true, {"NAME=string"}},
            {"AREA", false, {"COORDS=list", "HREF=url", "NOHREF", "SHAPE=shape"}},
            {"MARQUEE", true, {"ALIGN=position", "BEHAVIOR=style", "BGCOLOR=color", "DIRECTION=dir", "HEIGHT=value",
                               "HSPACE=value", "LOOP=value", "SCROLLAMOUNT=value", "SCROLLDELAY=value",
                               "VSPACE=value", "WIDTH=value"}},
        }},
    };
    return v;
}

// Keeps the order of the rows and any duplicates, so a comparison also catches entries that are
// sorted wrongly or listed twice.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The line the dialog shows for a tag: entry, start label, end label and its
// attributes.
QString describe(const QString &entry, const QString &start, const QString &end, const QStringList &attributes)
{
    // Joining the parts into one string lets a single list comparison cover everything shown for a
    // tag. BR gives "BR | <BR> |  | CLEAR=margin", where the empty end label leaves its place
    // between the bars blank.
    return entry + " | " + start + " | " + end + " | " + attributes.join(", ");
}

} // namespace

// The fixture holds no state: each slot creates its own dialog or array, and the ones that edit a
// page also create their own TestEnv.
class TestTags : public QObject
{
    Q_OBJECT

private slots:
    void showsEveryCategoryAsTabulated_data();
    void showsEveryCategoryAsTabulated();
    void keepsGapsBetweenRunsEmpty();
    void switchingTabsKeepsTheLabels();
    void insertsTextTagsSideBySide();
    void insertsAttributesIntoTheLastStartTag();
    void insertsAnAttributeOnce();
    void attributeWithoutClosingBracketGoesAtTheSelection();
    void skeletonLocatesTheTagAndWritesAttributes();
    void skeletonLeavesThePageAloneWhenTheTagIsMissing();
    void escapeClosesWithoutEditing();
};

void TestTags::showsEveryCategoryAsTabulated_data()
{
    QTest::addColumn<int>("category");
    // A row carries just the index of the category; the tab title serves as the row name, so a
    // failure is reported by tab.
    for (int i = 0; i < expectedVocabulary().size(); ++i)
        QTest::newRow(qPrintable(expectedVocabulary()[i].tab)) << i;
}

void TestTags::showsEveryCategoryAsTabulated()
{
    QFETCH(int, category);
    const ExpectedCategory &expected = expectedVocabulary()[category];

    frmTags dlg;
    dlg.show();
    // The tabs must stand in the order of the table, since the same index is used for both.
    QCOMPARE(dlg.TabStrip1->tabText(category), expected.tab);
    clickTab(dlg, expected.tab);
    // selectedTab() counts from 1 while the table and the tab bar count from 0, hence the added 1.
    QCOMPARE(dlg.selectedTab(), category + 1);

    QStringList wanted;
    QStringList entries;
    for (const ExpectedTag &t : expected.tags) {
        entries << t.entry;
        // Both labels are built from the whole entry, spaces included: "OL LI" gives "<OL LI>" and
        // "</OL LI>". A tag without an end label expects an empty string.
        wanted << describe(t.entry, "<" + t.entry + ">", t.endLabel ? "</" + t.entry + ">" : QString(),
                           t.attributes);
    }
    QCOMPARE(items(dlg.tagsList), entries);

    QStringList shown;
    for (const QString &entry : entries) {
        // A single click only selects. It refreshes the labels and the attribute list, so these
        // must be read before the next entry is clicked.
        clickItem(dlg.tagsList, entry);
        shown << describe(entry, dlg.Label1->text(), dlg.Label2->text(), items(dlg.attributesList));
    }
    QCOMPARE(shown, wanted);

    // The tags stand at their own indices.
    QStringList atIndices;
    // The list could look right while the array behind it is shifted, so the entries are read once
    // more by their fixed indices.
    for (int i = expected.first; i <= expected.last; ++i)
        atIndices << dlg.syntaxArray[size_t(i)];
    QCOMPARE(atIndices, entries);
}

void TestTags::keepsGapsBetweenRunsEmpty()
{
    SyntaxArray a;
    fillSyntaxArray(a);
    QCOMPARE(int(a.size()), 305);

    // Holds the indices that belong to some run of tags or attributes. Being a set, it keeps an
    // index claimed twice only once, and the overlap check below builds on that.
    std::set<int> used;
    auto claim = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            // The bounds are tested before the index is recorded, so an index outside the array
            // never enters the set.
            QVERIFY2(i >= 0 && i < kSyntaxEntries, "run outside the array");
            used.insert(i);
        }
    };
    // Tags may point at the same run of attributes. Collecting the runs as pairs in a set counts
    // such a shared run once, so sharing a whole run is not mistaken for an overlap.
    std::set<std::pair<int, int>> attributeRuns;
    for (const TagCategory &c : tagCategories()) {
        claim(c.first, c.last);
        for (int i = c.first; i <= c.last; ++i) {
            const TagInfo info = tagInfo(i);
            if (info.hasAttributes())
                attributeRuns.insert({info.attrFirst, info.attrLast});
        }
    }
    // Taken before any attribute run is claimed, so that tags and attributes can be added up
    // separately.
    const size_t tagCount = used.size();
    size_t attributeCount = 0;
    for (const auto &[first, last] : attributeRuns) {
        claim(first, last);
        // Both ends belong to the run. If runs 7 to 9 and 9 to 10 existed, 3 + 2 = 5 would be
        // added here but only 4 indices would enter the set, and the comparison below would fail.
        attributeCount += size_t(last - first + 1);
    }
    // No two runs share an index.
    QCOMPARE(used.size(), tagCount + attributeCount);
    // The inequality demands that an entry is filled exactly when a run claims it. An unclaimed
    // empty entry gives true != false and passes; an unclaimed filled one gives false != false and
    // fails, as does a claimed empty one. The message is the index.
    for (int i = 0; i < kSyntaxEntries; ++i)
        QVERIFY2(a[size_t(i)].isEmpty() != (used.count(i) == 1), qPrintable(QString::number(i)));
}

void TestTags::switchingTabsKeepsTheLabels()
{
    frmTags dlg;
    dlg.show();
    clickTab(dlg, "Header");
    clickItem(dlg.tagsList, "LINK");
    QCOMPARE(dlg.attributesList->count(), 6);
    // Changing the tab refills the tag list and empties the attributes, but selects no tag. The
    // labels therefore go on showing the last tag clicked, here LINK, which has no end label.
    clickTab(dlg, "Forms");
    QCOMPARE(dlg.attributesList->count(), 0);
    QCOMPARE(dlg.tagsList->count(), 13);
    QCOMPARE(dlg.Label1->text(), QString("<LINK>"));
    QCOMPARE(dlg.Label2->text(), QString());
}

void TestTags::insertsTextTagsSideBySide()
{
    TestEnv env;
    env.openSite();
    // The caret stands between "a" and "b", so the text on both sides shows whether the insertion
    // hits the right place.
    frmSite *site = activePageWith("ab", 1);
    const int before = site->current().undoCount;

    frmTags dlg;
    dlg.show();
    clickTab(dlg, "Text");
    QCOMPARE(dlg.tagsList->count(), 17);
    QCOMPARE(dlg.attributesList->count(), 0);
    doubleClickItem(dlg.tagsList, "B");
    QCOMPARE(site->Text1->text(), QString("a<B></B>b"));
    // "<B></B>" is 7 characters long and went in at 1, so the caret ends at 8, behind the end tag.
    // insertPosition stays at 1, the start of the inserted tag, so attributes can still be put
    // into it.
    QCOMPARE(site->Text1->selStart(), 8);
    QCOMPARE(dlg.insertPosition, 1);

    clickTab(dlg, "Lists");
    // Because the caret is behind the previous pair, the next tag lands beside it and not inside
    // it.
    doubleClickItem(dlg.tagsList, "OL LI");
    QCOMPARE(site->Text1->text(), QString("a<B></B><OL LI></OL LI>b"));
    clickTab(dlg, "Hyperlinks");
    // This entry has no end label, so the start tag alone is inserted.
    doubleClickItem(dlg.tagsList, "A HREF");
    QCOMPARE(site->Text1->text(), QString("a<B></B><OL LI></OL LI><A HREF>b"));
    // A start tag and its end tag go in as one undo step, so three double-clicks make three steps.
    QCOMPARE(site->current().undoCount, before + 3);
}

void TestTags::insertsAttributesIntoTheLastStartTag()
{
    TestEnv env;
    env.openSite();
    // Offset 4 is behind "<P>x", which puts the new tag inside the paragraph. The ">" of the P tag
    // lies before it and must not be taken for the one to extend.
    frmSite *site = activePageWith("<P>x</P>\r\n", 4);
    const int before = site->current().undoCount;

    frmTags dlg;
    dlg.show();
    clickTab(dlg, "Presentation");
    doubleClickItem(dlg.tagsList, "FONT");
    doubleClickItem(dlg.attributesList, "COLOR=color");
    // The second attribute goes in front of the same ">" and therefore follows the first, each
    // with a leading space.
    doubleClickItem(dlg.attributesList, "SIZE=value");
    QCOMPARE(site->Text1->text(), QString("<P>x<FONT COLOR=color SIZE=value></FONT></P>\r\n"));
    QCOMPARE(site->current().undoCount, before + 3);

    // Each insertion is its own undo step.
    site->Undo();
    // Only the last attribute is gone; the tag and the first attribute belong to earlier steps.
    QCOMPARE(site->Text1->text(), QString("<P>x<FONT COLOR=color></FONT></P>\r\n"));
}

void TestTags::insertsAnAttributeOnce()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith("text ", 5);

    frmTags dlg;
    dlg.show();
    clickTab(dlg, "Presentation");
    doubleClickItem(dlg.tagsList, "FONT");
    doubleClickItem(dlg.attributesList, "COLOR=color");
    // Counted after the first insertion, so that the repeated double-click has to leave both the
    // text and the undo count as they are.
    const int after = site->current().undoCount;
    doubleClickItem(dlg.attributesList, "COLOR=color");
    QCOMPARE(site->Text1->text(), QString("text <FONT COLOR=color></FONT>"));
    QCOMPARE(site->current().undoCount, after);
    // The ">" of the start tag ends up selected.
    QCOMPARE(site->Text1->selText(), QString(">"));
    // "text " takes 5 characters and "<FONT COLOR=color" takes 17, so the closing bracket stands
    // at 22.
    QCOMPARE(site->Text1->selStart(), 22);
}

void TestTags::attributeWithoutClosingBracketGoesAtTheSelection()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith("<P>one two", 0);

    frmTags dlg;
    dlg.show();
    clickTab(dlg, "Presentation");
    // A single click fills the attribute list without inserting a tag into the page.
    clickItem(dlg.tagsList, "P");
    // Set by hand to just behind "<P>", whose bracket is at index 2. From index 3 on the page has
    // no ">", which forces the fallback to the selection.
    dlg.insertPosition = 3;
    site->Text1->setSelStart(4);
    site->Text1->setSelLength(3);
    doubleClickItem(dlg.attributesList, "ALIGN=type");
    // The selection covers "ne ", characters 4 to 6, and is replaced by " ALIGN=type>". In this
    // case the attribute brings its own closing bracket.
    QCOMPARE(site->Text1->text(), QString("<P>o ALIGN=type>two"));
}

void TestTags::skeletonLocatesTheTagAndWritesAttributes()
{
    TestEnv env;
    env.openSite();
    const QString page = "<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\nHi\r\n</BODY>\r\n</HTML>\r\n";
    frmSite *site = activePageWith(page, 0);
    const int before = site->current().undoCount;

    frmTags dlg;
    dlg.show();
    clickTab(dlg, "Skeleton");
    doubleClickItem(dlg.tagsList, "BODY");
    // On the Skeleton tab a double-click inserts nothing; it finds the tag in the page and puts
    // the caret right behind it, 6 characters after the start of "<BODY>".
    QCOMPARE(site->Text1->text(), page);
    QCOMPARE(site->Text1->selStart(), page.indexOf("<BODY>") + 6);
    QCOMPARE(site->Text1->selLength(), 0);
    QCOMPARE(dlg.insertPosition, 0);
    // Locating the tag counts as an undo step even though the text is unchanged.
    QCOMPARE(site->current().undoCount, before + 1);

    doubleClickItem(dlg.attributesList, "BGCOLOR=color");
    QString withColour = page;
    // The start tag occurs once in the page, and "</BODY>" does not match because of its slash, so
    // exactly one place changes.
    withColour.replace("<BODY>", "<BODY BGCOLOR=color>");
    QCOMPARE(site->Text1->text(), withColour);
    // Already there after insertPosition: not written again.
    doubleClickItem(dlg.attributesList, "BGCOLOR=color");
    QCOMPARE(site->Text1->text(), withColour);
    doubleClickItem(dlg.attributesList, "TEXT=color");
    // Here a new attribute is written straight behind the tag name, so the latest comes first. On
    // the other tabs it goes in front of the ">" and comes last.
    withColour.replace("<BODY ", "<BODY TEXT=color ");
    QCOMPARE(site->Text1->text(), withColour);
    // One step for locating the tag and one for each of the two attributes written; the repeated
    // BGCOLOR adds none.
    QCOMPARE(site->current().undoCount, before + 3);
}

void TestTags::skeletonLeavesThePageAloneWhenTheTagIsMissing()
{
    TestEnv env;
    env.openSite();
    frmSite *site = program().activeSite;

    frmTags dlg;
    dlg.show();
    clickTab(dlg, "Skeleton");

    // An empty attribute means that just the tag is double-clicked. Both cases run through the
    // same dialog, so the second also starts with what the first has left in it.
    struct Case { QString page; QString tag; QString attribute; };
    const QList<Case> cases = {
        {"<HTML><BODY>x</BODY></HTML>", "FRAMESET", "ROWS=list"},
        // The name is there but no ">" follows it.
        {"text <BODY", "BODY", QString()},
    };
    for (const Case &c : cases) {
        site->Text1->setText(c.page);
        site->Text1->setSelStart(2);
        // Read after the text and caret are set, so that only steps made by the dialog can change
        // the count.
        const int before = site->current().undoCount;
        doubleClickItem(dlg.tagsList, c.tag);
        if (!c.attribute.isEmpty())
            doubleClickItem(dlg.attributesList, c.attribute);
        QCOMPARE(site->Text1->text(), c.page);
        QCOMPARE(site->current().undoCount, before);
    }
}

void TestTags::escapeClosesWithoutEditing()
{
    TestEnv env;
    env.openSite();
    frmSite *site = activePageWith("<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>", 0);
    const int undoBefore = site->current().undoCount;

    bool closed = false;
    QString textAfterEscape;
    // The callback has to be registered before showDialog(), which does not return until the modal
    // dialog is closed. The steps inside run while it is open and leave their results in the
    // locals captured by reference.
    whenModalShown([&](QWidget *w) {
        auto *dlg = qobject_cast<frmTags *>(w);
        // A failed check inside the lambda leaves only the lambda. closed then keeps its initial
        // false, and the check after the dialog fails too.
        QVERIFY(dlg);
        // An attribute selected on the Skeleton tab, and one on another tab.
        clickTab(*dlg, "Skeleton");
        clickItem(dlg->tagsList, "HTML");
        clickItem(dlg->attributesList, "VERSION=string");
        QTest::keyClick(dlg->attributesList, Qt::Key_Escape);
        textAfterEscape = site->Text1->text();
        // Read before close() is called below; afterwards the dialog would be hidden whatever
        // Escape had done.
        closed = !dlg->isVisible();
        dlg->close();
    });
    {
        frmTags shown;
        shown.load();
        showDialog(&shown, true);
    }
    QVERIFY(closed);
    QCOMPARE(textAfterEscape, QString("<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>"));
    QCOMPARE(site->current().undoCount, undoBefore);

    frmTags dlg;
    dlg.show();
    clickTab(dlg, "Presentation");
    // Inserted at offset 0, where the caret was placed, so "<BR>" comes before the rest of the
    // page.
    doubleClickItem(dlg.tagsList, "BR");
    clickItem(dlg.attributesList, "CLEAR=margin");
    QTest::keyClick(dlg.attributesList, Qt::Key_Escape);
    // The tag inserted earlier stays, but the attribute that was merely selected is not written
    // into it when Escape closes the dialog.
    QCOMPARE(site->Text1->text(), QString("<BR><HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>"));
    QVERIFY(!dlg.isVisible());
}

// Widgets need an application object, which the main() from this macro creates before it runs the
// slots.
QTEST_MAIN(TestTags)
#include "tst_tags.moc"
