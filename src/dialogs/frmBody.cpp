/*
 * Fills in the BODY start tag of the active page with colours, a background and margins. OK
 * composes a replacement for the word "body" in the code view, in Classic or Modern markup, and
 * puts it in place of that word; what else the tag holds stays behind it. Composing already works
 * on the view: looking for attributes moves the selection, and a background picture may be copied
 * to the private directory. cmdOK_Click() therefore saves the selection first and restores it for
 * the undo snapshot.
 */
#include "dialogs/frmBody.h"

#include "app/Program.h"
#include "dialogs/ColorHex.h"
#include "dialogs/ColourSwatch.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/ModernMarkup.h"
#include "dialogs/NumberBox.h"
#include "dialogs/ObjectReference.h"
#include "dialogs/OneLineDialog.h"
#include "editor/EditTarget.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Full path of the picture last picked, while Text1 holds only its title. It is static, so it is
// shared by all instances and outlives each dialog; until a first pick it is empty, and
// objectReference() then copies nothing.
QString frmBody::backgroundPath;

namespace {

const QString kBody = QStringLiteral("body");

// Finds the word and leaves it selected, which later steps rely on: the replacement goes to
// whatever is selected. The result is its position, negative when the page has no such word.
int selectBodyWord(RichTextBox *view)
{
    return view->find(kBody, 0, -1, RichTextBox::WholeWord);
}

} // namespace

namespace {

// url('…') for CSS inside a double-quoted attribute: the quote that would end
// the url is percent-encoded, as a browser would send it anyway.
QString cssUrl(const QString &reference)
{
    QString r = reference;
    // For example, "Private/it's.gif" becomes url('Private/it%27s.gif').
    r.replace(QLatin1Char('\''), QStringLiteral("%27"));
    return QStringLiteral("url('") + r + QStringLiteral("')");
}

// The Modern counterpart of the attributes below, with everything in a single style attribute. The
// background properties are trimmed and put in lower case, so "Fixed " typed in the box becomes
// background-attachment "fixed". With no picture an empty entry takes the place of the image
// declaration.
QString composeModernBodyStyle(const BodyExtras &f)
{
    return styleAttribute({
        cssDeclaration("color", f.textColour),
        cssDeclaration("background-color", f.backgroundColour),
        f.backgroundReference.isEmpty() ? QString() : QStringLiteral("background-image:") + cssUrl(f.backgroundReference),
        cssDeclaration("background-attachment", f.backgroundProperties.trimmed().toLower()),
        cssDeclaration("margin-left", cssLength(f.leftMargin)),
        cssDeclaration("margin-top", cssLength(f.topMargin)),
    });
}

} // namespace

QString composeBodyExtras(const BodyExtras &f)
{
    if (f.style == MarkupStyle::Modern)
        return composeModernBodyStyle(f);
    // Each Classic attribute starts with a blank, so the result can be added straight to the tag
    // name; a left margin of "10" alone gives " LEFTMARGIN=10". The two colour members are not
    // used here, since addBodyAttribute() writes the Classic colours.
    QString out;
    if (!f.backgroundReference.isEmpty())
        out += QStringLiteral(" BACKGROUND=\"") + f.backgroundReference + QLatin1Char('"');
    if (!f.backgroundProperties.isEmpty())
        out += QStringLiteral(" BGPROPERTIES=\"") + f.backgroundProperties + QLatin1Char('"');
    if (!f.leftMargin.isEmpty())
        out += QStringLiteral(" LEFTMARGIN=") + f.leftMargin;
    if (!f.topMargin.isEmpty())
        out += QStringLiteral(" TOPMARGIN=") + f.topMargin;
    return out;
}

namespace {

// True when the BODY start tag of the page already holds the attribute: the
// user is told. Either way the word "body" is selected again.
bool bodyAttributeExists(RichTextBox *view, const QString &name)
{
    const int body = selectBodyWord(view);
    if (body < 0)
        return false;
    // Limits the search to the start tag, so that the same word in the page's text does not count.
    // With <body text="#000000"> at the start of the page, body is 1 and close is 20, and the
    // search runs from 5 to 20.
    const int close = int(view->text().indexOf(QLatin1Char('>'), body));
    const bool exists = view->find(name, body + int(kBody.size()), close, RichTextBox::WholeWord) >= 0;
    // The search for the attribute may have moved the selection, so the word is selected again
    // before any message appears.
    selectBodyWord(view);
    if (exists)
        messageBox(QStringLiteral("Attribute ") + name + QStringLiteral(" already exists!\r\n")
                       + QStringLiteral("Please delete the current one first.\r\n"),
                   MsgButtons::OK, MsgIcon::Information, QStringLiteral("Pagewhirl"));
    return exists;
}

} // namespace

// Gives the tag text with one colour attribute added, or unchanged when the page has that
// attribute already, so the existing value wins. "BODY" with name "TEXT" and hex "000000" becomes
// BODY TEXT="#000000".
QString addBodyAttribute(RichTextBox *view, const QString &name, const QString &bodyTag, const QString &hex)
{
    if (bodyAttributeExists(view, name))
        return bodyTag;
    return bodyTag + QLatin1Char(' ') + name + QStringLiteral("=\"#") + hex + QLatin1Char('"');
}

frmBody::frmBody(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBody"));
    setWindowTitle(QStringLiteral("Body"));

    auto *properties = new QGroupBox(QStringLiteral("Properties"), this);
    auto *colour = new QGroupBox(QStringLiteral("Color"), properties);
    auto *others = new QGroupBox(QStringLiteral("Others"), properties);

    auto *colourGrid = new QGridLayout(colour);
    // The swatch is passed as a reference to the member pointer, which is set here; the click
    // handler copies the pointer itself, as the reference is gone once the constructor returns.
    const auto addSwatch = [&](ColourSwatch *&swatch, const char *name, const QString &label, quint32 initial) {
        swatch = new ColourSwatch(initial, colour);
        swatch->setObjectName(QLatin1String(name));
        const int row = colourGrid->rowCount();
        colourGrid->addWidget(fieldLabel(label, swatch, colour), row, 0);
        colourGrid->addWidget(swatch, row, 1);
        connect(swatch, &ColourSwatch::clicked, this, [this, swatch] { pickColour(swatch); });
    };
    addSwatch(Picture1, "Picture1", QStringLiteral("Active Link"), 0xC0C0C0);
    addSwatch(Picture2, "Picture2", QStringLiteral("Background Color"), 0xC0C0C0);
    addSwatch(Picture3, "Picture3", QStringLiteral("Link"), 0xFF0000);
    addSwatch(Picture4, "Picture4", QStringLiteral("Text"), 0x000000);
    addSwatch(Picture5, "Picture5", QStringLiteral("Visited Link"), 0x800080);
    colourGrid->setColumnStretch(1, 1);
    if (currentMarkupStyle() == MarkupStyle::Modern) {
        // HTML5 has no link colour attributes, and this dialog writes only
        // the BODY tag: link colours belong in the page's style sheet.
        const QString why = QStringLiteral("Modern markup has no link colour attributes: "
                                           "set a:link, a:visited and a:active in the page's style sheet.");
        for (ColourSwatch *swatch : {Picture1, Picture3, Picture5}) {
            swatch->setEnabled(false);
            swatch->setToolTip(why);
        }
    }

    const auto makeBox = [&](const char *name) {
        QLineEdit *box = namedLineEdit(QLatin1String(name), others);
        box->setMinimumWidth(140);
        return box;
    };
    Text1 = makeBox("Text1");
    Text2 = makeBox("Text2");
    Text3 = makeBox("Text3");
    Text4 = makeBox("Text4");
    // Lets eventFilter() see when the margin boxes lose the focus.
    Text3->installEventFilter(this);
    Text4->installEventFilter(this);

    SSCommand1 = pictureButton(QStringLiteral("SSCommand1"), QStringLiteral(":/icons/browse.svg"),
                               QStringLiteral("Insert an Image File ..."), others);
    connect(SSCommand1, &QToolButton::clicked, this, &frmBody::SSCommand1_Click);
    // The browse button follows its box.
    setTabOrder(Text1, SSCommand1);
    setTabOrder(SSCommand1, Text2);

    auto *othersGrid = new QGridLayout(others);
    othersGrid->addWidget(fieldLabel(QStringLiteral("Background Image"), Text1, others), 0, 0);
    auto *imageRow = new QHBoxLayout;
    imageRow->addWidget(Text1, 1);
    imageRow->addWidget(SSCommand1);
    othersGrid->addLayout(imageRow, 0, 1);
    othersGrid->addWidget(fieldLabel(QStringLiteral("Background Properties"), Text2, others), 1, 0);
    othersGrid->addWidget(Text2, 1, 1);
    othersGrid->addWidget(fieldLabel(QStringLiteral("Left Margin"), Text3, others), 2, 0);
    othersGrid->addWidget(Text3, 2, 1);
    othersGrid->addWidget(fieldLabel(QStringLiteral("Top Margin"), Text4, others), 3, 0);
    othersGrid->addWidget(Text4, 3, 1);
    othersGrid->setColumnStretch(1, 1);
    othersGrid->setRowStretch(4, 1);

    auto *panels = new QHBoxLayout(properties);
    panels->addWidget(colour);
    panels->addWidget(others, 1);

    QBoxLayout *buttons = okCancelButtons(this, &cmdOK, &cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmBody::cmdOK_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(properties, 1);
    layout->addLayout(buttons);
    resize(twips(6495), twips(3600));
}

void frmBody::keyPressEvent(QKeyEvent *e)
{
    // NOTE: Escape does not close this dialog; only Cancel does.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmBody::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::FocusOut && (watched == Text3 || watched == Text4)) {
        // The test above admits only the two margin boxes, so the cast holds. A box whose text has
        // nothing left under the number-only rule is emptied; the event itself is passed on, as
        // the box still needs it.
        auto *box = static_cast<QLineEdit *>(watched);
        if (numberOnlyText(box->text()).isEmpty())
            box->clear();
    }
    return QDialog::eventFilter(watched, e);
}

void frmBody::pickColour(ColourSwatch *swatch)
{
    CommonDialog &cd = commonDialog();
    cd.cancelError = true;
    // The common dialog is shared, so its colour is set anew each time to open on this swatch's
    // own; a cancelled dialog leaves the swatch as it was.
    cd.color = swatch->colour();
    if (cd.showColor())
        swatch->setColour(cd.color);
}

void frmBody::SSCommand1_Click()
{
    if (!showOpenFile(QStringLiteral("Insert an Image File ..."), imageFileFilter()))
        return;
    const CommonDialog &cd = commonDialog();
    WaitCursor wait;
    // The box gets the title and backgroundPath the full path. They are set together because
    // objectReference() needs both: where the file is and the name it is to have.
    Text1->setText(cd.fileTitle);
    backgroundPath = cd.fileName;
}

QString frmBody::backgroundReference() const
{
    // An empty box means no background, whatever path is still remembered from an earlier pick.
    if (Text1->text().isEmpty())
        return {};
    // Copying on: the picture goes into the private directory under the
    // box's name; off: the page refers to the picked file itself.
    return objectReference(backgroundPath, Text1->text());
}

// Collects what both markup styles have in common; the colours and the style are left for the
// caller. Getting the reference can copy a file, so this is meant for the moment of composing and
// is called once for each OK.
BodyExtras frmBody::extrasFromFields() const
{
    BodyExtras extras;
    extras.backgroundReference = backgroundReference();
    extras.backgroundProperties = Text2->text();
    // A margin typed and confirmed with Enter never lost the focus: the
    // number-only rule is applied here as well, so a margin of 0 is never written.
    extras.leftMargin = numberOnlyText(Text3->text());
    extras.topMargin = numberOnlyText(Text4->text());
    return extras;
}

QString frmBody::composeClassicTag(RichTextBox *view) const
{
    QString tag = QStringLiteral("BODY");
    const std::pair<const char *, ColourSwatch *> colours[] = {
        {"ALINK", Picture1}, {"BGCOLOR", Picture2}, {"LINK", Picture3}, {"TEXT", Picture4}, {"VLINK", Picture5},
    };
    // All five colours are written, including those the user never touched, unless the page has
    // the attribute already. Each check looks at the page and not at the tag being built, and each
    // attribute found there brings its own message.
    for (const auto &[name, swatch] : colours)
        tag = addBodyAttribute(view, QLatin1String(name), tag, colorToHex(swatch->colour()));
    return tag + composeBodyExtras(extrasFromFields());
}

QString frmBody::composeModernTag(RichTextBox *view) const
{
    BodyExtras extras = extrasFromFields();
    extras.style = MarkupStyle::Modern;
    // Only text and background colours are taken over, as the link swatches are disabled in this
    // style.
    extras.textColour = QLatin1Char('#') + colorToHex(Picture4->colour());
    extras.backgroundColour = QLatin1Char('#') + colorToHex(Picture2->colour());
    // Everything goes into one style attribute: a page whose BODY has one
    // already is told so, as a colour attribute is in Classic.
    const QString tag = QStringLiteral("body");
    return bodyAttributeExists(view, QStringLiteral("style")) ? tag : tag + composeBodyExtras(extras);
}

void frmBody::cmdOK_Click()
{
    EditTarget *site = program().editTarget();
    if (!site)
        return;
    RichTextBox *view = site->codeView();
    // Must be read before selectBodyWord(), which moves the selection. Without a site or a "body"
    // word the dialog stays open and the page is unchanged.
    const int caret = view->selStart();
    const int length = view->selLength();
    if (selectBodyWord(view) < 0)
        return;

    bodyTag = currentMarkupStyle() == MarkupStyle::Modern ? composeModernTag(view) : composeClassicTag(view);

    // The snapshot keeps the user's selection, not the BODY word the
    // composing selected, so that Undo puts the caret back where it was.
    view->setSelStart(caret);
    view->setSelLength(length);
    // Taken before the text changes, so that Undo returns to the page as it was.
    site->snapShot();
    // Restoring the user's selection took it off the word, so it is selected once more; otherwise
    // the tag would replace the user's own selection. Only the word is replaced: <BODY CLASS="x">
    // with the tag text BODY TEXT="#000000" becomes <BODY TEXT="#000000" CLASS="x">.
    selectBodyWord(view);
    view->setSelText(bodyTag);
    accept();
}
