/*
 * Pairs sample inputs for the insertion commands with the exact markup expected of them in the
 * modern style. Small builders fill in the common fields, and each row function adjusts them and
 * writes the expected text beside them. modernOutputs() feeds the same inputs to the composers and
 * returns what they give under a label, without looking at the expected text. A change in a
 * composer's output, down to a space or CR LF, therefore needs the matching row changed too.
 */
#include "ModernRows.h"

#include "dialogs/PageCommands.h"

namespace {

// Goes into the builders, the positional rows and the lambdas of modernOutputs(), so that inputs
// with no style field of their own are still composed in the same style.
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

// columns and rows count data cells only, so the grid of cells is one larger each way: row 0 holds
// the column headings and column 0 the row headings, with an empty corner. The headings are filled
// in whatever the flags say, which lets the rows show that a heading switched off leaves no trace.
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

// Fills in value, size and maxLength whatever the type, so that a row also proves which of them a
// type must leave out: a hidden field keeps the value but no size, a file field only its name, and
// a reset button not even that.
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

// Input is deduced from the rows, and compose must accept it and return the markup. Each label
// joins the composer and the row's name, as in "list: modern, ordered", which keeps rows of
// different composers apart.
template <typename Input, typename Compose>
void addOutputs(QList<ModernOutput> &out, const char *composer, const QList<ModernRow<Input>> &rows, Compose compose)
{
    for (const ModernRow<Input> &r : rows)
        out.append({QLatin1String(composer) + QLatin1String(": ") + QLatin1String(r.name), compose(r.input)});
}

} // namespace

// Any list other than "text" and "size" is taken as the headings, so a misspelt name gives heading
// tags rather than an empty result. The meaning of position depends on the list.
std::optional<TagPair> tagListTags(const QString &list, int position, MarkupStyle style)
{
    if (list == QLatin1String("text"))
        return textFormatTags(position, style);
    if (list == QLatin1String("size"))
        return fontSizeTags(position, style);
    return headingTags(position, style);
}

QList<ModernRow<LinkFields>> modernAnchorRows()
{
    // The fields are given by position, so a change to their order in LinkFields has to be
    // repeated here. The space before the link's text is part of the expected markup.
    return {{"modern href, ampersand escaped", {QStringLiteral("HREF"), QStringLiteral("a.html?x=1&y=2"), QStringLiteral("Go"), M},
             "<a href=\"a.html?x=1&amp;y=2\"> Go</a>"},
            {"modern named anchor becomes an id", {QStringLiteral("NAME"), QStringLiteral("top"), QStringLiteral("Top"), M},
             "<a id=\"top\"> Top</a>"}};
}

QList<ModernRow<ImageFields>> modernImageRows()
{
    QList<ModernRow<ImageFields>> rows;
    rows.append({"modern, no alt: empty alt", image(QString()), "<img src=\"Private/a.gif\" alt=\"\">"});
    // Sets the fields together to show where each one ends up: a plain height of 40 stays an
    // attribute, while the width of 50% moves into the style. vspace 4 and hspace 6 merge into
    // margin:4px 6px, vertical first. The low-resolution source and ismap have no counterpart in
    // the expected tag, and the quotes in the alt text must be escaped.
    ImageFields f = image(QStringLiteral("LEFT"), QStringLiteral("A \"quoted\" cat"));
    f.lowSource = QStringLiteral("low.gif");
    f.vspace = QStringLiteral("4");
    f.hspace = QStringLiteral("6");
    f.border = QStringLiteral("2");
    f.height = QStringLiteral("40");
    f.width = QStringLiteral("50%");
    f.ismap = true;
    rows.append({"modern, every field", f,
                 "<img src=\"Private/a.gif\" alt=\"A &quot;quoted&quot; cat\" height=\"40\" "
                 "style=\"float:left;margin:4px 6px;border:2px solid;width:50%\">"});
    rows.append({"modern, middle", image(QStringLiteral("MIDDLE"), QStringLiteral("x")),
                 "<img src=\"Private/a.gif\" alt=\"x\" style=\"vertical-align:middle\">"});
    rows.append({"modern, text top", image(QStringLiteral("TEXTTOP"), QStringLiteral("x")),
                 "<img src=\"Private/a.gif\" alt=\"x\" style=\"vertical-align:text-top\">"});
    // The one alignment here that needs an element around the image; the others fit in the image's
    // own style.
    rows.append({"modern, centre wraps in a div", image(QStringLiteral("CENTER"), QStringLiteral("x")),
                 "<div style=\"text-align:center\"><img src=\"Private/a.gif\" alt=\"x\"></div>"});
    return rows;
}

QList<ModernRow<TableFields>> modernTableRows()
{
    QList<ModernRow<TableFields>> rows;
    rows.append({"modern, plain", table(false, false),
                 "\r\n<table>\r\n<tr>\r\n  <td>a</td>\r\n  <td>b</td>\r\n</tr>\r\n</table>\r\n"});
    // Both heading flags are on, so the expected table has an extra row and column, and the empty
    // corner is still written as a heading cell. The plain number 100 becomes 100px, whereas 80%
    // keeps its unit.
    TableFields all = table(true, true);
    all.caption = QStringLiteral("Cap");
    all.captionAlign = QStringLiteral("Bottom");
    all.border = QStringLiteral("1");
    all.width = QStringLiteral("80%");
    all.height = QStringLiteral("100");
    all.cellPadding = QStringLiteral("3");
    all.cellSpacing = QStringLiteral("2");
    // Border and padding are expected on each cell, headings included, because CSS does not pass
    // them down from the table. Only the spacing stays on the table, as border-spacing.
    const QString cell = QStringLiteral(" style=\"border:1px solid;padding:3px\"");
    rows.append({"modern, every field", all,
                 "\r\n<table style=\"border:1px solid;height:100px;width:80%;border-spacing:2px\">\r\n"
                 "<caption style=\"caption-side:bottom\"> Cap </caption>\r\n"
                 "<tr>\r\n  <th" + cell + "></th>\r\n  <th" + cell + ">H1</th>\r\n  <th" + cell + ">H2</th>\r\n</tr>\r\n"
                 "<tr>\r\n  <th" + cell + ">R1</th>\r\n  <td" + cell + ">a</td>\r\n  <td" + cell + ">b</td>\r\n</tr>\r\n"
                 "</table>\r\n"});
    // Covers the values that add nothing: a caption on top needs no caption-side, and a border of
    // 0 is written without a unit and puts no style on the cells. With row headings off, neither
    // R1 nor the corner appears.
    TableFields top = table(true, false);
    top.caption = QStringLiteral("Cap");
    top.captionAlign = QStringLiteral("Top");
    top.border = QStringLiteral("0");
    rows.append({"modern, caption on top, border 0", top,
                 "\r\n<table style=\"border:0 solid\">\r\n<caption> Cap </caption>\r\n"
                 "<tr>\r\n  <th>H1</th>\r\n  <th>H2</th>\r\n</tr>\r\n<tr>\r\n  <td>a</td>\r\n  <td>b</td>\r\n</tr>\r\n</table>\r\n"});
    return rows;
}

QList<ModernRow<ListFields>> modernListRows()
{
    // Each line of the text becomes one list item, so the CR LF between the two words must not
    // show up inside an item.
    const QString items = QStringLiteral("one\r\ntwo");
    return {{"modern, ordered", {QStringLiteral("ordered"), items, true, {}, {}, M},
             "<ol>\r\n  <li>one</li>\r\n  <li>two</li>\r\n</ol>\r\n"},
            {"modern, unordered", {QStringLiteral("unordered"), items, true, {}, {}, M},
             "<ul>\r\n  <li>one</li>\r\n  <li>two</li>\r\n</ul>\r\n"},
            {"modern, image list", {QStringLiteral("image"), items, true, QStringLiteral("/p/dot.gif"), QStringLiteral("dot.gif"), M},
             "<ul style=\"list-style:none\">\r\n  <li><img src=\"Private/dot.gif\" alt=\"\">one</li>\r\n"
             "  <li><img src=\"Private/dot.gif\" alt=\"\">two</li>\r\n</ul>\r\n"}};
}

QList<ModernRow<FormFields>> modernFormDefinitionRows()
{
    // The method is expected in lower case, and an empty action or encoding drops its attribute
    // instead of leaving it blank. The empty line between the tags is part of the markup.
    return {{"modern, post", {QStringLiteral("send.cgi"), QStringLiteral("POST"), QStringLiteral("application/x-www-form-urlencoded"), M},
             "\r\n<form action=\"send.cgi\" method=\"post\" enctype=\"application/x-www-form-urlencoded\">\r\n\r\n</form>\r\n"},
            {"modern, no action", {QString(), QStringLiteral("GET"), QString(), M}, "\r\n<form method=\"get\">\r\n\r\n</form>\r\n"}};
}

QList<ModernRow<FormFieldFields>> modernFormFieldRows()
{
    QList<ModernRow<FormFieldFields>> rows;
    rows.append({"modern text field", field("TEXT"), "<input type=\"text\" name=\"n\" value=\"v\" size=\"10\" maxlength=\"20\">\r\n"});
    rows.append({"modern password", field("PASSWORD"),
                 "<input type=\"password\" name=\"n\" value=\"v\" size=\"10\" maxlength=\"20\">\r\n"});
    rows.append({"modern hidden", field("HIDDEN"), "<input type=\"hidden\" name=\"n\" value=\"v\">\r\n"});
    rows.append({"modern file", field("FILE"), "<input type=\"file\" name=\"n\">\r\n"});
    rows.append({"modern submit", field("SUBMIT"), "<input type=\"submit\" name=\"n\" value=\"v\">\r\n"});
    rows.append({"modern reset", field("RESET"), "<input type=\"reset\">\r\n"});
    FormFieldFields box = field("CHECKBOX");
    box.checked = true;
    rows.append({"modern check box", box, "<input type=\"checkbox\" name=\"n\" value=\"v\" checked>\r\n"});
    // Reuses the checked box with another type. The row appended before holds its own copy and
    // stays a check box.
    box.type = QStringLiteral("RADIO");
    rows.append({"modern radio", box, "<input type=\"radio\" name=\"n\" value=\"v\" checked>\r\n"});
    // No alt text is given, so the field's name "n" is expected in its place. ABSMIDDLE comes out
    // as plain middle.
    FormFieldFields button = field("IMAGE");
    button.source = QStringLiteral("go.gif");
    button.align = QStringLiteral("ABSMIDDLE");
    rows.append({"modern image button", button,
                 "<input type=\"image\" name=\"n\" src=\"go.gif\" alt=\"n\" style=\"vertical-align:middle\">\r\n"});
    FormFieldFields area = field("TEXTAREA");
    area.rows = QStringLiteral("3");
    area.cols = QStringLiteral("30");
    area.text = QStringLiteral("line 1\r\nline 2");
    rows.append({"modern text area keeps its lines", area, "<textarea name=\"n\" rows=\"3\" cols=\"30\">line 1\r\nline 2</textarea>\r\n"});
    FormFieldFields select = field("SELECT");
    // Replaces the 10 set by field(), as the list's size is expected in the tag.
    select.size = QStringLiteral("2");
    select.multiple = true;
    select.entries = {{QStringLiteral("1"), QStringLiteral("One")}, {QStringLiteral("2"), QStringLiteral("Two")}};
    rows.append({"modern selection list", select,
                 "<select name=\"n\" size=\"2\" multiple>\r\n<option value=\"1\"> One </option>\r\n"
                 "<option value=\"2\"> Two </option>\r\n</select>\r\n"});
    return rows;
}

QList<ModernRow<ScriptFields>> modernScriptRows()
{
    // The flag after the code chooses the language: true gives a bare script tag, false adds the
    // VBScript type.
    return {{"modern javascript: plain script", {QStringLiteral("var a = 1;"), true, {}, M}, "<script>\r\nvar a = 1;\r\n</script>\r\n"},
            {"modern vbscript: its type", {QStringLiteral("x = 1"), false, {}, M},
             "<script type=\"text/vbscript\">\r\nx = 1\r\n</script>\r\n"}};
}

QList<ModernRow<MediaInput>> modernMediaRows()
{
    // Shockwave alone is expected with a fixed size, and only audio and video get controls.
    return {{"modern audio", {MediaCommand::Audio, QStringLiteral("Private/a.ogg"), true}, "<audio src=\"Private/a.ogg\" controls></audio>\r\n"},
            {"modern video", {MediaCommand::Video, QStringLiteral("Private/v.webm"), true}, "<video src=\"Private/v.webm\" controls></video>\r\n"},
            {"modern shockwave", {MediaCommand::Shockwave, QStringLiteral("Private/s.swf"), true},
             "<embed src=\"Private/s.swf\" width=\"400\" height=\"400\">\r\n"},
            {"modern embedded object", {MediaCommand::EmbedObject, QStringLiteral("Private/o.pdf"), true}, "<embed src=\"Private/o.pdf\">\r\n"}};
}

QList<ModernRow<TextColorInput>> modernTextColorRows()
{
    // The colour number holds red in its lowest byte, the reverse of the CSS order, so 0x0000FF
    // must come out as #FF0000.
    return {{"modern: a span with a colour", {0x0000FF, QStringLiteral("red")}, "<span style=\"color:#FF0000\">red</span>"}};
}

QList<ModernRow<TagListInput>> modernTagListRows()
{
    // In the size list the position counts down from size 7, so the size is 7 minus the position:
    // position 4 is size 3 and position 8 is size -1. In the heading list, position 2 is heading 2
    // itself. Sizes 0 and -7 are both expected as x-small.
    return {{"modern big", {QStringLiteral("text"), 0}, "<span style=\"font-size:larger\">x</span>"},
            {"modern strikethrough", {QStringLiteral("text"), 2}, "<s>x</s>"},
            {"modern emphasized", {QStringLiteral("text"), 8}, "<em>x</em>"},
            {"modern address", {QStringLiteral("text"), 13}, "<address>x</address>"},
            {"modern blink", {QStringLiteral("text"), 14}, "<span style=\"text-decoration:blink\">x</span>"},
            {"modern size 7", {QStringLiteral("size"), 0}, "<span style=\"font-size:xxx-large\">x</span>"},
            {"modern size 3", {QStringLiteral("size"), 4}, "<span style=\"font-size:medium\">x</span>"},
            {"modern size 0", {QStringLiteral("size"), 7}, "<span style=\"font-size:x-small\">x</span>"},
            {"modern size -1", {QStringLiteral("size"), 8}, "<span style=\"font-size:small\">x</span>"},
            {"modern size -7", {QStringLiteral("size"), 14}, "<span style=\"font-size:x-small\">x</span>"},
            {"modern heading 2", {QStringLiteral("heading"), 2}, "<h2>x</h2>"}};
}

QList<ModernRow<FormatButtonInput>> modernFormatButtonRows()
{
    const QString w = QStringLiteral("word");
    // The first value is the button's number. The line break is given the selected word like the
    // others, yet its expected markup does not contain it.
    return {{"modern bold", {5, w}, "<b>word</b>"},
            {"modern italic", {6, w}, "<i>word</i>"},
            {"modern underline", {7, w}, "<u>word</u>"},
            {"modern align center", {14, w}, "<p style=\"text-align:center\">word</p>"},
            {"modern align right", {15, w}, "<p style=\"text-align:right\">word</p>"},
            {"modern line break", {25, w}, "<br>\r\n"}};
}

QList<ModernOutput> modernOutputs()
{
    QList<ModernOutput> out;
    addOutputs(out, "anchor", modernAnchorRows(), [](const LinkFields &f) { return composeAnchor(f); });
    addOutputs(out, "image", modernImageRows(), [](const ImageFields &f) { return composeImage(f); });
    addOutputs(out, "table", modernTableRows(), [](const TableFields &f) { return composeTable(f); });
    addOutputs(out, "list", modernListRows(), [](const ListFields &f) { return composeList(f); });
    addOutputs(out, "form", modernFormDefinitionRows(), [](const FormFields &f) { return composeFormDefinition(f); });
    addOutputs(out, "form field", modernFormFieldRows(), [](const FormFieldFields &f) { return composeFormField(f); });
    addOutputs(out, "script", modernScriptRows(), [](const ScriptFields &f) { return composeScript(f); });
    addOutputs(out, "media", modernMediaRows(),
               [](const MediaInput &i) { return composeMediaMarkup(i.command, i.reference, i.copied, M); });
    addOutputs(out, "text colour", modernTextColorRows(), [](const TextColorInput &i) { return composeTextColor(i.colour, i.text, M); });
    // The optional is dereferenced directly, so a row must pair its list with a position that has
    // tags. The format buttons below rely on the same rule.
    addOutputs(out, "format list", modernTagListRows(),
               [](const TagListInput &i) { return wrapInTags(*tagListTags(i.list, i.position, M), kTagListWord); });
    addOutputs(out, "format button", modernFormatButtonRows(),
               [](const FormatButtonInput &i) { return *composeFormatButton(i.button, i.selected, M); });
    return out;
}
