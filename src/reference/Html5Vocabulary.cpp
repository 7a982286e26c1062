/*
 * Turns two compact string tables into lists of HTML elements and attributes that callers can walk
 * or search. The two list functions build their list on first use and hand out references to that
 * one constant copy, so no set-up call is needed and the order of calls does not matter. Element
 * rows pass through parseAttributes(), which cuts the packed attribute text into pairs of name and
 * description; the global attributes take the same path and are then sorted by name. Lookup by
 * name walks the finished element list and returns a pointer into it.
 */
#include "reference/Html5Vocabulary.h"

#include <algorithm>

namespace {

// One element a line: name, whether it is void, what it is, and its own
// attributes as "name:description" separated by ";".
struct ElementRow
{
    // Plain ASCII in lower case, so decoding it as Latin-1 loses nothing. html5Element() compares
    // against the whole of it, so it must hold the bare name without brackets or attribute text.
    const char *name;
    // Copied unchanged to Html5Element::voidElement. The rows for br, img and input set it; those
    // for p and li do not, even though HTML lets their end tags be left out.
    bool isVoid;
    // Taken over whole and not split, so a semicolon or colon may stand here, as in the text for
    // abbr.
    const char *description;
    // Packed for parseAttributes(): a semicolon ends an entry and so cannot stand inside a
    // description, while further colons can. An element without attributes of its own has an empty
    // string here, which becomes an empty list. Names from kGlobalAttributes are not repeated, so
    // code that wants all the attributes of an element has to join both lists.
    const char *attributes;
};

// The row order is the order callers see, because html5Elements() copies the rows without sorting.
// A new element therefore goes in at its alphabetical place, as search does between script and
// section. The array takes its size from the rows, so no count has to change with it. Attributes
// also stay in the order written: the row for a starts with href, target and download, which is
// not alphabetical.
const ElementRow kElements[] = {
    {"a", false, "A hyperlink, or a placeholder for one when it has no href", "href:Address the link goes to;target:Browsing context the link opens in;download:Download the target instead of opening it;ping:Addresses told when the link is followed;rel:Relation of the target to this page;hreflang:Language of the target;type:MIME type of the target;referrerpolicy:Referrer sent when the link is followed"},
    {"abbr", false, "An abbreviation or acronym; its title gives the expansion", ""},
    {"address", false, "Contact information for the nearest article or the page", ""},
    {"area", true, "A clickable region of an image map", "alt:Text for the region when the image is not shown;coords:Coordinates of the region;shape:Shape of the region: rect, circle, poly or default;href:Address the region links to;target:Browsing context the link opens in;download:Download the target instead of opening it;ping:Addresses told when the link is followed;rel:Relation of the target to this page;referrerpolicy:Referrer sent when the link is followed"},
    {"article", false, "A self-contained composition: a post, a story, a comment", ""},
    {"aside", false, "Content set apart from the main flow, such as a sidebar", ""},
    {"audio", false, "A sound or audio stream", "src:Address of the media;crossorigin:How the media is fetched across origins;preload:How much to load before playing;autoplay:Start playing when ready;loop:Start again at the end;muted:Start with the sound off;controls:Show the player's controls"},
    {"b", false, "Text drawn to attention without extra importance", ""},
    {"base", true, "The base address and default target of the page's links", "href:Base address for relative links;target:Default browsing context for links"},
    {"bdi", false, "Text isolated from the direction of the text around it", ""},
    {"bdo", false, "Text written in an explicitly given direction", ""},
    {"blockquote", false, "A passage quoted from another source", "cite:Address of the quoted source"},
    {"body", false, "The content of the page", ""},
    {"br", true, "A line break", ""},
    {"button", false, "A push button", "disabled:The button cannot be used;form:The form it belongs to, by id;formaction:Address the form is sent to;formenctype:Encoding the form is sent in;formmethod:HTTP method the form is sent with;formnovalidate:Send without checking the fields;formtarget:Browsing context the answer shows in;name:Name sent with its value;popovertarget:The popover it opens or closes, by id;popovertargetaction:Show, hide or toggle the popover;command:The action it runs on its command target;commandfor:The element it controls, by id;type:submit, reset or button;value:Value sent with the form"},
    {"canvas", false, "A bitmap surface drawn on by scripts", "width:Width of the surface in pixels;height:Height of the surface in pixels"},
    {"caption", false, "The title of a table", ""},
    {"cite", false, "The title of a work", ""},
    {"code", false, "A fragment of computer code", ""},
    {"col", true, "One or more columns of a table", "span:Number of columns it stands for"},
    {"colgroup", false, "A group of table columns", "span:Number of columns it stands for"},
    {"data", false, "A value with a machine-readable form", "value:The machine-readable value"},
    {"datalist", false, "Predefined choices for an input", ""},
    {"dd", false, "The description part of a name-value group", ""},
    {"del", false, "Text removed from the document", "cite:Address that explains the change;datetime:Date and time of the change"},
    {"details", false, "A disclosure widget that shows more when opened", "name:Group in which only one is open at a time;open:It is open"},
    {"dfn", false, "The defining instance of a term", ""},
    {"dialog", false, "A dialog box or window", "closedby:How the user may close it;open:It is shown"},
    {"div", false, "A generic block with no meaning of its own", ""},
    {"dl", false, "A list of name-value groups", ""},
    {"dt", false, "The name part of a name-value group", ""},
    {"em", false, "Stressed emphasis", ""},
    {"embed", true, "An external plug-in or content", "src:Address of the resource;type:MIME type of the resource;width:Width in pixels;height:Height in pixels"},
    {"fieldset", false, "A group of form controls", "disabled:Every control in it is disabled;form:The form it belongs to, by id;name:Name of the group"},
    {"figcaption", false, "The caption of a figure", ""},
    {"figure", false, "Self-contained content, such as an illustration, with an optional caption", ""},
    {"footer", false, "Footer of its section or of the page", ""},
    {"form", false, "A form whose fields are sent to a server", "accept-charset:Character encodings the server accepts;action:Address the form is sent to;autocomplete:Whether the browser may fill fields in;enctype:Encoding the form is sent in;method:HTTP method: get, post or dialog;name:Name of the form;novalidate:Send without checking the fields;rel:Relation of the target to this page;target:Browsing context the answer shows in"},
    {"h1", false, "A heading of the first (highest) rank", ""},
    {"h2", false, "A heading of the second rank", ""},
    {"h3", false, "A heading of the third rank", ""},
    {"h4", false, "A heading of the fourth rank", ""},
    {"h5", false, "A heading of the fifth rank", ""},
    {"h6", false, "A heading of the sixth (lowest) rank", ""},
    {"head", false, "Metadata of the page: title, links, scripts, styles", ""},
    {"header", false, "Introductory content of its section or of the page", ""},
    {"hgroup", false, "A heading together with its subheadings or tagline", ""},
    {"hr", true, "A thematic break between paragraphs", ""},
    {"html", false, "The root element of the page", ""},
    {"i", false, "Text in another voice or mood, such as a term or a foreign phrase", ""},
    {"iframe", false, "Another page nested inside this one", "src:Address of the nested page;srcdoc:Markup of the nested page;name:Name of the nested browsing context;sandbox:Restrictions on the nested page;allow:Features the nested page may use;allowfullscreen:The nested page may go full screen;width:Width in pixels;height:Height in pixels;referrerpolicy:Referrer sent when it is fetched;loading:Load now (eager) or when near the view (lazy)"},
    {"img", true, "An image", "alt:Text shown in place of the image;src:Address of the image;srcset:Images to choose from, with sizes or densities;sizes:Sizes the image is shown at;crossorigin:How the image is fetched across origins;usemap:The image map it uses;ismap:Clicks send their position to the server;width:Width in pixels;height:Height in pixels;referrerpolicy:Referrer sent when it is fetched;decoding:Decode at once, in the background or as the browser likes;loading:Load now (eager) or when near the view (lazy);fetchpriority:Priority of the fetch"},
    {"input", true, "A form control, its kind given by type", "accept:File types a file control takes;alpha:A colour control takes transparency;alt:Text of an image button;autocomplete:Hint for filling the field in;checked:A check box or radio button is on;colorspace:Colour space of a colour control;dirname:Name under which the text's direction is sent;disabled:The control cannot be used;form:The form it belongs to, by id;formaction:Address the form is sent to;formenctype:Encoding the form is sent in;formmethod:HTTP method the form is sent with;formnovalidate:Send without checking the fields;formtarget:Browsing context the answer shows in;height:Height of an image button;list:Its list of choices, by id;max:Largest value;maxlength:Longest text in characters;min:Smallest value;minlength:Shortest text in characters;multiple:More than one value may be given;name:Name sent with its value;pattern:Regular expression the value must match;placeholder:Hint shown while the field is empty;popovertarget:The popover it opens or closes, by id;popovertargetaction:Show, hide or toggle the popover;readonly:The value cannot be changed;required:A value must be given;size:Width of the field in characters;src:Address of an image button's image;step:Steps the value moves in;type:Kind of control: text, email, checkbox, date and so on;value:The value of the control;width:Width of an image button"},
    {"ins", false, "Text added to the document", "cite:Address that explains the change;datetime:Date and time of the change"},
    {"kbd", false, "Text the user enters, such as keys", ""},
    {"label", false, "The caption of a form control", "for:The control it labels, by id"},
    {"legend", false, "The caption of a fieldset", ""},
    {"li", false, "An item of a list", "value:Number of the item in an ordered list"},
    {"link", true, "A link to another resource, such as a style sheet or an icon", "href:Address of the resource;crossorigin:How it is fetched across origins;rel:Relation of the resource to this page;media:Media it applies to;integrity:Hash the fetched resource must match;hreflang:Language of the resource;type:MIME type of the resource;referrerpolicy:Referrer sent when it is fetched;sizes:Sizes of the icons;imagesrcset:Images to preload, with sizes;imagesizes:Sizes of the preloaded image;as:Kind of resource preloaded;blocking:What waits for the resource;color:Colour of a mask icon;disabled:The style sheet is off;fetchpriority:Priority of the fetch"},
    {"main", false, "The main content of the page", ""},
    {"map", false, "An image map, with its areas", "name:Name by which images use it"},
    {"mark", false, "Text highlighted for reference", ""},
    {"math", false, "A mathematical formula in MathML", ""},
    {"menu", false, "A list of commands, such as a toolbar", ""},
    {"meta", true, "Metadata that no other element gives", "name:Name of the metadata;http-equiv:A header the page acts as if it had;content:Value of the metadata;charset:Character encoding of the page;media:Media the metadata applies to"},
    {"meter", false, "A measurement within a known range", "value:The measured value;min:Lower bound of the range;max:Upper bound of the range;low:Top of the low part of the range;high:Bottom of the high part of the range;optimum:The best value"},
    {"nav", false, "A section of navigation links", ""},
    {"noscript", false, "Content for when scripts do not run", ""},
    {"object", false, "An external resource, such as a plug-in or a nested page", "data:Address of the resource;type:MIME type of the resource;name:Name of the nested browsing context;form:The form it belongs to, by id;width:Width in pixels;height:Height in pixels"},
    {"ol", false, "An ordered list", "reversed:Counts down;start:Number of the first item;type:Kind of numbering: 1, a, A, i or I"},
    {"optgroup", false, "A group of options in a list", "disabled:None of its options can be chosen;label:Name of the group"},
    {"option", false, "A choice in a list", "disabled:It cannot be chosen;label:Text shown for it;selected:It is chosen at first;value:Value sent when it is chosen"},
    {"output", false, "The result of a calculation or an action", "for:The controls it results from, by id;form:The form it belongs to, by id;name:Name of the element"},
    {"p", false, "A paragraph", ""},
    {"picture", false, "Image sources to choose from, with a fallback img", ""},
    {"pre", false, "Preformatted text, shown as written", ""},
    {"progress", false, "How far a task has got", "value:How much is done;max:How much there is to do"},
    {"q", false, "A short quotation within a sentence", "cite:Address of the quoted source"},
    {"rp", false, "Parentheses shown around ruby text where ruby is not supported", ""},
    {"rt", false, "Ruby text: a pronunciation or note for the base text", ""},
    {"ruby", false, "Base text with ruby annotations", ""},
    {"s", false, "Text no longer accurate or relevant", ""},
    {"samp", false, "Sample output of a program", ""},
    {"script", false, "A script, or a data block", "src:Address of the script;type:Kind of script: a classic script, module or import map;nomodule:Skip it where modules are supported;async:Run as soon as it is loaded;defer:Run after the page is parsed;blocking:What waits for the script;crossorigin:How it is fetched across origins;referrerpolicy:Referrer sent when it is fetched;integrity:Hash the fetched script must match;fetchpriority:Priority of the fetch"},
    {"search", false, "A section for searching or filtering", ""},
    {"section", false, "A generic section of the document, usually with a heading", ""},
    {"select", false, "A control for choosing among options", "autocomplete:Hint for filling the choice in;disabled:The control cannot be used;form:The form it belongs to, by id;multiple:More than one option may be chosen;name:Name sent with its value;required:An option must be chosen;size:Number of options shown at once"},
    {"selectedcontent", false, "A copy of the chosen option, shown in a select's button", ""},
    {"slot", false, "A place in a shadow tree that light-tree content fills", "name:Name of the slot"},
    {"small", false, "Side comments such as small print", ""},
    {"source", true, "One media or image source to choose from", "type:MIME type of the source;media:Media the source is for;src:Address of the media;srcset:Images to choose from, with sizes or densities;sizes:Sizes the image is shown at;width:Width in pixels;height:Height in pixels"},
    {"span", false, "A generic run of text with no meaning of its own", ""},
    {"strong", false, "Strong importance, seriousness or urgency", ""},
    {"style", false, "A style sheet embedded in the page", "media:Media the style sheet applies to;blocking:What waits for the style sheet"},
    {"sub", false, "A subscript", ""},
    {"summary", false, "The caption of a details element", ""},
    {"sup", false, "A superscript", ""},
    {"svg", false, "A vector image in SVG", ""},
    {"table", false, "Data in rows and columns", ""},
    {"tbody", false, "A group of body rows of a table", ""},
    {"td", false, "A data cell of a table", "colspan:Number of columns it spans;rowspan:Number of rows it spans;headers:The header cells it belongs to, by id"},
    {"template", false, "A fragment of markup kept for scripts to copy", "shadowrootmode:Makes it a declarative shadow root: open or closed;shadowrootdelegatesfocus:The shadow root passes focus on;shadowrootclonable:The shadow root is copied with its host;shadowrootserializable:The shadow root is written out with its host;shadowrootcustomelementregistry:The shadow root has its own element registry"},
    {"textarea", false, "A multi-line text field", "autocomplete:Hint for filling the field in;cols:Width of the field in characters;dirname:Name under which the text's direction is sent;disabled:The control cannot be used;form:The form it belongs to, by id;maxlength:Longest text in characters;minlength:Shortest text in characters;name:Name sent with its value;placeholder:Hint shown while the field is empty;readonly:The text cannot be changed;required:A text must be given;rows:Height of the field in lines;wrap:Whether line breaks it wraps at are sent"},
    {"tfoot", false, "A group of footer rows of a table", ""},
    {"th", false, "A header cell of a table", "colspan:Number of columns it spans;rowspan:Number of rows it spans;headers:The header cells it belongs to, by id;scope:The cells it heads: row, col, rowgroup or colgroup;abbr:Short form of its label"},
    {"thead", false, "A group of heading rows of a table", ""},
    {"time", false, "A date or time, with a machine-readable form", "datetime:The date or time in machine-readable form"},
    {"title", false, "The title of the page, shown in the window and tab", ""},
    {"tr", false, "A row of a table", ""},
    {"track", true, "Timed text for media, such as subtitles", "default:Used when no other is chosen;kind:Kind of text: subtitles, captions, descriptions, chapters or metadata;label:Name shown to the user;src:Address of the text;srclang:Language of the text"},
    {"u", false, "Text with an unarticulated mark, such as a misspelling", ""},
    {"ul", false, "An unordered list", ""},
    {"var", false, "A variable in a formula or in code", ""},
    {"video", false, "A video, with its poster and sound", "src:Address of the media;crossorigin:How the media is fetched across origins;poster:Picture shown before it plays;preload:How much to load before playing;autoplay:Start playing when ready;playsinline:Play within the page, not full screen;loop:Start again at the end;muted:Start with the sound off;controls:Show the player's controls;width:Width in pixels;height:Height in pixels"},
    {"wbr", true, "A place where a line may break", ""},
};

// The same packed form as the attribute text of an element row. The order is free here, since
// html5GlobalAttributes() sorts the result: class stands near the end of the text, yet comes out
// between autofocus and contenteditable. The onclick entry stands for the whole family of event
// handlers, so a search of the list for another one, such as onload, finds nothing.
const char *const kGlobalAttributes = "accesskey:Key that moves the focus to the element;autocapitalize:How typed text is capitalised;autocorrect:Whether typed text is corrected;autofocus:Takes the focus when the page opens;contenteditable:The user may edit its content;dir:Direction of the text: ltr, rtl or auto;draggable:It may be dragged;enterkeyhint:Label of the Enter key on virtual keyboards;hidden:It is not shown;inert:It takes no input and no focus;inputmode:Kind of virtual keyboard;is:The customised built-in element it is;itemid:Global identifier of a microdata item;itemprop:Microdata property it adds;itemref:Further elements of its microdata item;itemscope:It starts a microdata item;itemtype:Vocabulary of its microdata item;lang:Language of its content;nonce:Number used once, for the content security policy;popover:It is a popover;spellcheck:Whether spelling is checked;style:CSS declarations for the element;tabindex:Place in the focus order;title:Advisory text, shown as a tooltip;translate:Whether its content is translated;writingsuggestions:Whether the browser may suggest text;class:Classes the element belongs to;id:Unique identifier of the element;slot:The slot it goes into;onclick:Script run on a click (one of the on... event handlers)";

// Works in two steps, first cutting the text into entries at the semicolons, then each entry at
// its first colon. The text for col, "span:Number of columns it stands for", gives one attribute
// named span with the rest as its description. Spaces are kept and duplicates are not looked for,
// so the text has to be written exactly as it should appear. The result keeps the order of the
// text.
QList<Html5Attribute> parseAttributes(const char *text)
{
    QList<Html5Attribute> list;
    // Decoded as a whole before the split, so the positions below count QString characters and not
    // bytes of the UTF-8 text.
    const QString all = QString::fromUtf8(text);
    // Empty text has to leave here: split() would still return one empty entry for it, and an
    // element such as br would get a nameless attribute.
    if (all.isEmpty())
        return list;
    // split() keeps empty parts by default, so a semicolon at the end of the text, or two in a
    // row, would add an attribute with an empty name. The tables therefore put semicolons only
    // between entries. The temporary list lives until the loop ends, which keeps the reference to
    // each entry valid.
    for (const QString &entry : all.split(QLatin1Char(';'))) {
        // Only the first colon separates, which lets a description contain more of them. In
        // "shape:Shape of the region: rect, circle, poly or default" it is found at 5, so the name
        // is the first five characters and the description runs from position 6 with its own colon
        // intact.
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        // An entry without a colon arrives here with -1. left(-1) returns the whole entry and so
        // does mid(0), which makes the same text both name and description.
        list.append({entry.left(colon), entry.mid(colon + 1)});
    }
    return list;
}

} // namespace

// The rows are converted on the first call and the same list is returned from then on. The
// reference, and pointers to single elements, can be kept for as long as the program runs
// normally, because the list is const and does not grow or move.
const QList<Html5Element> &html5Elements()
{
    // A local static is initialised once, even when several threads make the first call together;
    // the others wait until the lambda has returned. The lambda allows the list to be filled in a
    // loop and still be const afterwards.
    static const QList<Html5Element> elements = [] {
        QList<Html5Element> list;
        // The fields are given by position, in the order of Html5Element: name, description, void
        // flag, attributes. ElementRow has the flag in second place, so a field moved in either
        // struct has to be matched here. For br this gives "br", "A line break", true and an empty
        // list.
        for (const ElementRow &row : kElements)
            list.append({QString::fromLatin1(row.name), QString::fromUtf8(row.description), row.isVoid,
                         parseAttributes(row.attributes)});
        return list;
    }();
    return elements;
}

// Unlike the element list, this one is put in order by code and not by its table, so a new global
// attribute can be added anywhere in the text. The reference stays valid in the same way as that
// of html5Elements().
const QList<Html5Attribute> &html5GlobalAttributes()
{
    // Parsing and sorting both happen inside the initialiser, so their cost falls on the first
    // call and no caller can see the list half sorted.
    static const QList<Html5Attribute> attributes = [] {
        QList<Html5Attribute> list = parseAttributes(kGlobalAttributes);
        // The comparison goes by character code, which is alphabetical here because the names are
        // all in lower case letters; a capital would sort ahead of them. In the result id stands
        // between hidden and inert, and slot between popover and spellcheck. The names are
        // distinct, so it does not matter that std::sort may reorder equal ones.
        std::sort(list.begin(), list.end(),
                  [](const Html5Attribute &a, const Html5Attribute &b) { return a.name < b.name; });
        return list;
    }();
    return attributes;
}

// Compares the whole name with each element in turn, so "IMG" finds img, while "im", "<img>" or a
// name with a space around it gives null. An empty name gives null too, as no row has one. The
// pointer belongs to the static list: the caller must not delete it, but may keep it, and has to
// test it for null before use.
const Html5Element *html5Element(const QString &name)
{
    // The loop variable has to stay a reference. The address returned is then that of the element
    // in the static list, which outlives this call; the address of a copy would dangle. Each name
    // occurs once in the table, so the first match is the only one.
    for (const Html5Element &e : html5Elements())
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    // Reached for any name the table lacks, such as the obsolete font or a custom element. Null
    // means unknown to this table, not that a page cannot contain the tag.
    return nullptr;
}
