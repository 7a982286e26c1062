/*
 * Builds a page of two or three frames and puts it into a new page of the site. The layout number,
 * 1 to 5, steers the button pictures, the size boxes on show and the nesting of the FRAMESET tags.
 * chooseLayout() stores it, fields() copies it together with the three rows of boxes into a
 * FramesFields, and composeFrameSet() makes the markup from that alone. OK closes the dialog
 * first; then insertFramedPage() creates the page and replaces its BODY tag with the markup, which
 * brings its own.
 */
#include "dialogs/frmFrames.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/SiteTarget.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

struct Pane
{
    QRectF rect;   // within the unit square
    char letter;
};

// Where each frame of a layout sits, for the layout buttons' pictures.
QList<Pane> panesOf(int layout)
{
    // The letters match the rows of the dialog. Layout 3 has A as the wide pane at the bottom, so
    // there it comes last, as it does in the markup. Layout 5 is the default branch here, in
    // showsWidth() and in composeFrameSet(), so all three must be kept in step.
    switch (layout) {
    case 1: return {{{0, 0, 0.4, 1}, 'A'}, {{0.4, 0, 0.6, 0.5}, 'B'}, {{0.4, 0.5, 0.6, 0.5}, 'C'}};
    case 2: return {{{0, 0, 1, 0.4}, 'A'}, {{0, 0.4, 0.5, 0.6}, 'B'}, {{0.5, 0.4, 0.5, 0.6}, 'C'}};
    case 3: return {{{0, 0, 0.5, 0.6}, 'B'}, {{0.5, 0, 0.5, 0.6}, 'C'}, {{0, 0.6, 1, 0.4}, 'A'}};
    case 4: return {{{0, 0, 1, 0.5}, 'A'}, {{0, 0.5, 1, 0.5}, 'B'}};
    default: return {{{0, 0, 0.5, 1}, 'A'}, {{0.5, 0, 0.5, 1}, 'B'}};
    }
}

QPixmap layoutPicture(int layout)
{
    const int side = 44;
    QPixmap pm(side, side);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QPen(Qt::black, 1));
    for (const Pane &pane : panesOf(layout)) {
        // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, hence side - 1. In layout 1, A is int(0.4 * 43) = 17 wide and its right line
        // falls on x = 17, where B starts, so the two panes share one border. A full height of 43
        // ends on the last pixel row.
        const QRect r(int(pane.rect.x() * (side - 1)), int(pane.rect.y() * (side - 1)),
                      int(pane.rect.width() * (side - 1)), int(pane.rect.height() * (side - 1)));
        // The fill starts one pixel in from the left and top, which keeps it off the border lines
        // shared with panes drawn earlier.
        p.fillRect(r.adjusted(1, 1, 0, 0), QColor(0xdd, 0xe6, 0xf4));
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, QString(QLatin1Char(pane.letter)));
    }
    return pm;
}

// How each layout shows row i's size fields: the width field, or the height field.
bool showsWidth(int layout, int row)
{
    // A size field is shown for the direction in which the frame is divided from its neighbours.
    // In layout 1, A is a column and has a width, while B and C are stacked and have heights;
    // layouts 2 and 3 are the reverse.
    switch (layout) {
    case 1: return row == 0;
    case 2:
    case 3: return row != 0;
    case 4: return false;
    default: return true;
    }
}

// A hidden widget keeps its cell size, so the table does not jump when a layout hides row C or
// swaps width for height.
void keepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

} // namespace

QString frameSizeList(const QString &x, const QString &y)
{
    // Two empty sizes mean equal shares. Otherwise the texts are joined as typed: "150" and "*"
    // give "150,*".
    if (x.isEmpty() && y.isEmpty())
        return QStringLiteral("*,*");
    return x + QLatin1Char(',') + y;
}

QString composeFrameLine(const FrameRow &row, int indent)
{
    // SRC is written even when empty, because the frame has to stand in the markup for the sizes
    // in the FRAMESET list to match up with the frames.
    QString line = spaces(indent) + QStringLiteral("<FRAME SRC=\"") + row.source + QLatin1Char('"');
    if (!row.name.isEmpty())
        line += QStringLiteral(" NAME=\"") + row.name + QLatin1Char('"');
    if (!row.scrolling.isEmpty())
        line += QStringLiteral(" SCROLLING=\"") + row.scrolling + QLatin1Char('"');
    // The margin boxes start out as "0", and exactly that text leaves the attribute out, so an
    // untouched box adds nothing to the tag.
    if (row.marginWidth != QLatin1String("0"))
        line += QStringLiteral(" MARGINWIDTH=\"") + row.marginWidth + QLatin1Char('"');
    if (row.marginHeight != QLatin1String("0"))
        line += QStringLiteral(" MARGINHEIGHT=\"") + row.marginHeight + QLatin1Char('"');
    if (row.noResize)
        line += QStringLiteral(" NORESIZE");
    return line + QLatin1Char('>') + kCRLF;
}

QString composeFrameSet(const FramesFields &fields)
{
    const FrameRow &a = fields.rows[0];
    const FrameRow &b = fields.rows[1];
    const FrameRow &c = fields.rows[2];
    const QString star = QStringLiteral("*");
    auto frameSet = [](const char *kind, const QString &list, int indent) {
        return spaces(indent) + QStringLiteral("<FRAMESET ") + QLatin1String(kind) + QStringLiteral("=\"") + list
               + QStringLiteral("\">") + kCRLF;
    };
    // This closes the inner set, which holds B and C in layouts 1 to 3. The outer set is closed
    // once, after the switch, for all layouts.
    const QString innerEnd = spaces(4) + QStringLiteral("</FRAMESET>") + kCRLF;

    // NOTE: the outer list of the three-frame layouts pairs A's size with "*"
    // for the set that holds B and C, in the order the two stand in the markup.
    QString markup;
    switch (fields.frameLayout) {
    case 1:
        // With a width of 200 for A and heights of 100 and "*" for B and C, this gives
        // COLS="200,*" outside and ROWS="100,*" inside.
        markup = frameSet("COLS", frameSizeList(a.width, star), 0) + composeFrameLine(a, 4)
                 + frameSet("ROWS", frameSizeList(b.height, c.height), 4) + composeFrameLine(b, 8)
                 + composeFrameLine(c, 8) + innerEnd;
        break;
    case 2:
        markup = frameSet("ROWS", frameSizeList(a.height, star), 0) + composeFrameLine(a, 4)
                 + frameSet("COLS", frameSizeList(b.width, c.width), 4) + composeFrameLine(b, 8)
                 + composeFrameLine(c, 8) + innerEnd;
        break;
    case 3:
        // A stands after the inner set here, so its size comes second: a height of 80 gives
        // ROWS="*,80".
        markup = frameSet("ROWS", frameSizeList(star, a.height), 0)
                 + frameSet("COLS", frameSizeList(b.width, c.width), 4) + composeFrameLine(b, 8)
                 + composeFrameLine(c, 8) + innerEnd + composeFrameLine(a, 4);
        break;
    case 4:
        markup = frameSet("ROWS", frameSizeList(a.height, b.height), 0) + composeFrameLine(a, 2)
                 + composeFrameLine(b, 2);
        break;
    default:
        markup = frameSet("COLS", frameSizeList(a.width, b.width), 0) + composeFrameLine(a, 2)
                 + composeFrameLine(b, 2);
        break;
    }
    // The text ends with a BODY start tag of its own, since insertFramedPage() puts it in place of
    // the one in the new page. What follows that tag in the page stays as it is.
    return markup + QStringLiteral("</FRAMESET>") + kCRLF + kCRLF + QStringLiteral("<BODY>") + kCRLF
           + QStringLiteral("<NOFRAME>") + kCRLF
           + QStringLiteral("Insert here HTML code for browsers that DO NOT support frames.") + kCRLF
           + QStringLiteral("</NOFRAME>");
}

// One named page is enough to go on; the other frames may stay without a source.
bool hasFrameSource(const FramesFields &fields)
{
    for (const FrameRow &row : fields.rows) {
        if (!row.source.isEmpty())
            return true;
    }
    return false;
}

bool insertFramedPage(const QString &markup)
{
    SiteTarget *s = program().siteTarget();
    if (!s)
        return false;
    // The slot is noted before newPage(), because it is compared afterwards with the page on show.
    // If the new page did not come up in that slot, nothing is edited, and the page that is
    // showing keeps its text.
    const int slot = s->firstFreeSlot();
    if (!s->hasRoomForPage()) {
        messageBox(QStringLiteral("This site already holds 128 pages, the most a site can hold, so no framed page was created."),
                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Frame Wizard"));
        return false;
    }
    s->newPage();
    if (s->shownPage() != slot)
        return false;
    // The caret stands on the line after the new page's "<BODY>": step back
    // over the line break and the tag.
    RichTextBox *view = s->codeView();
    // "<BODY>" has 6 characters and the line break 2, so going back 8 lands on the "<". Selecting
    // 6 covers the tag but not the line break, and the insertion then takes the place of the tag.
    view->setSelStart(view->selStart() - 8);
    view->setSelLength(6);
    return insertMarkup(markup);
}

frmFrames::frmFrames(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFrames"));
    setWindowTitle(QStringLiteral("Frame Wizard"));

    auto *layoutFrame = new QGroupBox(QStringLiteral("Frames Layout"), this);
    auto *layoutRow = new QHBoxLayout(layoutFrame);
    for (int i = 0; i < 5; ++i) {
        QToolButton *b = new QToolButton(layoutFrame);
        b->setObjectName(QStringLiteral("SSCommand%1").arg(i + 1));
        b->setIcon(layoutPicture(i + 1));
        b->setIconSize(QSize(44, 44));
        b->setFixedSize(56, 56);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setToolTip(QStringLiteral("Layout %1").arg(i + 1));
        b->setAccessibleName(b->toolTip());
        // clicked reports user clicks and not setChecked(), so the constructor has to call
        // chooseLayout() itself at the end. The buttons count from 0, the layouts from 1.
        connect(b, &QToolButton::clicked, this, [this, i] { chooseLayout(i + 1); });
        layoutRow->addWidget(b);
        SSCommand[size_t(i)] = b;
    }
    layoutRow->addStretch();

    auto *valuesFrame = new QGroupBox(QStringLiteral("Values"), this);
    auto *grid = new QGridLayout(valuesFrame);
    grid->setHorizontalSpacing(6);
    grid->setColumnStretch(1, 1);
    auto heading = [&](const QString &name, const QString &text, int column) {
        auto *l = new QLabel(text, valuesFrame);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(l, 0, column);
        return l;
    };
    heading(QStringLiteral("Label2"), QStringLiteral("HTML Source"), 1);
    heading(QStringLiteral("Label3"), QStringLiteral("Name"), 3);
    heading(QStringLiteral("Label4"), QStringLiteral("No Resize"), 4);
    heading(QStringLiteral("Label5"), QStringLiteral("Scrolling"), 5);
    heading(QStringLiteral("Label6"), QStringLiteral("Width"), 6);
    heading(QStringLiteral("Label7"), QStringLiteral("Height"), 7);
    Label8 = heading(QStringLiteral("Label8"), QString(), 8);
    Label9 = heading(QStringLiteral("Label9"), QString(), 9);
    Label8->setText(QStringLiteral("Margin\r\nWidth"));
    Label9->setText(QStringLiteral("Margin\r\nHeight"));

    const QString letters = QStringLiteral("ABC");
    // Adds one box to column array and grid alike. Grid row 0 holds the headings, so frame row 0
    // goes into grid row 1; its object name still counts from 0, as in "Text1_0".
    auto field = [&](std::array<QLineEdit *, 3> &array, const char *name, int row, int column, int width,
                     const QString &text) {
        auto *e = new QLineEdit(text, valuesFrame);
        e->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(row));
        e->setMinimumWidth(width);
        keepPlaceWhenHidden(e);
        grid->addWidget(e, row + 1, column);
        array[size_t(row)] = e;
    };
    for (int i = 0; i < 3; ++i) {
        auto *letter = new QLabel(letters.mid(i, 1), valuesFrame);
        letter->setObjectName(QStringLiteral("Label1_%1").arg(i));
        // The row letters are headings: bold, in the font of every dialog.
        QFont letterFont = letter->font();
        letterFont.setBold(true);
        letter->setFont(letterFont);
        keepPlaceWhenHidden(letter);
        grid->addWidget(letter, i + 1, 0);
        Label1[size_t(i)] = letter;

        field(Text1, "Text1", i, 1, 130, QString());

        auto *picker = pictureButton(QStringLiteral("SSCommand6_%1").arg(i), QStringLiteral(":/icons/browse.svg"),
                                     QStringLiteral("Insert an HTML Page ..."), valuesFrame);
        picker->setAccessibleName(QStringLiteral("Insert an HTML Page for frame %1").arg(letters.at(i)));
        keepPlaceWhenHidden(picker);
        connect(picker, &QToolButton::clicked, this, [this, i] { pickPage(i); });
        grid->addWidget(picker, i + 1, 2);
        SSCommand6[size_t(i)] = picker;

        field(Text2, "Text2", i, 3, 90, QString());

        auto *noResize = new QCheckBox(valuesFrame);
        noResize->setObjectName(QStringLiteral("Check1_%1").arg(i));
        keepPlaceWhenHidden(noResize);
        grid->addWidget(noResize, i + 1, 4, Qt::AlignCenter);
        Check1[size_t(i)] = noResize;

        auto *scrolling = new QComboBox(valuesFrame);
        scrolling->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        scrolling->setEditable(true);
        // What the user types is written as typed: no completion, and Enter
        // adds nothing to the list.
        scrolling->setInsertPolicy(QComboBox::NoInsert);
        scrolling->setCompleter(nullptr);
        scrolling->addItems({QStringLiteral("auto"), QStringLiteral("yes"), QStringLiteral("no")});
        // Adding the items selects the first one, "auto". Clearing the index leaves the box blank,
        // and then composeFrameLine() writes no SCROLLING.
        scrolling->setCurrentIndex(-1);
        scrolling->setMinimumWidth(80);
        keepPlaceWhenHidden(scrolling);
        grid->addWidget(scrolling, i + 1, 5);
        Combo1[size_t(i)] = scrolling;

        field(Text3, "Text3", i, 6, 50, QStringLiteral("*"));
        field(Text4, "Text4", i, 7, 50, QStringLiteral("*"));
        field(Text5, "Text5", i, 8, 50, QStringLiteral("0"));
        field(Text6, "Text6", i, 9, 50, QStringLiteral("0"));
    }
    // Each cell is named by its column's heading and its frame's letter.
    for (int row = 1; row <= 3; ++row) {
        // The loop starts after the column of row letters. The browse buttons in column 2 have no
        // heading above them and so keep the names given when they were made.
        for (int column = 1; column < grid->columnCount(); ++column) {
            QLayoutItem *head = grid->itemAtPosition(0, column);
            QLayoutItem *cell = grid->itemAtPosition(row, column);
            const auto *label = head ? qobject_cast<QLabel *>(head->widget()) : nullptr;
            // simplified() turns the line break inside a heading into a space, so the margin width
            // box of the first row is named "Margin Width A".
            if (cell && cell->widget() && label && !label->text().isEmpty())
                cell->widget()->setAccessibleName(label->text().simplified() + QLatin1Char(' ') + letters.at(row - 1));
        }
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmFrames::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(layoutFrame);
    main->addWidget(valuesFrame);
    main->addLayout(buttons);

    SSCommand[0]->setChecked(true);
    // This sets frameLayout and hides the boxes that layout 1 does not use. It needs all the rows
    // to exist, so it comes after the loop that creates them.
    chooseLayout(1);
    adjustSize();
}

void frmFrames::chooseLayout(int layout)
{
    frameLayout = layout;
    for (int i = 0; i < 3; ++i) {
        const size_t r = size_t(i);
        // Rows A and B belong to all layouts; C is used by 1 to 3 only. Hidden boxes keep their
        // text, so it is back when the user returns to an earlier layout.
        const bool shown = i < 2 || layout <= 3;
        for (QWidget *w : std::initializer_list<QWidget *> {Label1[r], Text1[r], SSCommand6[r], Text2[r],
                                                              Check1[r], Combo1[r], Text5[r], Text6[r]})
            w->setVisible(shown);
        // Just one of the two size boxes shows in a visible row. In layout 2, A shows its height
        // and B and C show their widths.
        Text3[r]->setVisible(shown && showsWidth(layout, i));
        Text4[r]->setVisible(shown && !showsWidth(layout, i));
    }
}

FramesFields frmFrames::fields() const
{
    FramesFields f;
    f.frameLayout = frameLayout;
    // All three rows are read, hidden boxes included; composeFrameSet() takes the frames and sizes
    // that the layout calls for.
    for (size_t i = 0; i < 3; ++i) {
        FrameRow &row = f.rows[i];
        row.source = Text1[i]->text();
        row.name = Text2[i]->text();
        row.noResize = Check1[i]->isChecked();
        row.scrolling = Combo1[i]->currentText();
        row.width = Text3[i]->text();
        row.height = Text4[i]->text();
        row.marginWidth = Text5[i]->text();
        row.marginHeight = Text6[i]->text();
    }
    return f;
}

void frmFrames::pickPage(int row)
{
    // The common dialog object is shared, so the settings used here are all set afresh, and the
    // previous file name is cleared. Without a site the start folder is empty.
    CommonDialog &cd = commonDialog();
    cd.cancelError = true;
    const SiteTarget *s = program().siteTarget();
    cd.initDir = s ? s->siteFolder() : QString();
    cd.fileName.clear();
    cd.filter = QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm");
    cd.flags = kOpenFlags;
    cd.dialogTitle = QStringLiteral("Insert an HTML Page ...");
    // Cancelling leaves the source box of the row as it was.
    if (!cd.showOpen())
        return;
    WaitCursor wait;
    Text1[size_t(row)]->setText(cd.fileTitle);
}

void frmFrames::cmdOK_Click()
{
    const FramesFields f = fields();
    // With no source in any row OK does nothing, and the dialog stays open.
    if (!hasFrameSource(f))
        return;
    const QString markup = composeFrameSet(f);
    // The markup is complete before the dialog closes. Closing first means that the message about
    // a full site appears without the wizard still up.
    accept();
    insertFramedPage(markup);
}
