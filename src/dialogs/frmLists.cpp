/*
 * Turns lines of text into an HTML list, numbered, bulleted or with a picture before each item,
 * and inserts it into the page. The dialog gathers a ListFields value, composeList() cuts its
 * contents into items and itemLine() writes each one. Line breaks are LF inside the text box but
 * CR LF in ListFields, so they are converted on the way in and again on OK. The chosen picture is
 * kept in the shared Program object, not in the dialog, and is read back from there on OK.
 */
#include "dialogs/frmLists.h"

#include "dialogs/ModernMarkup.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/ObjectReference.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Windows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The position in this array is also the index of the option button and its caption, and
// Option1_MouseUp() relies on 2 being the image list.
const std::array<QString, 3> kTypes = {QStringLiteral("ordered"), QStringLiteral("unordered"),
                                       QStringLiteral("image")};

// An option button that reports a left-button release over itself, after it
// has handled the click.
class OptionButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;
    std::function<void()> onMouseUp;

protected:
    // Reports a click on a button that is already checked as well, where toggled stays silent.
    // That is how clicking Image again opens the picker for another picture. A release outside the
    // button, or of another mouse button, reports nothing.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const bool over = e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        QRadioButton::mouseReleaseEvent(e);
        if (over && onMouseUp)
            onMouseUp();
    }
};

// Types other than "ordered" and "unordered" are written as image items in both styles.
QString itemLine(const ListFields &f, const QString &item)
{
    if (f.style == MarkupStyle::Modern) {
        if (f.listType == QLatin1String("ordered") || f.listType == QLatin1String("unordered"))
            return QStringLiteral("  <li>") + item + QStringLiteral("</li>") + kCrLf;
        // With copyToPrivate the page refers to the copy by a relative name, so title "dot.gif"
        // gives "Private/dot.gif"; otherwise it refers to the picture's own path.
        const QString src = f.copyToPrivate ? QStringLiteral("Private/") + f.bulletImageTitle
                                            : fileUrlText(f.bulletImagePath);
        return QStringLiteral("  <li><img") + htmlAttributeAlways("src", src) + QStringLiteral(" alt=\"\">") + item
               + QStringLiteral("</li>") + kCrLf;
    }
    if (f.listType == QLatin1String("ordered") || f.listType == QLatin1String("unordered"))
        return QStringLiteral("  <LI>") + item + QStringLiteral("</LI>") + kCrLf;
    const QString src = f.copyToPrivate ? QStringLiteral("Private/") + f.bulletImageTitle
                                        : fileUrlText(f.bulletImagePath);
    // A Classic image item is no LI element, which would bring its own bullet, but a picture and
    // text ended by BR.
    return QStringLiteral("  <IMG SRC=\"") + src + QStringLiteral("\">") + item + QStringLiteral("<BR>") + kCrLf;
}

} // namespace

// Reads the contents character by character and closes an item at each CR. "a", CR LF, "b" gives
// two items; a trailing CR LF adds no third one, while an empty line in the middle becomes an
// empty item. Empty contents would give one empty item, which cmdOK_Click() prevents by returning
// early.
QString composeList(const ListFields &f)
{
    const bool ordered = f.listType == QLatin1String("ordered");
    const bool modern = f.style == MarkupStyle::Modern;
    QString out;
    if (modern)
        out = (ordered ? QStringLiteral("<ol>")
               : f.listType == QLatin1String("unordered") ? QStringLiteral("<ul>")
                                                          : QStringLiteral("<ul style=\"list-style:none\">"))
              + kCrLf;
    else
        out = (ordered ? QStringLiteral("<OL>") : QStringLiteral("<UL>")) + kCrLf;
    QString item;
    bool endedWithBreak = false;
    for (int i = 0; i < f.contents.size(); ++i) {
        const QChar c = f.contents.at(i);
        if (c == QLatin1Char('\r')) {
            out += itemLine(f, item);
            item.clear();
            // Skips the next character without looking at it, so the contents must use CR LF
            // pairs.
            ++i;   // the LF of the line break
            endedWithBreak = true;
        } else {
            item += c;
            endedWithBreak = false;
        }
    }
    // Writes the last line when no break follows it. The flag is needed because an empty item
    // alone does not tell whether a break came last.
    if (!endedWithBreak)
        out += itemLine(f, item);
    // Image lists were opened as UL in both styles, so every type but "ordered" closes that way.
    if (modern)
        out += (ordered ? QStringLiteral("</ol>") : QStringLiteral("</ul>")) + kCrLf;
    else
        out += (ordered ? QStringLiteral("</OL>") : QStringLiteral("</UL>")) + kCrLf;
    return out;
}

// The line break is part of the closing piece, so whatever follows starts on a new line.
void insertListItem(MarkupStyle style)
{
    if (style == MarkupStyle::Modern)
        insertWrapped(QStringLiteral("  <li>"), QStringLiteral("</li>") + kCrLf);
    else
        insertWrapped(QStringLiteral("  <LI>"), QStringLiteral("</LI>") + kCrLf);
}

// Text and type are loaded before the toggled handlers are connected. A type that is not in kTypes
// leaves all three options unchecked.
frmLists::frmLists(const QString &type, QWidget *parent)
    : QDialog(parent)
    , listType(type)
{
    setObjectName(QStringLiteral("frmLists"));
    setWindowTitle(QStringLiteral("Lists"));

    auto *contents = new QGroupBox(QStringLiteral("List contents"), this);
    auto *contentsLayout = new QVBoxLayout(contents);
    Text1 = new QPlainTextEdit(contents);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab into an item.
    Text1->setTabChangesFocus(true);
    contentsLayout->addWidget(Text1);

    auto *types = new QGroupBox(QStringLiteral("List type"), this);
    auto *typesLayout = new QVBoxLayout(types);
    const std::array<QString, 3> captions = {QStringLiteral("Ordered"), QStringLiteral("Unordered"),
                                             QStringLiteral("Image")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new OptionButton(captions[size_t(i)], types);
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        b->onMouseUp = [this, i] { Option1_MouseUp(i); };
        Option1[size_t(i)] = b;
        typesLayout->addWidget(b);
    }
    typesLayout->addStretch();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With auto-default off on both buttons, Enter on an option button does not close the dialog.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto *side = new QVBoxLayout;
    side->addWidget(types);
    side->addStretch();
    side->addWidget(cmdOK);
    side->addWidget(cmdCancel);
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(contents, 1);
    outer->addLayout(side);

    connect(cmdOK, &QPushButton::clicked, this, &frmLists::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Load.
    Text1->setPlainText(trimmedSelection().replace(kCrLf, QStringLiteral("\n")));
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (listType == kTypes[i])
            Option1[i]->setChecked(true);
    // Connected after the initial selection, which must not count as a choice.
    // NOTE: a choice made with the keyboard also sets the list type, so the
    // list written is always the one shown; only the mouse opens the picker.
    for (size_t i = 0; i < kTypes.size(); ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // The button that loses the choice signals too and must not write its own type.
            if (on)
                listType = kTypes[i];
        });

    Text1->setFocus();
    layout()->activate();
    resize(std::max(twips(5925), minimumSizeHint().width()),
           std::max(twips(3360), minimumSizeHint().height()));
}

void frmLists::run(const QString &listType)
{
    auto *dlg = new frmLists(listType, dialogParent());
    showDialog(dlg, true);
    delete dlg;
}

// Cancelling the picker keeps the image type and the picture chosen earlier, as both Program
// fields are written only after a file was picked.
void frmLists::Option1_MouseUp(int index)
{
    listType = kTypes[size_t(index)];
    if (index != 2)
        return;
    if (!showOpenFile(QStringLiteral("Select an Image File ..."), imageFileFilter()))
        return;
    const CommonDialog &cd = commonDialog();
    WaitCursor wait;
    Program &p = program();
    p.bulletImagePath = cd.fileName;
    p.bulletImageTitle = cd.fileTitle;
}

void frmLists::cmdOK_Click()
{
    // NOTE: toPlainText() turns no-break spaces into plain ones; the blocks'
    // own text keeps every character of the selection.
    QString contents;
    // Puts CR LF between blocks and none after the last, as composeList() expects. Blocks "a" and
    // "" give "a" and one CR LF, which makes a single item.
    for (QTextBlock b = Text1->document()->begin(); b.isValid(); b = b.next()) {
        if (b != Text1->document()->begin())
            contents += kCrLf;
        contents += b.text();
    }
    if (contents.isEmpty())
        return;
    const Program &p = program();
    QString bulletTitle = p.bulletImageTitle;
    // The copy is made on OK rather than when picking, so a cancelled dialog copies nothing. The
    // title that objectCopy() returns goes into the markup, while the one in Program stays as
    // picked.
    if (listType == QLatin1String("image") && p.copyToPrivate)
        bulletTitle = objectCopy(p.bulletImagePath, p.bulletImageTitle);
    // The braces fill ListFields by position, so a new field there must be matched here.
    insertMarkup(composeList({listType, contents, p.copyToPrivate, p.bulletImagePath, bulletTitle, currentMarkupStyle()}));
    accept();
}
