// The Modern markup style: HTML5 from every composer, the new-page skeleton,
// the option and the commands it turns off, the HTML5 vocabulary and its tab.

#include "TestHarness.h"

#include "app/Program.h"
#include "app/Settings.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "check/CheckSettings.h"
#include "check/MarkupCheck.h"
#include "dialogs/MultimediaCommands.h"
#include "dialogs/PageCommands.h"
#include "dialogs/frmForm.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmLink.h"
#include "dialogs/frmLists.h"
#include "dialogs/frmScript.h"
#include "dialogs/frmTable.h"
#include "editor/FormattingCommands.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "reference/Html5Vocabulary.h"
#include "reference/frmTags.h"
#include "site/frmSite.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

namespace {

constexpr auto M = MarkupStyle::Modern;

ImageFields image(const QString &align, const QString &alt = {})
{
    ImageFields f;
    f.source = QStringLiteral("a.gif");
    f.imageAlign = align;
    f.alt = alt;
    f.style = M;
    return f;
}

TableFields table(bool columnHeadings, bool rowHeadings)
{
    TableFields f;
    f.columns = 2;
    f.rows = 1;
    f.columnHeadings = columnHeadings;
    f.rowHeadings = rowHeadings;
    f.cells = {{QString(), QStringLiteral("H1"), QStringLiteral("H2")}, {QStringLiteral("R1"), QStringLiteral("a"), QStringLiteral("b")}};
    f.style = M;
    return f;
}

FormFieldFields field(const char *type)
{
    FormFieldFields f;
    f.type = QLatin1String(type);
    f.name = QStringLiteral("n");
    f.value = QStringLiteral("v");
    f.size = QStringLiteral("10");
    f.maxLength = QStringLiteral("20");
    f.style = M;
    return f;
}

// Each composer's Modern output for the cases its table covers, with the
// markup expected of it.
struct ModernCase
{
    const char *name;
    QString produced;
    QString expected;
};

QList<ModernCase> modernCases()
{
    QList<ModernCase> c;
    c.append({"anchor href", composeAnchor({QStringLiteral("HREF"), QStringLiteral("a.html?x=1&y=2"), QStringLiteral("Go"), M}),
              "<a href=\"a.html?x=1&amp;y=2\"> Go</a>"});
    c.append({"anchor name", composeAnchor({QStringLiteral("NAME"), QStringLiteral("top"), QStringLiteral("Top"), M}),
              "<a id=\"top\"> Top</a>"});
    c.append({"image no alt", composeImage(image(QString())), "<img src=\"Private/a.gif\" alt=\"\">"});
    {
        ImageFields f = image(QStringLiteral("LEFT"), QStringLiteral("A \"quoted\" cat"));
        f.lowSource = QStringLiteral("low.gif");
        f.vspace = QStringLiteral("4");
        f.hspace = QStringLiteral("6");
        f.border = QStringLiteral("2");
        f.height = QStringLiteral("40");
        f.width = QStringLiteral("50%");
        f.ismap = true;
        c.append({"image every field", composeImage(f),
                  "<img src=\"Private/a.gif\" alt=\"A &quot;quoted&quot; cat\" height=\"40\" "
                  "style=\"float:left;margin:4px 6px;border:2px solid;width:50%\">"});
    }
    c.append({"image middle", composeImage(image(QStringLiteral("MIDDLE"), QStringLiteral("x"))),
              "<img src=\"Private/a.gif\" alt=\"x\" style=\"vertical-align:middle\">"});
    c.append({"image text top", composeImage(image(QStringLiteral("TEXTTOP"), QStringLiteral("x"))),
              "<img src=\"Private/a.gif\" alt=\"x\" style=\"vertical-align:text-top\">"});
    c.append({"image centre", composeImage(image(QStringLiteral("CENTER"), QStringLiteral("x"))),
              "<div style=\"text-align:center\"><img src=\"Private/a.gif\" alt=\"x\"></div>"});
    c.append({"table plain", composeTable(table(false, false)),
              "\r\n<table>\r\n<tr>\r\n  <td>a</td>\r\n  <td>b</td>\r\n</tr>\r\n</table>\r\n"});
    {
        TableFields f = table(true, true);
        f.caption = QStringLiteral("Cap");
        f.captionAlign = QStringLiteral("Bottom");
        f.border = QStringLiteral("1");
        f.width = QStringLiteral("80%");
        f.height = QStringLiteral("100");
        f.cellPadding = QStringLiteral("3");
        f.cellSpacing = QStringLiteral("2");
        const QString cell = QStringLiteral(" style=\"border:1px solid;padding:3px\"");
        c.append({"table every field", composeTable(f),
                  "\r\n<table style=\"border:1px solid;height:100px;width:80%;border-spacing:2px\">\r\n"
                  "<caption style=\"caption-side:bottom\"> Cap </caption>\r\n"
                  "<tr>\r\n  <th" + cell + "></th>\r\n  <th" + cell + ">H1</th>\r\n  <th" + cell + ">H2</th>\r\n</tr>\r\n"
                  "<tr>\r\n  <th" + cell + ">R1</th>\r\n  <td" + cell + ">a</td>\r\n  <td" + cell + ">b</td>\r\n</tr>\r\n"
                  "</table>\r\n"});
    }
    {
        TableFields f = table(true, false);
        f.caption = QStringLiteral("Cap");
        f.captionAlign = QStringLiteral("Top");
        f.border = QStringLiteral("0");
        c.append({"table caption on top, border 0", composeTable(f),
                  "\r\n<table style=\"border:0 solid\">\r\n<caption> Cap </caption>\r\n"
                  "<tr>\r\n  <th>H1</th>\r\n  <th>H2</th>\r\n</tr>\r\n<tr>\r\n  <td>a</td>\r\n  <td>b</td>\r\n</tr>\r\n</table>\r\n"});
    }
    const QString items = QStringLiteral("one\r\ntwo");
    c.append({"ordered list", composeList({QStringLiteral("ordered"), items, true, {}, {}, M}),
              "<ol>\r\n  <li>one</li>\r\n  <li>two</li>\r\n</ol>\r\n"});
    c.append({"unordered list", composeList({QStringLiteral("unordered"), items, true, {}, {}, M}),
              "<ul>\r\n  <li>one</li>\r\n  <li>two</li>\r\n</ul>\r\n"});
    c.append({"image list", composeList({QStringLiteral("image"), items, true, QStringLiteral("/p/dot.gif"), QStringLiteral("dot.gif"), M}),
              "<ul style=\"list-style:none\">\r\n  <li><img src=\"Private/dot.gif\" alt=\"\">one</li>\r\n"
              "  <li><img src=\"Private/dot.gif\" alt=\"\">two</li>\r\n</ul>\r\n"});
    c.append({"form definition", composeFormDefinition({QStringLiteral("send.cgi"), QStringLiteral("POST"),
                                                        QStringLiteral("application/x-www-form-urlencoded"), M}),
              "\r\n<form action=\"send.cgi\" method=\"post\" enctype=\"application/x-www-form-urlencoded\">\r\n\r\n</form>\r\n"});
    c.append({"form definition, no action", composeFormDefinition({QString(), QStringLiteral("GET"), QString(), M}),
              "\r\n<form method=\"get\">\r\n\r\n</form>\r\n"});
    c.append({"text field", composeFormField(field("TEXT")),
              "<input type=\"text\" name=\"n\" value=\"v\" size=\"10\" maxlength=\"20\">\r\n"});
    c.append({"password", composeFormField(field("PASSWORD")),
              "<input type=\"password\" name=\"n\" value=\"v\" size=\"10\" maxlength=\"20\">\r\n"});
    c.append({"hidden", composeFormField(field("HIDDEN")), "<input type=\"hidden\" name=\"n\" value=\"v\">\r\n"});
    c.append({"file", composeFormField(field("FILE")), "<input type=\"file\" name=\"n\">\r\n"});
    c.append({"submit", composeFormField(field("SUBMIT")), "<input type=\"submit\" name=\"n\" value=\"v\">\r\n"});
    c.append({"reset", composeFormField(field("RESET")), "<input type=\"reset\">\r\n"});
    {
        FormFieldFields f = field("CHECKBOX");
        f.checked = true;
        c.append({"check box", composeFormField(f), "<input type=\"checkbox\" name=\"n\" value=\"v\" checked>\r\n"});
        f.type = QStringLiteral("RADIO");
        c.append({"radio", composeFormField(f), "<input type=\"radio\" name=\"n\" value=\"v\" checked>\r\n"});
    }
    {
        FormFieldFields f = field("IMAGE");
        f.source = QStringLiteral("go.gif");
        f.align = QStringLiteral("ABSMIDDLE");
        c.append({"image button", composeFormField(f),
                  "<input type=\"image\" name=\"n\" src=\"go.gif\" alt=\"n\" style=\"vertical-align:middle\">\r\n"});
    }
    {
        FormFieldFields f = field("TEXTAREA");
        f.rows = QStringLiteral("3");
        f.cols = QStringLiteral("30");
        f.text = QStringLiteral("line 1\r\nline 2");
        c.append({"text area keeps its lines", composeFormField(f),
                  "<textarea name=\"n\" rows=\"3\" cols=\"30\">line 1\r\nline 2</textarea>\r\n"});
    }
    {
        FormFieldFields f = field("SELECT");
        f.size = QStringLiteral("2");
        f.multiple = true;
        f.entries = {{QStringLiteral("1"), QStringLiteral("One")}, {QStringLiteral("2"), QStringLiteral("Two")}};
        c.append({"selection list", composeFormField(f),
                  "<select name=\"n\" size=\"2\" multiple>\r\n<option value=\"1\"> One </option>\r\n"
                  "<option value=\"2\"> Two </option>\r\n</select>\r\n"});
    }
    c.append({"javascript", composeScript({QStringLiteral("var a = 1;"), true, {}, M}),
              "<script>\r\nvar a = 1;\r\n</script>\r\n"});
    c.append({"vbscript", composeScript({QStringLiteral("x = 1"), false, {}, M}),
              "<script type=\"text/vbscript\">\r\nx = 1\r\n</script>\r\n"});
    c.append({"audio", composeMediaMarkup(MediaCommand::Audio, QStringLiteral("Private/a.ogg"), true, M),
              "<audio src=\"Private/a.ogg\" controls></audio>\r\n"});
    c.append({"video", composeMediaMarkup(MediaCommand::Video, QStringLiteral("Private/v.webm"), true, M),
              "<video src=\"Private/v.webm\" controls></video>\r\n"});
    c.append({"shockwave", composeMediaMarkup(MediaCommand::Shockwave, QStringLiteral("Private/s.swf"), true, M),
              "<embed src=\"Private/s.swf\" width=\"400\" height=\"400\">\r\n"});
    c.append({"embedded object", composeMediaMarkup(MediaCommand::EmbedObject, QStringLiteral("Private/o.pdf"), true, M),
              "<embed src=\"Private/o.pdf\">\r\n"});
    c.append({"text colour", composeTextColor(0x0000FF, QStringLiteral("red"), M), "<span style=\"color:#FF0000\">red</span>"});
    const QString w = QStringLiteral("w");
    c.append({"big", wrapInTags(*textFormatTags(0, M), w), "<span style=\"font-size:larger\">w</span>"});
    c.append({"strikethrough", wrapInTags(*textFormatTags(2, M), w), "<s>w</s>"});
    c.append({"emphasized", wrapInTags(*textFormatTags(8, M), w), "<em>w</em>"});
    c.append({"address", wrapInTags(*textFormatTags(13, M), w), "<address>w</address>"});
    c.append({"blink", wrapInTags(*textFormatTags(14, M), w), "<span style=\"text-decoration:blink\">w</span>"});
    c.append({"size 7", wrapInTags(*fontSizeTags(0, M), w), "<span style=\"font-size:xxx-large\">w</span>"});
    c.append({"size 3", wrapInTags(*fontSizeTags(4, M), w), "<span style=\"font-size:medium\">w</span>"});
    c.append({"size 0", wrapInTags(*fontSizeTags(7, M), w), "<span style=\"font-size:x-small\">w</span>"});
    c.append({"size -1", wrapInTags(*fontSizeTags(8, M), w), "<span style=\"font-size:small\">w</span>"});
    c.append({"size -7", wrapInTags(*fontSizeTags(14, M), w), "<span style=\"font-size:x-small\">w</span>"});
    c.append({"heading 2", wrapInTags(*headingTags(2, M), w), "<h2>w</h2>"});
    c.append({"bold", *composeFormatButton(5, w, M), "<b>w</b>"});
    c.append({"italic", *composeFormatButton(6, w, M), "<i>w</i>"});
    c.append({"underline", *composeFormatButton(7, w, M), "<u>w</u>"});
    c.append({"align centre", *composeFormatButton(14, w, M), "<p style=\"text-align:center\">w</p>"});
    c.append({"align right", *composeFormatButton(15, w, M), "<p style=\"text-align:right\">w</p>"});
    c.append({"line break", *composeFormatButton(25, w, M), "<br>\r\n"});
    return c;
}

// The body of the Modern skeleton with markup put at the new page's caret.
QString modernPageWith(const QString &markup)
{
    QString page = buildModernPageTemplate(QStringLiteral("https://example.org/"), QStringLiteral("en"));
    return page.insert(newPageCaret(page), markup);
}

CheckOptions html5Check()
{
    CheckOptions o;
    o.assumedDoctype = AssumedDoctype::Html5;
    return o;
}

QString describeProblems(const CheckResult &r)
{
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

class TestMarkupStyle : public QObject
{
    Q_OBJECT

private slots:
    void composersWriteHtml5_data();
    void composersWriteHtml5();
    void modernOutputChecksCleanInAModernPage();
    void newPageSkeletons();
    void optionIsStoredAndRebuildsTheSkeleton();
    void modernTurnsOffCommandsWithoutHtml5Form();
    void checkAssumesHtml5InModern();
    void vocabularyHoldsTheStandardsElements();
    void html5TabListsElementsWithDescriptions();
};

void TestMarkupStyle::composersWriteHtml5_data()
{
    QTest::addColumn<QString>("produced");
    QTest::addColumn<QString>("expected");
    for (const ModernCase &c : modernCases())
        QTest::newRow(c.name) << c.produced << c.expected;
}

void TestMarkupStyle::composersWriteHtml5()
{
    QFETCH(QString, produced);
    QFETCH(QString, expected);
    QCOMPARE(produced, expected);
}

void TestMarkupStyle::modernOutputChecksCleanInAModernPage()
{
    const QString classic = buildPageTemplate(QStringLiteral("https://example.org/"));
    const CheckResult classicResult = checkMarkup(classic, html5Check());
    const CheckResult modernResult = checkMarkup(modernPageWith(QString()), html5Check());
    qInfo("HTML5 check of the Classic new page: %d errors, %d warnings; of the Modern one: %d errors, %d warnings",
          classicResult.errors, classicResult.warnings, modernResult.errors, modernResult.warnings);
    QVERIFY(classicResult.errors + classicResult.warnings > 0);
    QVERIFY2(modernResult.problems.empty(), qPrintable(describeProblems(modernResult)));

    for (const ModernCase &c : modernCases()) {
        // A table row or field needs its container; the vertical alignment
        // attribute is no markup of its own.
        QString markup = c.produced;
        if (markup.startsWith(QLatin1String("<input")) || markup.startsWith(QLatin1String("<select"))
            || markup.startsWith(QLatin1String("<textarea")))
            markup = QStringLiteral("<form action=\"x\">") + markup + QStringLiteral("</form>");
        const CheckResult r = checkMarkup(modernPageWith(markup), html5Check());
        QVERIFY2(r.problems.empty(), qPrintable(QLatin1String(c.name) + QLatin1Char('\n') + describeProblems(r)));
    }
}

void TestMarkupStyle::newPageSkeletons()
{
    const QString url = QStringLiteral("https://example.org/");
    QCOMPARE(buildPageTemplate(url, MarkupStyle::Classic), buildPageTemplate(url));
    QCOMPARE(newPageCaret(buildPageTemplate(url)), kNewPageCaret);
    const QString modern = buildModernPageTemplate(url, QStringLiteral("de-CH"));
    QVERIFY(modern.startsWith(QLatin1String("<!DOCTYPE html>\r\n<html lang=\"de-CH\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n")));
    for (const char *name : {"author", "description", "keywords"})
        QVERIFY2(modern.contains(QStringLiteral("<meta name=\"%1\" content=").arg(QLatin1String(name))), name);
    QVERIFY(!modern.contains(QLatin1String("http-equiv")));
    // The caret starts on the empty line after the body start tag.
    const int caret = newPageCaret(modern);
    QCOMPARE(modern.mid(caret - 8, 10), QStringLiteral("<body>\r\n\r\n"));
}

void TestMarkupStyle::optionIsStoredAndRebuildsTheSkeleton()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    QCOMPARE(program().markupStyle, MarkupStyle::Classic);
    QVERIFY(program().pageTemplate.startsWith(QLatin1String("<HTML>")));
    {
        frmOptions dlg;
        QVERIFY(dlg.optMarkupStyle[0]->isChecked());
        dlg.optMarkupStyle[1]->setChecked(true);
        dlg.cmdOK->click();
    }
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Markup Style")), QStringLiteral("Modern"));
    QCOMPARE(program().markupStyle, MarkupStyle::Modern);
    QVERIFY(program().pageTemplate.startsWith(QLatin1String("<!DOCTYPE html>")));
    // A page added now is a Modern one, its caret after the body tag.
    mdi->mnuFileNewPage->trigger();
    frmSite *site = program().activeSite;
    QVERIFY(site);
    QTRY_VERIFY(site->Text1->text().startsWith(QLatin1String("<!DOCTYPE html>")));
    QCOMPARE(site->Text1->selStart(), newPageCaret(program().pageTemplate));
    {
        frmOptions dlg;
        QVERIFY(dlg.optMarkupStyle[1]->isChecked());
        dlg.optMarkupStyle[0]->setChecked(true);
        dlg.cmdOK->click();
    }
    QCOMPARE(SettingsStore::getSetting(QStringLiteral("Options"), QStringLiteral("Markup Style")), QStringLiteral("Classic"));
    QCOMPARE(program().pageTemplate, buildPageTemplate(program().welcomeUrl));
    // A value that is neither reads as Classic.
    SettingsStore::saveSetting(QStringLiteral("Options"), QStringLiteral("Markup Style"), QStringLiteral("Fancy"));
    program().markupStyle = MarkupStyle::Modern;
    readSettings();
    QCOMPARE(program().markupStyle, MarkupStyle::Classic);
}

void TestMarkupStyle::modernTurnsOffCommandsWithoutHtml5Form()
{
    TestEnv env;
    frmMDI *mdi = env.start();
    const QList<QAction *> commands = {mdi->mnuInsertJavaApplet, mdi->mnuInsertActiveXControl, mdi->mnuInsertMarquee,
                                       mdi->mnuSetBackgrodSound, mdi->mnuFileNewFramedPage, mdi->toolbar2Button(1)};
    for (QAction *a : commands)
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    {
        frmOptions dlg;
        dlg.optMarkupStyle[1]->setChecked(true);
        dlg.cmdOK->click();
    }
    for (QAction *a : commands) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY2(a->toolTip().contains(QLatin1String("HTML5 has no")), qPrintable(a->toolTip()));
    }
    QVERIFY(mdi->mnuInsertScript->isEnabled());
    QVERIFY(mdi->mnuInsertMulitediaObjectsAudio->isEnabled());
    {
        frmOptions dlg;
        dlg.optMarkupStyle[0]->setChecked(true);
        dlg.cmdOK->click();
    }
    for (QAction *a : commands) {
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        QVERIFY2(!a->toolTip().contains(QLatin1String("HTML5")), qPrintable(a->toolTip()));
    }
}

void TestMarkupStyle::checkAssumesHtml5InModern()
{
    TestEnv env;
    const QString options = QStringLiteral("Options");
    SettingsStore::saveSetting(options, QStringLiteral("Check Assumed Doctype"), QStringLiteral("HTML 4.01 Transitional"));
    QCOMPARE(readCheckOptions().assumedDoctype, AssumedDoctype::Html401Transitional);
    SettingsStore::saveSetting(options, QStringLiteral("Markup Style"), QStringLiteral("Modern"));
    QCOMPARE(readCheckOptions().assumedDoctype, AssumedDoctype::Html5);
    // So a Modern fragment without a document type checks clean.
    const QString fragment = QStringLiteral("<title>t</title><video src=\"v.webm\" controls></video>");
    QCOMPARE(checkMarkup(fragment, readCheckOptions()).errors, 0);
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
    QCOMPARE(names, kStandardElements);
    QStringList globals;
    for (const Html5Attribute &g : html5GlobalAttributes()) {
        globals << g.name;
        QVERIFY2(!g.description.isEmpty(), qPrintable(g.name));
    }
    for (const char *name : {"class", "id", "lang", "style", "title", "hidden", "tabindex"})
        QVERIFY2(globals.contains(QLatin1String(name)), name);
    QVERIFY(html5Element(QStringLiteral("IMG"))->voidElement);
    QVERIFY(!html5Element(QStringLiteral("video"))->voidElement);
    QVERIFY(!html5Element(QStringLiteral("font")));
    QVERIFY(!html5Element(QStringLiteral("center")));
}

void TestMarkupStyle::html5TabListsElementsWithDescriptions()
{
    TestEnv env;
    env.start();
    frmTags dlg;
    dlg.show();
    const int tab = dlg.TabStrip1->count() - 1;
    QCOMPARE(dlg.TabStrip1->tabText(tab), QStringLiteral("HTML5"));
    QTest::mouseClick(dlg.TabStrip1, Qt::LeftButton, {}, dlg.TabStrip1->tabRect(tab).center());
    QCOMPARE(dlg.tagsList->count(), int(kStandardElements.size()));
    QVERIFY(dlg.lblDescription->isVisible());
    const QListWidgetItem *video = dlg.tagsList->findItems(QStringLiteral("video"), Qt::MatchExactly).value(0);
    QVERIFY(video);
    QTest::mouseClick(dlg.tagsList->viewport(), Qt::LeftButton, {}, dlg.tagsList->visualItemRect(video).center());
    QCOMPARE(dlg.Label1->text(), QStringLiteral("<video>"));
    QCOMPARE(dlg.Label2->text(), QStringLiteral("</video>"));
    QCOMPARE(dlg.lblDescription->text(), QStringLiteral("video: ") + html5Element(QStringLiteral("video"))->description);
    QVERIFY(!dlg.attributesList->findItems(QStringLiteral("controls"), Qt::MatchExactly).isEmpty());
    QVERIFY(!dlg.attributesList->findItems(QStringLiteral("class"), Qt::MatchExactly).isEmpty());
    QListWidgetItem *controls = dlg.attributesList->findItems(QStringLiteral("controls"), Qt::MatchExactly).first();
    QTest::mouseClick(dlg.attributesList->viewport(), Qt::LeftButton, {},
                      dlg.attributesList->visualItemRect(controls).center());
    QVERIFY2(dlg.lblDescription->text().startsWith(QLatin1String("controls: ")), qPrintable(dlg.lblDescription->text()));
    // Another tab hides the line again.
    QTest::mouseClick(dlg.TabStrip1, Qt::LeftButton, {}, dlg.TabStrip1->tabRect(0).center());
    QVERIFY(!dlg.lblDescription->isVisible());
}

QTEST_MAIN(TestMarkupStyle)
#include "tst_markupstyle.moc"
