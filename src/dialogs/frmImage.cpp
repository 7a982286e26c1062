/*
 * Builds the image dialog and turns what is typed into it into a single image element. The browse
 * buttons store a path and title in the dialog and fill a box, and the alignment buttons store
 * their value in imageAlign. OK gathers all of this into an ImageFields, makes the private copies
 * first when that setting is on, and passes the fields to composeImage, which writes classic or
 * modern markup. The finished text goes to the sink if there is one and otherwise into the page.
 * The composing functions use nothing but their arguments, so they work without a dialog.
 */
#include "dialogs/frmImage.h"

#include "dialogs/ModernMarkup.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/ObjectReference.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption labels a radio button; the value is what lands in imageAlign and is compared by name
// in both composers, so a changed value must be changed there too.
struct AlignChoice
{
    const char *caption;
    const char *value;
};

// The order is also the screen layout, three to a column: entries 0 to 2 fall under Vertical, 3 to
// 5 under Horizontal, 6 and 7 under Other. The count must match the size of Option1, which is
// filled by the same index.
constexpr std::array<AlignChoice, 8> kAlignments = {{
    {"Top", "TOP"}, {"Middle", "MIDDLE"}, {"Bottom", "BOTTOM"},
    {"Left", "LEFT"}, {"Center", "CENTER"}, {"Right", "RIGHT"},
    {"Text top", "TEXTTOP"}, {"Baseline", "BASELINE"},
}};

// A label and, beside it, a box, in one row of a group box's grid.
QLineEdit *labelledBox(QGridLayout *grid, int row, const QString &label, const QString &name)
{
    // The grid must already be installed on its group box, or there is no parent widget to give
    // the label and the box.
    QWidget *box = grid->parentWidget();
    QLineEdit *edit = namedLineEdit(name, box);
    grid->addWidget(fieldLabel(label, edit, box), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// With copying on, the text is prefixed just as it stands, so logo.gif becomes Private/logo.gif;
// otherwise fileUrlText turns it into a file URL.
QString reference(bool copyToPrivate, const QString &box)
{
    return copyToPrivate ? QStringLiteral("Private/") + box : fileUrlText(box);
}

} // namespace

namespace {

// Style declarations are collected in a list and written last, because the height and width may
// still add to them after the alignment, spacing and border.
QString composeModernImage(const ImageFields &f)
{
    QString e = QStringLiteral("<img") + htmlAttributeAlways("src", reference(f.copyToPrivate, f.source))
                + htmlAttributeAlways("alt", f.alt);
    QStringList css;
    // Upper case for the comparisons, so that any spelling of the value matches; the CSS keywords
    // are then written in lower case. The classic branch compares the value exactly as given.
    const QString align = f.imageAlign.toUpper();
    if (align == QLatin1String("LEFT") || align == QLatin1String("RIGHT"))
        css << QStringLiteral("float:") + align.toLower();
    else if (align == QLatin1String("TOP") || align == QLatin1String("MIDDLE") || align == QLatin1String("BOTTOM")
             || align == QLatin1String("BASELINE"))
        css << QStringLiteral("vertical-align:") + align.toLower();
    else if (align == QLatin1String("TEXTTOP"))
        css << QStringLiteral("vertical-align:text-top");
    // The margin shorthand takes vertical before horizontal and needs both here, so an empty one
    // becomes 0. A vertical space of 5 with no horizontal one gives the length for 5 followed by
    // 0.
    if (!f.vspace.isEmpty() || !f.hspace.isEmpty())
        css << QStringLiteral("margin:") + (f.vspace.isEmpty() ? QStringLiteral("0") : cssLength(f.vspace))
                   + QLatin1Char(' ') + (f.hspace.isEmpty() ? QStringLiteral("0") : cssLength(f.hspace));
    // A width alone would draw nothing, since the CSS border style is none by default; hence the
    // added solid.
    if (!f.border.isEmpty())
        css << QStringLiteral("border:") + cssLength(f.border) + QStringLiteral(" solid");
    // HTML5 takes whole pixels as attributes; other sizes go to the style.
    for (const auto &[name, value] : {std::pair {"height", &f.height}, std::pair {"width", &f.width}}) {
        if (isWholeNumber(*value))
            e += htmlAttribute(name, *value);
        else
            css << cssDeclaration(name, *value);
    }
    // NOTE: no ismap: a server-side map needs a link around the image, which
    // the dialog does not write, and HTML5 checkers flag it either way.
    e += styleAttribute(css) + QLatin1Char('>');
    // Centring has to sit on a surrounding block: text-align places the inline content of the
    // element that carries it, so on the image itself it would not move the image.
    if (align == QLatin1String("CENTER"))
        e = QStringLiteral("<div style=\"text-align:center\">") + e + QStringLiteral("</div>");
    return e;
}

} // namespace

QString composeImage(const ImageFields &f)
{
    if (f.style == MarkupStyle::Modern)
        return composeModernImage(f);
    QString e = QStringLiteral("<IMG");
    e += QStringLiteral(" SRC=\"") + reference(f.copyToPrivate, f.source) + QLatin1Char('"');
    if (!f.lowSource.isEmpty())
        e += QStringLiteral(" LOWSRC=\"") + reference(f.copyToPrivate, f.lowSource) + QLatin1Char('"');
    // CENTER is not a value the ALIGN attribute of IMG knows, so it is left out here and done by
    // the wrapper at the end.
    if (!f.imageAlign.isEmpty() && f.imageAlign != QLatin1String("CENTER"))
        e += QStringLiteral(" ALIGN=\"") + f.imageAlign + QLatin1Char('"');
    // Each name carries its leading space and opening quote; the loop adds the value and the
    // closing quote. Array order is output order. Empty values are dropped, but a border of 0 is
    // not empty and gives BORDER="0".
    const std::pair<const char *, const QString *> attributes[] = {
        {" ALT=\"", &f.alt}, {" VSPACE=\"", &f.vspace}, {" HSPACE=\"", &f.hspace},
        {" BORDER=\"", &f.border}, {" HEIGHT=\"", &f.height}, {" WIDTH=\"", &f.width},
    };
    for (const auto &[name, value] : attributes)
        if (!value->isEmpty())
            e += QLatin1String(name) + *value + QLatin1Char('"');
    if (f.ismap)
        e += QStringLiteral(" ISMAP");
    e += QLatin1Char('>');
    // Wrapping comes after the closing bracket, so the whole tag ends up inside the CENTER
    // element.
    if (f.imageAlign == QLatin1String("CENTER"))
        e = QStringLiteral("<CENTER>") + e + QStringLiteral("</CENTER>");
    return e;
}

frmImage::frmImage(MarkupSink sink, QWidget *parent)
    : QDialog(parent)
    , m_sink(std::move(sink))
{
    setObjectName(QStringLiteral("frmImage"));
    setWindowTitle(QStringLiteral("Image"));

    auto *fileBox = new QGroupBox(QStringLiteral("Image file"), this);
    auto *fileGrid = new QGridLayout(fileBox);
    Text1 = namedLineEdit(QStringLiteral("Text1"), fileBox);
    Text2 = namedLineEdit(QStringLiteral("Text2"), fileBox);
    Text3 = namedLineEdit(QStringLiteral("Text3"), fileBox);
    SSCommand2 = pictureButton(QStringLiteral("SSCommand2"), QStringLiteral(":/icons/browse.svg"),
                               QStringLiteral("Insert an Image File ..."), fileBox);
    SSCommand3 = pictureButton(QStringLiteral("SSCommand3"), QStringLiteral(":/icons/browse.svg"),
                               QStringLiteral("Insert an Image File ..."), fileBox);
    fileGrid->addWidget(fieldLabel(QStringLiteral("Source"), Text1, fileBox), 0, 0);
    fileGrid->addWidget(Text1, 0, 1);
    fileGrid->addWidget(SSCommand2, 0, 2);
    fileGrid->addWidget(fieldLabel(QStringLiteral("Low resolution source"), Text2, fileBox), 1, 0);
    fileGrid->addWidget(Text2, 1, 1);
    fileGrid->addWidget(SSCommand3, 1, 2);
    fileGrid->addWidget(fieldLabel(QStringLiteral("Description for text browsers (optional)"), Text3, fileBox), 2, 0, 1, 3);
    fileGrid->addWidget(Text3, 3, 0, 1, 3);
    fileGrid->setColumnStretch(1, 1);

    auto *alignBox = new QGroupBox(QStringLiteral("Image alignment"), this);
    auto *alignGrid = new QGridLayout(alignBox);
    alignGrid->addWidget(new QLabel(QStringLiteral("Vertical"), alignBox), 0, 0);
    alignGrid->addWidget(new QLabel(QStringLiteral("Horizontal"), alignBox), 0, 1);
    alignGrid->addWidget(new QLabel(QStringLiteral("Other"), alignBox), 0, 2);
    for (size_t i = 0; i < kAlignments.size(); ++i) {
        auto *r = new QRadioButton(QLatin1String(kAlignments[i].caption), alignBox);
        r->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i] = r;
        // Row 0 holds the column captions, so buttons start at row 1. Baseline, index 7, goes to
        // column 7 / 3 = 2 and row 1 + 7 % 3 = 2.
        const int column = int(i) / 3;
        alignGrid->addWidget(r, 1 + int(i) % 3, column);
        const QString value = QLatin1String(kAlignments[i].value);
        // A change of choice fires toggled twice, for the button going off and the one going on.
        // Ignoring the first makes the result independent of their order. No button starts
        // checked, so imageAlign stays empty until one is picked.
        connect(r, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on)
                imageAlign = value;
        });
    }

    auto *spaceBox = new QGroupBox(QStringLiteral("Space around image"), this);
    auto *spaceGrid = new QGridLayout(spaceBox);
    Text4 = labelledBox(spaceGrid, 0, QStringLiteral("Vertical"), QStringLiteral("Text4"));
    Text5 = labelledBox(spaceGrid, 1, QStringLiteral("Horizontal"), QStringLiteral("Text5"));
    Text6 = labelledBox(spaceGrid, 2, QStringLiteral("Border"), QStringLiteral("Text6"));

    auto *sizeBox = new QGroupBox(QStringLiteral("Image size"), this);
    auto *sizeGrid = new QGridLayout(sizeBox);
    Text7 = labelledBox(sizeGrid, 0, QStringLiteral("Height"), QStringLiteral("Text7"));
    Text8 = labelledBox(sizeGrid, 1, QStringLiteral("Width"), QStringLiteral("Text8"));
    // The empty third row takes the spare height and keeps the two boxes at the top.
    sizeGrid->setRowStretch(2, 1);

    Check2 = new QCheckBox(QStringLiteral("ISMAP"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Cancel from becoming the default button when it gets the focus, so OK stays the one
    // that Enter presses.
    cmdCancel->setAutoDefault(false);

    auto *sizeColumn = new QVBoxLayout;
    sizeColumn->addWidget(sizeBox);
    sizeColumn->addWidget(Check2);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(spaceBox);
    numbers->addLayout(sizeColumn);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(fileBox);
    outer->addWidget(alignBox);
    outer->addLayout(numbers);
    outer->addStretch();
    outer->addLayout(buttons);

    connect(SSCommand2, &QToolButton::clicked, this, &frmImage::SSCommand2_Click);
    connect(SSCommand3, &QToolButton::clicked, this, &frmImage::SSCommand3_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmImage::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Each browse button follows its box.
    setTabOrder(Text1, SSCommand2);
    // Each call places its second widget right after its first, so the chain must be built from
    // front to back. Without it the focus would follow creation order, with all three boxes ahead
    // of the browse buttons.
    setTabOrder(SSCommand2, Text2);
    setTabOrder(Text2, SSCommand3);
    setTabOrder(SSCommand3, Text3);

    // Brings the layout up to date before its minimum size is read below, where the larger of that
    // and the fixed size wins in each direction.
    layout()->activate();
    resize(std::max(twips(6270), minimumSizeHint().width()),
           std::max(twips(5775), minimumSizeHint().height()));
}

void frmImage::run(MarkupSink sink)
{
    auto *dlg = new frmImage(std::move(sink), dialogParent());
    showDialog(dlg, true);
    delete dlg;
}

void frmImage::pickImage(const QString &filter, const QString &title, QString &path, QString &fileTitle,
                         QLineEdit *box)
{
    // A cancelled file dialog leaves the path, the title and the box from an earlier pick
    // untouched.
    if (!showOpenFile(title, filter))
        return;
    const CommonDialog &cd = commonDialog();
    WaitCursor wait;
    // The full path is kept apart from the box, which shows just the title when copying is on; OK
    // needs the path to make the copy.
    path = cd.fileName;
    fileTitle = cd.fileTitle;
    box->setText(program().copyToPrivate ? fileTitle : path);
}

void frmImage::SSCommand2_Click()
{
    pickImage(imageFileFilter(), QStringLiteral("Insert an Image File ..."), sourcePath, sourceTitle, Text1);
}

void frmImage::SSCommand3_Click()
{
    pickImage(imageFileFilter(), QStringLiteral("Insert an Image File ..."), lowSourcePath, lowSourceTitle, Text2);
}

void frmImage::cmdOK_Click()
{
    // Without a source OK does nothing and the dialog stays open.
    if (Text1->text().isEmpty())
        return;
    // Read once, so that the copying below and the prefix written by composeImage follow the same
    // setting.
    const bool copy = program().copyToPrivate;
    ImageFields f;
    f.copyToPrivate = copy;
    f.style = currentMarkupStyle();
    f.source = Text1->text();
    f.lowSource = Text2->text();
    // The boxes show the picked names; a copy that had to take another name
    // is referred to by that one.
    if (copy) {
        const QString copied = objectCopy(sourcePath, sourceTitle);
        // The copy's name is taken over if the box still shows the picked title. With logo.gif
        // picked and copied as logo1.gif, an untouched box yields logo1.gif, while a name typed
        // over it is kept.
        if (f.source == sourceTitle)
            f.source = copied;
        // An emptied low resolution box means no second copy, even if a file had been picked for
        // it.
        if (!f.lowSource.isEmpty()) {
            const QString lowCopied = objectCopy(lowSourcePath, lowSourceTitle);
            if (f.lowSource == lowSourceTitle)
                f.lowSource = lowCopied;
        }
    }
    f.imageAlign = imageAlign;
    f.alt = Text3->text();
    f.vspace = Text4->text();
    f.hspace = Text5->text();
    f.border = Text6->text();
    f.height = Text7->text();
    f.width = Text8->text();
    f.ismap = Check2->isChecked();
    const QString element = composeImage(f);
    if (m_sink)
        m_sink(element);
    else
        insertMarkup(element + QStringLiteral("\r\n"));
    accept();
}
