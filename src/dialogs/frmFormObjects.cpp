/*
 * Builds the markup of one form field in a dialog whose visible boxes depend on the chosen type.
 * An entry of kTypes ties a radio button to a keyword and to the set of fields it shows;
 * chooseType() applies that entry and stores the keyword in formObjectType. On Insert, fields()
 * copies the widgets into a FormFieldFields, and composeFormField() turns that into Classic or
 * Modern text, using the keyword to pick the attributes. The text then goes to the sink, which
 * ends the dialog, or into the page, which leaves it open for the next field.
 */
#include "dialogs/frmFormObjects.h"

#include "dialogs/ModernMarkup.h"

#include "dialogs/DialogSupport.h"
#include "dialogs/ObjectReference.h"
#include "dialogs/frmForm.h"
#include "platform/CommonDialog.h"
#include "platform/Grid.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The fields each type shows besides Name.
enum FieldShown : unsigned {
    // The values are single bits, so the fields of a type combine with | into one number that
    // chooseType() tests with &. The Text type, for one, has 1 + 2 + 4 = 7.
    ShowValue = 1u << 0,
    ShowSize = 1u << 1,
    ShowMaxLength = 1u << 2,
    ShowAlign = 1u << 3,
    ShowSource = 1u << 4,
    ShowRows = 1u << 5,
    ShowCols = 1u << 6,
    ShowText = 1u << 7,
    ShowChecked = 1u << 8,
    ShowMultiple = 1u << 9,
    ShowItems = 1u << 10,
};

// The keyword does two jobs: the composing functions compare against it in upper case, and for
// INPUT types it is also written as TYPE. TEXTAREA and SELECT are elements of their own and get
// separate branches. A keyword changed here must change in those comparisons too.
struct FormObjectType
{
    const char *caption;
    const char *keyword;
    unsigned shown;
};

// The position in this table is the index of the button in Option1 and the argument of
// chooseType(). The shown bits rule what is visible, not what is written: the composing functions
// have their own lists of types, so giving a type another field means changing both places.
constexpr std::array<FormObjectType, frmFormObjects::kTypeCount> kTypes {{
    {"Text", "TEXT", ShowValue | ShowSize | ShowMaxLength},
    {"Text Area", "TEXTAREA", ShowRows | ShowCols | ShowText},
    {"Password", "PASSWORD", ShowValue | ShowSize | ShowMaxLength},
    {"Submit", "SUBMIT", ShowValue},
    {"Reset", "RESET", 0},
    {"Radio", "RADIO", ShowValue | ShowChecked},
    {"Check box", "CHECKBOX", ShowValue | ShowChecked},
    {"Hidden", "HIDDEN", ShowValue | ShowSize | ShowMaxLength},
    {"Image", "IMAGE", ShowAlign | ShowSource},
    {"List", "SELECT", ShowSize | ShowMultiple | ShowItems},
    {"File", "FILE", ShowSize | ShowMaxLength},
}};

// The comparison is exact and case matters, so callers pass the upper-case keyword and not a
// lowered copy.
bool isOneOf(const QString &type, std::initializer_list<const char *> keywords)
{
    for (const char *k : keywords)
        if (type == QLatin1String(k))
            return true;
    return false;
}

QString composeInput(const FormFieldFields &f)
{
    QString s = QStringLiteral("<INPUT TYPE=\"") + f.type + QLatin1Char('"');
    // NOTE: a reset button is written bare, although its Name box is shown.
    if (f.type == QLatin1String("RESET"))
        return s + QLatin1Char('>');
    s += optionalAttribute("NAME", f.name);
    if (isOneOf(f.type, {"TEXT", "PASSWORD", "HIDDEN", "SUBMIT", "RADIO", "CHECKBOX"}))
        s += optionalAttribute("VALUE", f.value);
    if (f.type == QLatin1String("IMAGE"))
        s += optionalAttribute("ALIGN", f.align) + optionalAttribute("SRC", f.source);
    // FILE gets a size and a length here but no VALUE above; the Modern counterpart keeps these
    // two attributes to TEXT and PASSWORD.
    if (isOneOf(f.type, {"TEXT", "PASSWORD", "HIDDEN", "FILE"}))
        s += optionalAttribute("SIZE", f.size) + optionalAttribute("MAXLENGTH", f.maxLength);
    if (isOneOf(f.type, {"RADIO", "CHECKBOX"}) && f.checked)
        s += QStringLiteral(" CHECKED");
    return s + QLatin1Char('>');
}

} // namespace

namespace {

QString composeModernInput(const FormFieldFields &f)
{
    // Two spellings are in use below: the lowered type for the output and the single comparisons,
    // and f.type, still in upper case, for isOneOf().
    const QString type = f.type.toLower();
    QString s = QStringLiteral("<input") + htmlAttributeAlways("type", type);
    if (type == QLatin1String("reset"))
        return s + QLatin1Char('>');
    s += htmlAttribute("name", f.name);
    if (isOneOf(f.type, {"TEXT", "PASSWORD", "HIDDEN", "SUBMIT", "RADIO", "CHECKBOX"}))
        s += htmlAttribute("value", f.value);
    if (type == QLatin1String("image")) {
        s += htmlAttributeAlways("src", f.source);
        // An image button needs a text for those who cannot see it.
        s += htmlAttributeAlways("alt", f.name.isEmpty() ? QStringLiteral("Submit") : f.name);
        // The ALIGN values split in two: left and right become a float, the others a
        // vertical-align. Three names are respelled for CSS, so "ABSMIDDLE" gives
        // "vertical-align:middle" and "TEXTTOP" gives "text-top". Anything else, typed text
        // included, passes through in lower case, and an empty value writes no style.
        const QString align = f.align.toLower();
        if (align == QLatin1String("left") || align == QLatin1String("right"))
            s += styleAttribute({QStringLiteral("float:") + align});
        else if (!align.isEmpty())
            s += styleAttribute({QStringLiteral("vertical-align:")
                                 + (align == QLatin1String("texttop")     ? QStringLiteral("text-top")
                                    : align == QLatin1String("absmiddle") ? QStringLiteral("middle")
                                    : align == QLatin1String("absbottom") ? QStringLiteral("bottom")
                                                                          : align)});
    }
    // HTML5 allows a size and a length only on text and password boxes.
    if (isOneOf(f.type, {"TEXT", "PASSWORD"}))
        s += htmlAttribute("size", f.size) + htmlAttribute("maxlength", f.maxLength);
    if (isOneOf(f.type, {"RADIO", "CHECKBOX"}) && f.checked)
        s += QStringLiteral(" checked");
    return s + QLatin1Char('>');
}

QString composeModernFormField(const FormFieldFields &f)
{
    if (f.type == QLatin1String("TEXTAREA"))
        return QStringLiteral("<textarea") + htmlAttribute("name", f.name) + htmlAttribute("rows", f.rows)
               + htmlAttribute("cols", f.cols) + QLatin1Char('>') + f.text + QStringLiteral("</textarea>") + kCrLf;
    if (f.type == QLatin1String("SELECT")) {
        QString s = QStringLiteral("<select") + htmlAttribute("name", f.name) + htmlAttribute("size", f.size)
                    + (f.multiple ? QStringLiteral(" multiple") : QString()) + QLatin1Char('>') + kCrLf;
        // With no entries the loop adds nothing, and the list is just its start and end tags on
        // two lines.
        for (const auto &[value, description] : f.entries)
            s += QStringLiteral("<option") + htmlAttributeAlways("value", value) + QStringLiteral("> ") + description
                 + QStringLiteral(" </option>") + kCrLf;
        return s + QStringLiteral("</select>") + kCrLf;
    }
    // All three branches end with their own line break, so composeFormField() can return the
    // Modern text as it is.
    return composeModernInput(f) + kCrLf;
}

} // namespace

QString composeFormField(const FormFieldFields &f)
{
    if (f.style == MarkupStyle::Modern)
        return composeModernFormField(f);
    if (f.type == QLatin1String("TEXTAREA")) {
        QString text = f.text;
        text.replace(kCrLf, QStringLiteral("<BR>"));
        return QStringLiteral("<TEXTAREA") + optionalAttribute("NAME", f.name) + optionalAttribute("ROWS", f.rows)
               + optionalAttribute("COLS", f.cols) + QLatin1Char('>') + text + QStringLiteral("</TEXTAREA>") + kCrLf;
    }
    if (f.type == QLatin1String("SELECT")) {
        // The Size box changes its meaning here: in HTML the SIZE of a SELECT is the number of
        // rows shown, not a width in characters.
        QString s = QStringLiteral("<SELECT") + optionalAttribute("NAME", f.name) + optionalAttribute("SIZE", f.size)
                    + (f.multiple ? QStringLiteral(" MULTIPLE") : QString()) + QLatin1Char('>') + kCrLf;
        // The entry "1", "One" becomes <OPTION VALUE="1"> One </OPTION>. VALUE is written even
        // when the value is empty.
        for (const auto &[value, description] : f.entries)
            s += QStringLiteral("<OPTION VALUE=\"") + value + QStringLiteral("\"> ") + description
                 + QStringLiteral(" </OPTION>") + kCrLf;
        return s + QStringLiteral("</SELECT>") + kCrLf;
    }
    return composeInput(f) + kCrLf;
}

frmFormObjects::frmFormObjects(MarkupSink sink, QWidget *parent)
    : QDialog(parent)
    , m_sink(std::move(sink))
{
    setObjectName(QStringLiteral("frmFormObjects"));
    setWindowTitle(QStringLiteral("Form Objects"));
    buildControls();
    // Checking the first button runs chooseType(0) through its toggled signal, which sets
    // formObjectType and hides the rows that Text does not use. That call reaches nearly all the
    // widgets, so buildControls() has to be finished first.
    Option1[0]->setChecked(true);
    resize(QSize(twips(7440), twips(4575)).expandedTo(minimumSizeHint()));
}

void frmFormObjects::run(MarkupSink sink)
{
    frmFormObjects dlg(std::move(sink), dialogParent());
    showDialog(&dlg, true);
}

QWidget *frmFormObjects::fieldRow(const QString &label, QWidget *field, bool labelOnTop)
{
    // The row starts out under the field's present parent, which therefore has to be read before
    // setParent() below moves the field into the row. Hiding the row later hides caption and field
    // together.
    auto *row = new QWidget(field->parentWidget());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *caption = fieldLabel(label, field, row);
    caption->setMinimumWidth(100);
    // labelOnTop keeps the caption level with the first line of a tall field such as the text
    // area.
    layout->addWidget(caption, 0, labelOnTop ? Qt::AlignTop : Qt::Alignment());
    field->setParent(row);
    layout->addWidget(field, 1);
    return row;
}

void frmFormObjects::buildControls()
{
    auto *grpType = new QGroupBox(QStringLiteral("Input type"), this);
    auto *typeLayout = new QVBoxLayout(grpType);
    for (int i = 0; i < kTypeCount; ++i) {
        auto *option = new QRadioButton(QLatin1String(kTypes[size_t(i)].caption), grpType);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[size_t(i)] = option;
        typeLayout->addWidget(option);
        // toggled fires for the button going off as well, and only the one going on picks the
        // type. No button may be checked inside this loop, because chooseType() uses widgets that
        // are created further down.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseType(i);
        });
    }
    typeLayout->addStretch(1);

    auto *grpValues = new QGroupBox(QStringLiteral("Values"), this);
    auto *values = new QVBoxLayout(grpValues);
    auto box = [grpValues](const char *name) { return namedLineEdit(QLatin1String(name), grpValues); };
    Text1 = box("Text1");
    Text2 = box("Text2");
    Text3 = box("Text3");
    Text4 = box("Text4");
    Text5 = box("Text5");
    Text6 = box("Text6");
    Text7 = box("Text7");
    Text8 = box("Text8");
    Combo1 = new QComboBox(grpValues);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Typed text is written as typed: no completion, no new list entries.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->addItems({QStringLiteral("TOP"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
                      QStringLiteral("TEXTTOP"), QStringLiteral("MIDDLE"), QStringLiteral("ABSMIDDLE"),
                      QStringLiteral("BASELINE"), QStringLiteral("BOTTOM"), QStringLiteral("ABSBOTTOM")});
    // Filling an empty combo box makes its first entry current. Resetting the index leaves the box
    // blank, so no alignment is written until the user picks or types one.
    Combo1->setCurrentIndex(-1);
    SSCommand1 = pictureButton(QStringLiteral("SSCommand1"), QStringLiteral(":/icons/browse.svg"),
                               QStringLiteral("Source"), grpValues);
    // The source box and its browse button share one holder, so fieldRow() can treat them as a
    // single field and one setVisible() call covers both.
    auto *source = new QWidget(grpValues);
    auto *sourceLayout = new QHBoxLayout(source);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    Text5->setParent(source);
    SSCommand1->setParent(source);
    sourceLayout->addWidget(Text5, 1);
    sourceLayout->addWidget(SSCommand1);
    Text9 = new RichTextBox(grpValues);
    Text9->setObjectName(QStringLiteral("Text9"));
    Check1 = new QCheckBox(QStringLiteral("Checked"), grpValues);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Multiple"), grpValues);
    Check2->setObjectName(QStringLiteral("Check2"));
    Grid1 = new Grid(grpValues);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setRows(1);
    Grid1->setCols(2);
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Value"), QStringLiteral("Description")});
    Grid1->horizontalHeader()->show();
    Grid1->setCurrentCell(0, 0);
    m_filler = new QWidget(grpValues);
    m_filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    // The Name row is not kept in a member because chooseType() leaves it visible for all types.
    values->addWidget(fieldRow(QStringLiteral("Name (returned)"), Text1));
    values->addWidget(m_valueRow = fieldRow(QStringLiteral("Value (caption)"), Text2));
    values->addWidget(m_sizeRow = fieldRow(QStringLiteral("Size"), Text3));
    values->addWidget(m_maxLengthRow = fieldRow(QStringLiteral("Max. length"), Text4));
    values->addWidget(m_alignRow = fieldRow(QStringLiteral("Alignment"), Combo1));
    values->addWidget(m_sourceRow = fieldRow(QStringLiteral("Source"), source));
    values->addWidget(m_rowsRow = fieldRow(QStringLiteral("Rows"), Text6));
    values->addWidget(m_colsRow = fieldRow(QStringLiteral("Cols."), Text7));
    values->addWidget(Check1);
    values->addWidget(Check2);
    values->addWidget(m_itemsRow = fieldRow(QStringLiteral("No. of items"), Text8));
    values->addWidget(Grid1, 1);
    values->addWidget(m_textRow = fieldRow(QStringLiteral("Text"), Text9, true), 1);
    values->addWidget(m_filler, 1);

    Command1 = new QPushButton(QStringLiteral("Create New Form"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdInsert = new QPushButton(QStringLiteral("Insert"), this);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // NOTE: no default button: Enter in a box inserts nothing.
    for (QPushButton *b : {Command1, cmdInsert, cmdClose})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    buttons->addWidget(cmdInsert);
    buttons->addWidget(cmdClose);

    auto *layout = new QGridLayout(this);
    layout->addWidget(grpType, 0, 0);
    layout->addWidget(grpValues, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    Text8->installEventFilter(this);
    Grid1->installEventFilter(this);
    connect(Grid1, &Grid::keyPress, Grid1, &Grid::typeIntoCurrentCell);
    connect(SSCommand1, &QToolButton::clicked, this, &frmFormObjects::SSCommand1_Click);
    // Run without a sink, the form dialog puts its FORM element into the page, and this dialog
    // stays open for the fields that go inside it.
    connect(Command1, &QPushButton::clicked, this, [] { frmForm::run(); });
    connect(cmdInsert, &QPushButton::clicked, this, &frmFormObjects::cmdInsert_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Both events are only observed: the base class result is returned, so the box and the grid still
// handle them as usual.
bool frmFormObjects::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text8 && event->type() == QEvent::FocusOut)
        applyItemCount();
    else if (watched == Grid1 && event->type() == QEvent::Resize) {
        // Both columns get half the width less a small allowance, so together they stay narrower
        // than the grid at any size.
        const int half = Grid1->width() / 2 - twips(45);
        Grid1->setColWidth(0, half);
        Grid1->setColWidth(1, half);
    }
    return QDialog::eventFilter(watched, event);
}

void frmFormObjects::chooseType(int index)
{
    // A change of type empties the hidden boxes too, so text entered for one type cannot turn up
    // in the markup of another. Combo1, Check1 and Check2 keep their state, but composeFormField()
    // reads each of them just for the types that show it.
    for (QLineEdit *b : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8})
        b->clear();
    Text9->setText(QString());
    const FormObjectType &type = kTypes[size_t(index)];
    formObjectType = QLatin1String(type.keyword);
    const unsigned shown = type.shown;
    m_valueRow->setVisible(shown & ShowValue);
    m_sizeRow->setVisible(shown & ShowSize);
    m_maxLengthRow->setVisible(shown & ShowMaxLength);
    m_alignRow->setVisible(shown & ShowAlign);
    m_sourceRow->setVisible(shown & ShowSource);
    m_rowsRow->setVisible(shown & ShowRows);
    m_colsRow->setVisible(shown & ShowCols);
    m_textRow->setVisible(shown & ShowText);
    Check1->setVisible(shown & ShowChecked);
    Check2->setVisible(shown & ShowMultiple);
    m_itemsRow->setVisible(shown & ShowItems);
    Grid1->setVisible(shown & ShowItems);
    // The text area and the grid take up the spare height when shown. For the other types the
    // filler does so and keeps the rows together at the top.
    m_filler->setVisible(!(shown & (ShowText | ShowItems)));
    if (shown & ShowItems) {
        // The list starts again with one disabled row, as its count box has just been cleared.
        // applyItemCount() enables the grid once there is a count above zero.
        Grid1->setRows(1);
        Grid1->setEnabled(false);
    }
}

void frmFormObjects::applyItemCount()
{
    int n = wholeNumber(Text8->text());
    // A count of zero or less leaves the grid as it was.
    if (n <= 0)
        return;
    // The capped number is written back so that box and grid agree: 5000 turns into 1000 in both.
    if (n > kMaxItems) {
        n = kMaxItems;
        Text8->setText(QString::number(n));
    }
    Grid1->setEnabled(true);
    Grid1->setRows(n);
}

void frmFormObjects::SSCommand1_Click()
{
    if (!showOpenFile(QStringLiteral("Insert an Image File ..."), imageFileFilter()))
        return;
    // The choice is read back from the shared common dialog object, so this has to happen before
    // another file dialog is shown.
    const CommonDialog &cd = commonDialog();
    WaitCursor wait;
    Text5->setText(objectReference(cd.fileName, cd.fileTitle));
}

FormFieldFields frmFormObjects::fields() const
{
    // All the widgets are copied whatever the type is; leaving out what does not apply is up to
    // composeFormField().
    FormFieldFields f;
    f.style = currentMarkupStyle();
    f.type = formObjectType;
    f.name = Text1->text();
    f.value = Text2->text();
    f.size = Text3->text();
    f.maxLength = Text4->text();
    f.align = Combo1->currentText();
    f.source = Text5->text();
    f.rows = Text6->text();
    f.cols = Text7->text();
    f.text = Text9->text();
    f.checked = Check1->isChecked();
    f.multiple = Check2->isChecked();
    // This is the same cap as in applyItemCount(), which must have run before so that the grid has
    // a row for each index read here. A count of zero or less gives no entries.
    const int items = std::min(wholeNumber(Text8->text()), int(kMaxItems));
    for (int i = 0; i < items; ++i)
        f.entries.append({Grid1->textMatrix(i, 0), Grid1->textMatrix(i, 1)});
    return f;
}

void frmFormObjects::cmdInsert_Click()
{
    // The entries follow the box even when it never lost the focus.
    if (formObjectType == QLatin1String("SELECT"))
        applyItemCount();
    const QString field = composeFormField(fields());
    // A sink takes a single field, so the dialog closes after handing it over. Without one it
    // stays open, and Insert can be pressed again.
    if (m_sink) {
        m_sink(field);
        accept();
        return;
    }
    insertMarkup(field);
}
