/*
 * Drives a tabbed browser of HTML tags that writes the chosen tag or attribute into the active
 * code view. A tab fills tagsList, a selected tag fills attributesList and the two labels, and a
 * double-click or Return inserts. The first nine tabs read runs of syntaxArray, so a list row maps
 * back to an array index; the HTML5 tab looks its elements up by name. insertTag pastes what the
 * labels show and insertPosition remembers where, so that insertAttribute finds the tag again.
 * Both rely on the view's selection: a search selects its hit and insertMarkup replaces it.
 */
#include "reference/frmTags.h"

#include "editor/InsertMarkup.h"
#include "reference/Html5Vocabulary.h"
#include "platform/KeyActions.h"
#include "platform/RichTextBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Box and content are created without a parent; the layouts they are added to hand them to the
// dialog's widget tree, which then owns them.
QGroupBox *framed(const QString &caption, QWidget *content)
{
    auto *box = new QGroupBox(caption);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

QLabel *tagLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    // Tags must show as text, never be taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keeps room for a line of text while the label is empty, so the layout does not jump when a
    // tag is selected.
    label->setMinimumHeight(label->fontMetrics().height() + 4);
    return label;
}

} // namespace

frmTags::frmTags(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTags"));
    setWindowTitle(QStringLiteral("HTML Tags"));

    TabStrip1 = new QTabBar;
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(false);
    // The tabs must follow the order of tagCategories(), because selectedTab() is used to index
    // it; the HTML5 tab comes after them as number kTagCategories + 1, which onHtml5Tab() tests
    // for.
    for (const TagCategory &c : tagCategories())
        TabStrip1->addTab(QString::fromLatin1(c.tab));
    TabStrip1->addTab(QStringLiteral("HTML5"));

    tagsList = new QListWidget;
    tagsList->setObjectName(QStringLiteral("tagsList"));
    tagsList->setAccessibleName(QStringLiteral("Tag"));
    tagsList->setSelectionMode(QAbstractItemView::SingleSelection);
    attributesList = new QListWidget;
    attributesList->setObjectName(QStringLiteral("attributesList"));
    attributesList->setAccessibleName(QStringLiteral("Tag's Attributes"));
    attributesList->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1 = tagLabel("Label1");
    Label2 = tagLabel("Label2");
    lblDescription = tagLabel("lblDescription");
    lblDescription->setWordWrap(true);

    // The two buttons are kept but never shown; the close box closes.
    cmdInsert = new QPushButton(QStringLiteral("Insert"), this);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdInsert->setAutoDefault(false);
    cmdInsert->hide();
    cmdCancel = new QPushButton(QStringLiteral("Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdCancel->hide();

    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(framed(QStringLiteral("Tag:"), tagsList), 0, 0);
    grid->addWidget(framed(QStringLiteral("Tag's Attributes:"), attributesList), 0, 1);
    grid->addWidget(framed(QStringLiteral("Tag Starts With:"), Label1), 1, 0);
    grid->addWidget(framed(QStringLiteral("Tag Ends With:"), Label2), 1, 1);
    grid->addWidget(lblDescription, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->addWidget(TabStrip1);
    outer->addWidget(panel, 1);
    resize(640, 470);

    // A click on the tab already selected fills its list too.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        // The bar reports the click before it changes tabs, so a click on another tab fails this
        // test and is served by currentChanged alone. Without the test the list could be filled
        // twice. The first tab needs this path after load(), which selects it but leaves its list
        // empty.
        if (index == TabStrip1->currentIndex())
            TabStrip1_Click();
    });
    connect(TabStrip1, &QTabBar::currentChanged, this, &frmTags::TabStrip1_Click);
    // A selection made with the mouse or the arrow keys; not the current
    // item the list picks for itself when it takes the focus.
    connect(tagsList, &QListWidget::itemSelectionChanged, this, [this] {
        // An emptied selection is passed over, since tagsList_Click works from the chosen entry.
        if (!tagsList->selectedItems().isEmpty())
            tagsList_Click();
    });
    connect(attributesList, &QListWidget::itemSelectionChanged, this, &frmTags::showHtml5Description);
    connect(tagsList, &QListWidget::itemDoubleClicked, this, &frmTags::tagsList_DblClick);
    connect(attributesList, &QListWidget::itemDoubleClicked, this, &frmTags::attributesList_DblClick);
    // Return on an entry does what a double-click does.
    onKeys(tagsList, {Qt::Key_Return, Qt::Key_Enter}, [this] {
        // The guard is needed here because insertTag pastes the labels without asking whether a
        // tag is selected; insertAttribute makes that check itself.
        if (!selectedTag().isEmpty())
            tagsList_DblClick();
    });
    onKeys(attributesList, {Qt::Key_Return, Qt::Key_Enter}, [this] { attributesList_DblClick(); });
    connect(cmdInsert, &QPushButton::clicked, this, &frmTags::cmdInsert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTags::cmdCancel_Click);

    load();
}

void frmTags::load()
{
    // With signals blocked, going back to the first tab does not run TabStrip1_Click, which would
    // fill the list that has to start empty.
    const QSignalBlocker blockTabs(TabStrip1);
    const QSignalBlocker blockTags(tagsList);
    TabStrip1->setCurrentIndex(0);
    tagsList->clear();
    attributesList->clear();
    Label1->clear();
    Label2->clear();
    lblDescription->clear();
    lblDescription->hide();
    insertPosition = 0;
}

int frmTags::selectedTab() const
{
    // A bar without a current tab reports -1, which becomes 0 here; the callers that index the
    // categories reject it.
    return TabStrip1->currentIndex() + 1;
}

QString frmTags::selectedTag() const
{
    const QList<QListWidgetItem *> items = tagsList->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

QString frmTags::selectedAttribute() const
{
    const QList<QListWidgetItem *> items = attributesList->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void frmTags::init_syntax_array()
{
    fillSyntaxArray(syntaxArray);
}

// Adds the entries from first to last, both included, in array order and without skipping, because
// tagsList_Click takes the row as the offset from first. The signals are blocked so that emptying
// the list does not count as a selection.
void frmTags::tagsLoop(int first, int last)
{
    const QSignalBlocker block(tagsList);
    tagsList->clear();
    for (int i = first; i <= last; ++i)
        tagsList->addItem(syntaxArray[size_t(i)]);
}

void frmTags::tag_start_with()
{
    Label1->setText(QLatin1Char('<') + selectedTag() + QLatin1Char('>'));
}

void frmTags::tag_end_with()
{
    Label2->setText(QStringLiteral("</") + selectedTag() + QLatin1Char('>'));
}

// Empties the labels too, so it has to run before they are set. A tag without an end label then
// leaves Label2 empty, and insertTag adds no end tag for it.
void frmTags::clearAttributes()
{
    attributesList->clear();
    Label1->clear();
    Label2->clear();
}

void frmTags::attributesLoop(int first, int last)
{
    clearAttributes();
    for (int i = first; i <= last; ++i)
        attributesList->addItem(syntaxArray[size_t(i)]);
}

void frmTags::TabStrip1_Click()
{
    const int tab = selectedTab();
    lblDescription->clear();
    // Descriptions exist just for HTML5 entries, so the label takes no room on the other tabs.
    lblDescription->setVisible(onHtml5Tab());
    if (onHtml5Tab()) {
        const QSignalBlocker block(tagsList);
        tagsList->clear();
        for (const Html5Element &e : html5Elements())
            tagsList->addItem(e.name);
        attributesList->clear();
        // Leaves before the category lookup: this tab has no entry in tagCategories().
        return;
    }
    if (tab < 1 || tab > kTagCategories)
        return;
    // The array has to be filled before tagsLoop copies entries out of it.
    init_syntax_array();
    const TagCategory &category = tagCategories()[size_t(tab - 1)];
    tagsLoop(category.first, category.last);
    attributesList->clear();
}

void frmTags::tagsList_Click()
{
    if (onHtml5Tab()) {
        html5TagClicked();
        return;
    }
    const int tab = selectedTab();
    const int row = tagsList->currentRow();
    if (tab < 1 || tab > kTagCategories || row < 0)
        return;
    // The row is the offset into the category's run: in a run starting at index 40, row 3 would be
    // entry 43.
    const TagInfo info = tagInfo(tagCategories()[size_t(tab - 1)].first + row);
    if (info.hasAttributes())
        attributesLoop(info.attrFirst, info.attrLast);
    else
        clearAttributes();
    // Set after the branches above, as both of them clear the labels.
    tag_start_with();
    if (info.endLabel)
        tag_end_with();
}

// Own attributes first, then under a heading the global ones; each item
// keeps its name and description apart from the text shown.
void frmTags::html5TagClicked()
{
    // Looked up by name, not by row; a name that is not found, such as the empty one when nothing
    // is selected, leaves lists and labels as they are.
    const Html5Element *e = html5Element(selectedTag());
    if (!e)
        return;
    clearAttributes();
    const QSignalBlocker block(attributesList);
    auto add = [this](const Html5Attribute &a) {
        // Constructing the item with the list as its parent appends it and gives the list
        // ownership.
        auto *item = new QListWidgetItem(a.name, attributesList);
        item->setData(Qt::UserRole, a.name);
        item->setData(Qt::UserRole + 1, a.description);
    };
    for (const Html5Attribute &a : e->attributes)
        add(a);
    auto *heading = new QListWidgetItem(QStringLiteral("Global attributes:"), attributesList);
    // Without flags the heading cannot be selected, so it can never reach insertAttribute as if it
    // were an attribute.
    heading->setFlags(Qt::NoItemFlags);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    for (const Html5Attribute &a : html5GlobalAttributes())
        add(a);
    Label1->setText(QLatin1Char('<') + e->name + QLatin1Char('>'));
    // A void element has no end tag; Label2 stays empty from clearAttributes().
    if (!e->voidElement)
        Label2->setText(QStringLiteral("</") + e->name + QLatin1Char('>'));
    lblDescription->setText(e->name + QStringLiteral(": ") + e->description);
}

void frmTags::showHtml5Description()
{
    if (!onHtml5Tab())
        return;
    const QList<QListWidgetItem *> items = attributesList->selectedItems();
    // When the selection goes away, the text already shown stays.
    if (items.isEmpty())
        return;
    lblDescription->setText(items.first()->data(Qt::UserRole).toString() + QStringLiteral(": ")
                            + items.first()->data(Qt::UserRole + 1).toString());
}

// Notes the caret before insertTag moves it. On the "Skeleton" tab this is the one place that sets
// the position from which attributes are later searched.
void frmTags::tagsList_DblClick()
{
    if (RichTextBox *view = activeCodeView())
        insertPosition = view->selStart();
    insertTag();
}

void frmTags::attributesList_DblClick()
{
    insertAttribute();
}

void frmTags::insertTag()
{
    RichTextBox *view = activeCodeView();
    if (!view)
        return;
    if (onSkeletonTab()) {
        // The tag is located in the page, not inserted.
        const QString entry = selectedTag();
        // Searches from the top of the page, so the first occurrence counts. If a four-letter
        // entry is found at 120 and nothing closes it, the caret goes to 124.
        const int at = view->find(entry, 0);
        if (at < 0)
            return;
        if (view->find(QStringLiteral(">"), at) < 0) {
            // No ">" closes it: the caret goes after the name and the text stays.
            view->setSelStart(at + view->selLength());
            return;
        }
        // NOTE: the ">" is replaced by itself so that the jump is an undo step
        // and the caret lands right after it.
        insertMarkup(QStringLiteral(">"));
        return;
    }
    const QString markup = Label1->text() + Label2->text();
    // Taken before the insertion moves the caret. With the caret at 50, TABLE in angle brackets
    // fills 50 to 56, and a later search from 50 finds its closing bracket at 56.
    insertPosition = view->selStart();
    insertMarkup(markup);
}

void frmTags::insertAttribute()
{
    RichTextBox *view = activeCodeView();
    const QString attribute = selectedAttribute();
    if (!view || attribute.isEmpty())
        return;
    if (onSkeletonTab()) {
        const QString entry = selectedTag();
        if (entry.isEmpty() || view->find(entry, 0) < 0)
            return;
        // The tag name is selected now; an attribute found anywhere after
        // insertPosition counts as present.
        if (view->find(attribute, insertPosition) >= 0)
            return;
        // Replaces the selected tag name by itself plus the attribute. This relies on the failed
        // attribute search having left the name selected, so the two searches must keep their
        // order.
        insertMarkup(entry + QLatin1Char(' ') + attribute);
        return;
    }
    // An HTML5 attribute goes in with an empty quoted value to fill in.
    const QString written = onHtml5Tab() ? attribute + QStringLiteral("=\"\"") : attribute;
    // The equals sign keeps a short name from matching inside a longer one: "id" occurs in
    // "width", "id=" does not.
    const bool present = view->find(onHtml5Tab() ? attribute + QLatin1Char('=') : attribute, insertPosition) >= 0;
    // Must follow the presence test, whose hit would move the selection. The closing bracket found
    // here is what the insertion replaces.
    view->find(QStringLiteral(">"), insertPosition);
    if (present)
        return;
    // Puts the bracket back behind the attribute, so the next one lands after it: adding BORDER to
    // a tag closed at 56 moves the bracket to 63, where the next search from insertPosition finds
    // it.
    insertMarkup(QLatin1Char(' ') + written + QLatin1Char('>'));
}

void frmTags::cmdInsert_Click()
{
    // The list allows a single selection, so this inserts at most once; insertAttribute reads the
    // selected entry itself.
    for (int i = 0; i < attributesList->count(); ++i)
        if (attributesList->item(i)->isSelected())
            insertAttribute();
}

void frmTags::cmdCancel_Click()
{
    close();
}

void frmTags::keyPressEvent(QKeyEvent *e)
{
    // The cancel key never edits the page: it closes the dialog as the
    // close box does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Other keys, and Escape with a modifier, keep QDialog's handling.
    QDialog::keyPressEvent(e);
}
