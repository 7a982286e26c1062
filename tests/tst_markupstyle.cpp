// The Modern markup style: every composer's Modern output checked clean in a
// new page (the rows themselves are in the composers' own table tests), the
// new-page skeleton, the check it assumes, the HTML5 vocabulary and its tab.
// The option and the commands it turns off are tried in tst_settings.

#include "TestHarness.h"
#include "ModernRows.h"

#include "app/Program.h"
#include "check/CheckSettings.h"
#include "check/MarkupCheck.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "reference/Html5Vocabulary.h"
#include "reference/frmTags.h"

#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QtTest>

namespace {

// The body of the Modern skeleton with markup put at the new page's caret.
QString modernPageWith(const QString &markup)
{
    // The caret offset is worked out on the untouched page before insert changes it, so the markup
    // lands on the empty line inside the body. A null QString inserts nothing and gives back the
    // bare skeleton.
    QString page = buildModernPageTemplate(QStringLiteral("https://example.org/"), QStringLiteral("en"));
    return page.insert(newPageCaret(page), markup);
}

CheckOptions html5Check()
{
    // Only the assumed document type is set; the other options keep the defaults of CheckOptions,
    // so stored settings have no say in these checks.
    CheckOptions o;
    o.assumedDoctype = AssumedDoctype::Html5;
    return o;
}

QString describeProblems(const CheckResult &r)
{
    // One line per problem, as line:column, severity and message, for the text of a failed test.
    // The positions count from the top of the whole page, not from the inserted markup. Severity
    // and message go in through a single arg call, so a percent marker inside the severity text is
    // not filled with the message.
    QStringList lines;
    for (const MarkupProblem &p : r.problems)
        lines << QStringLiteral("%1:%2 %3 %4").arg(p.line).arg(p.column).arg(severityName(p.severity), p.message);
    return lines.join(QLatin1Char('\n'));
}

// The elements of the WHATWG HTML Living Standard, from its index
// ("Index > Elements", html.spec.whatwg.org/multipage/indices.html), as of
// 2025 with search and selectedcontent. MathML math and SVG svg are listed
// there as well; autonomous custom elements are not names.
const QStringList kStandardElements = {
    "a", "abbr", "address", "area", "article", "aside", "audio", "b", "base", "bdi", "bdo", "blockquote",
    "body", "br", "button", "canvas", "caption", "cite", "code", "col", "colgroup", "data", "datalist",
    "dd", "del", "details", "dfn", "dialog", "div", "dl", "dt", "em", "embed", "fieldset", "figcaption",
    "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr",
    "html", "i", "iframe", "img", "input", "ins", "kbd", "label", "legend", "li", "link", "main", "map",
    "mark", "math", "menu", "meta", "meter", "nav", "noscript", "object", "ol", "optgroup", "option",
    "output", "p", "picture", "pre", "progress", "q", "rp", "rt", "ruby", "s", "samp", "script",
    "search", "section", "select", "selectedcontent", "slot", "small", "source", "span", "strong",
    "style", "sub", "summary", "sup", "svg", "table", "tbody", "td", "template", "textarea", "tfoot",
    "th", "thead", "time", "title", "tr", "track", "u", "ul", "var", "video", "wbr"};

} // namespace

// QtTest runs each private slot as a test of its own, in the order declared. There is no shared
// fixture: a test that needs settings or a site makes its own TestEnv.
class TestMarkupStyle : public QObject
{
    Q_OBJECT

private slots:
    void modernOutputChecksCleanInAModernPage();
    void newPageSkeletons();
    void checkAssumesHtml5InModern();
    void vocabularyHoldsTheStandardsElements();
    void html5TabListsElementsWithDescriptions();
};

void TestMarkupStyle::modernOutputChecksCleanInAModernPage()
{
    // The Classic page is the counter-test: it has to give at least one error or warning under the
    // same options, otherwise an empty problem list for the Modern page would prove little.
    const QString classic = buildPageTemplate(QStringLiteral("https://example.org/"));
    const CheckResult classicResult = checkMarkup(classic, html5Check());
    // The bare skeleton is checked before any row goes in, so a problem reported later comes from
    // the row's markup or from where it stands.
    const CheckResult modernResult = checkMarkup(modernPageWith(QString()), html5Check());
    qInfo("HTML5 check of the Classic new page: %d errors, %d warnings; of the Modern one: %d errors, %d warnings",
          classicResult.errors, classicResult.warnings, modernResult.errors, modernResult.warnings);
    QVERIFY(classicResult.errors + classicResult.warnings > 0);
    QVERIFY2(modernResult.problems.empty(), qPrintable(describeProblems(modernResult)));

    // Every Modern row of the composers' tables.
    for (const ModernOutput &c : modernOutputs()) {
        // A form field needs its form.
        QString markup = c.markup;
        // Only markup that begins with a field is wrapped, so <input type="text"> becomes <form
        // action="x"><input type="text"></form>. The match is case-sensitive and looks at the
        // start only; a row that brings its own form stays as it is.
        if (markup.startsWith(QLatin1String("<input")) || markup.startsWith(QLatin1String("<select"))
            || markup.startsWith(QLatin1String("<textarea")))
            markup = QStringLiteral("<form action=\"x\">") + markup + QStringLiteral("</form>");
        // Each row gets a fresh page, so rows cannot affect one another, for instance through a
        // repeated id. QVERIFY2 leaves the function at the first failing row, and the row's name
        // in the message tells which one it was.
        const CheckResult r = checkMarkup(modernPageWith(markup), html5Check());
        QVERIFY2(r.problems.empty(), qPrintable(c.name + QLatin1Char('\n') + describeProblems(r)));
    }
}

void TestMarkupStyle::newPageSkeletons()
{
    const QString url = QStringLiteral("https://example.org/");
    // Leaving out the style has to mean Classic.
    QCOMPARE(buildPageTemplate(url, MarkupStyle::Classic), buildPageTemplate(url));
    // The Classic caret is a fixed offset. In the Modern page the language tag stands before the
    // body, so "de-CH" puts the caret three characters further on than "en".
    QCOMPARE(newPageCaret(buildPageTemplate(url)), kNewPageCaret);
    const QString modern = buildModernPageTemplate(url, QStringLiteral("de-CH"));
    QVERIFY(modern.startsWith(QLatin1String("<!DOCTYPE html>\r\n<html lang=\"de-CH\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n")));
    for (const char *name : {"author", "description", "keywords"})
        QVERIFY2(modern.contains(QStringLiteral("<meta name=\"%1\" content=").arg(QLatin1String(name))), name);
    QVERIFY(!modern.contains(QLatin1String("http-equiv")));
    // The caret starts on the empty line after the body start tag.
    const int caret = newPageCaret(modern);
    // Eight characters before the caret are <body> (6) and its line break (2); the two after it
    // are the line break of the empty line. Together they make the 10 compared here.
    QCOMPARE(modern.mid(caret - 8, 10), QStringLiteral("<body>\r\n\r\n"));
}

void TestMarkupStyle::checkAssumesHtml5InModern()
{
    TestEnv env;
    const QString options = QStringLiteral("Options");
    SettingsStore::saveSetting(options, QStringLiteral("Check Assumed Doctype"), QStringLiteral("HTML 4.01 Transitional"));
    // This first reading shows that the stored document type counts while the style is not yet
    // Modern.
    QCOMPARE(readCheckOptions().assumedDoctype, AssumedDoctype::Html401Transitional);
    SettingsStore::saveSetting(options, QStringLiteral("Markup Style"), QStringLiteral("Modern"));
    // The stored HTML 4.01 choice is still there; the Modern style overrides it when the options
    // are read.
    QCOMPARE(readCheckOptions().assumedDoctype, AssumedDoctype::Html5);
    // So a Modern fragment without a document type checks clean.
    const QString fragment = QStringLiteral("<title>t</title><video src=\"v.webm\" controls></video>");
    QCOMPARE(checkMarkup(fragment, readCheckOptions()).errors, 0);
    // The same fragment under default options has to give a problem, which shows that the result
    // above depends on the options read.
    QVERIFY(checkMarkup(fragment, CheckOptions {}).errors + checkMarkup(fragment, CheckOptions {}).warnings > 0);
}

void TestMarkupStyle::vocabularyHoldsTheStandardsElements()
{
    QStringList names;
    for (const Html5Element &e : html5Elements()) {
        names << e.name;
        QVERIFY2(!e.description.isEmpty(), qPrintable(e.name));
        for (const Html5Attribute &a : e.attributes) {
            QVERIFY2(!a.name.isEmpty() && !a.description.isEmpty(), qPrintable(e.name + QLatin1Char(' ') + a.name));
            // Global attributes are listed once, not per element.
            for (const Html5Attribute &g : html5GlobalAttributes())
                QVERIFY2(g.name != a.name, qPrintable(e.name + QLatin1Char(' ') + a.name));
        }
    }
    // The lists are compared in order, so a missing, extra, repeated or misplaced element fails. A
    // new element goes into the vocabulary and into kStandardElements at the same place.
    QCOMPARE(names, kStandardElements);
    QStringList globals;
    for (const Html5Attribute &g : html5GlobalAttributes()) {
        globals << g.name;
        QVERIFY2(!g.description.isEmpty(), qPrintable(g.name));
    }
    for (const char *name : {"class", "id", "lang", "style", "title", "hidden", "tabindex"})
        QVERIFY2(globals.contains(QLatin1String(name)), name);
    // The lookup ignores case and returns a pointer, which is null for names outside the
    // vocabulary, such as the obsolete font and center below.
    QVERIFY(html5Element(QStringLiteral("IMG"))->voidElement);
    QVERIFY(!html5Element(QStringLiteral("video"))->voidElement);
    QVERIFY(!html5Element(QStringLiteral("font")));
    QVERIFY(!html5Element(QStringLiteral("center")));
}

void TestMarkupStyle::html5TabListsElementsWithDescriptions()
{
    TestEnv env;
    env.openSite();
    frmTags dlg;
    // The dialog has to be shown, as isVisible is false for a child of a hidden window and the
    // checks of lblDescription rely on it.
    dlg.show();
    // HTML5 is expected to be the last tab, whatever the number of tabs before it.
    const int tab = dlg.TabStrip1->count() - 1;
    QCOMPARE(dlg.TabStrip1->tabText(tab), QStringLiteral("HTML5"));
    QTest::mouseClick(dlg.TabStrip1, Qt::LeftButton, {}, dlg.TabStrip1->tabRect(tab).center());
    QCOMPARE(dlg.tagsList->count(), int(kStandardElements.size()));
    QVERIFY(dlg.lblDescription->isVisible());
    // On an empty result value(0) gives a null pointer, where first() would not be allowed; the
    // next line then fails the test properly.
    const QListWidgetItem *video = dlg.tagsList->findItems(QStringLiteral("video"), Qt::MatchExactly).value(0);
    QVERIFY(video);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(dlg.tagsList->viewport(), Qt::LeftButton, {}, dlg.tagsList->visualItemRect(video).center());
    QCOMPARE(dlg.Label1->text(), QStringLiteral("<video>"));
    QCOMPARE(dlg.Label2->text(), QStringLiteral("</video>"));
    QCOMPARE(dlg.lblDescription->text(), QStringLiteral("video: ") + html5Element(QStringLiteral("video"))->description);
    QVERIFY(!dlg.attributesList->findItems(QStringLiteral("controls"), Qt::MatchExactly).isEmpty());
    // controls belongs to video, while class is a global attribute that no element lists itself,
    // so the list has to join both sources.
    QVERIFY(!dlg.attributesList->findItems(QStringLiteral("class"), Qt::MatchExactly).isEmpty());
    QListWidgetItem *controls = dlg.attributesList->findItems(QStringLiteral("controls"), Qt::MatchExactly).first();
    QTest::mouseClick(dlg.attributesList->viewport(), Qt::LeftButton, {},
                      dlg.attributesList->visualItemRect(controls).center());
    QVERIFY2(dlg.lblDescription->text().startsWith(QLatin1String("controls: ")), qPrintable(dlg.lblDescription->text()));
    // Another tab hides the line again.
    QTest::mouseClick(dlg.TabStrip1, Qt::LeftButton, {}, dlg.TabStrip1->tabRect(0).center());
    QVERIFY(!dlg.lblDescription->isVisible());
}

// Supplies main with a QApplication, which the dialog's widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMarkupStyle)
#include "tst_markupstyle.moc"
