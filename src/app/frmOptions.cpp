/*
 * Builds the options dialog and moves its values between the stored settings, the Program object
 * and the controls. The constructor creates the controls and connects their signals, copies
 * Program, then has load() read the store and fill the controls. Choices stay in the controls
 * until OK, which writes them to the store, reads the store back into Program and passes the
 * result on to the open windows. Cancelling puts the copy of Program back, so the copy must be
 * taken before load() runs.
 */
#include "app/frmOptions.h"

#include "app/Program.h"
#include "app/Settings.h"
#include "app/frmMDI.h"
#include "check/CheckSettings.h"
#include "platform/CommonDialog.h"
#include "platform/KeyActions.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "site/frmSite.h"
#include "platform/Pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Turns a colour number with red in its lowest byte into the #rrggbb form that style sheets read.
// The byte order is reversed on the way: 0xFF0000 gives "#0000ff" (blue), and 0x808040 gives
// "#408080".
QString cssColour(quint32 c)
{
    // Each part is padded to two hex digits with zeros. Without the padding 0x8000 would come out
    // as "#0800" instead of "#008000".
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The parent matters beyond ownership: Qt makes radio buttons with the same parent exclude each
// other, so each set of choices needs a group box of its own.
QRadioButton *radio(const QString &caption, const QString &name, QWidget *parent)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));

    auto *colours = new QGroupBox(QStringLiteral("HTML Code Colors"), this);
    auto *colourGrid = new QGridLayout(colours);
    // Makes one row of the colour grid: a button that shows the colour and a label beside it. The
    // lambda captures by reference because it runs only inside the constructor; the handlers
    // connected in it run later, so they capture box by value.
    auto makeBox = [&](const QString &name, const QString &label, int row) {
        auto *box = new QToolButton(colours);
        box->setObjectName(name);
        box->setFixedSize(40, 22);
        box->setAccessibleName(label);
        colourGrid->addWidget(box, row, 0);
        auto *caption = new QLabel(label, colours);
        // QToolButton shows no text here, so the label carries the wording; the accessible name
        // set above gives screen readers the same text.
        caption->setBuddy(box);
        colourGrid->addWidget(caption, row, 1);
        connect(box, &QToolButton::clicked, this, [this, box] { pickColour(box); });
        // A tool button does not react to Return by itself. The key would go on to the dialog and
        // press its default button, OK, instead of opening the colour choice.
        onKeys(box, {Qt::Key_Return, Qt::Key_Enter}, [box] { box->click(); });
        return box;
    };
    Picture1 = makeBox(QStringLiteral("Picture1"), QStringLiteral("Tags Color"), 0);
    Picture4 = makeBox(QStringLiteral("Picture4"), QStringLiteral("Attributes Color"), 1);
    Picture5 = makeBox(QStringLiteral("Picture5"), QStringLiteral("Values Color"), 2);
    Picture6 = makeBox(QStringLiteral("Picture6"), QStringLiteral("Comments Color"), 3);
    // Resets the four colours only; the other options keep what the controls show.
    Command2 = new QPushButton(QStringLiteral("Default"), colours);
    Command2->setObjectName(QStringLiteral("Command2"));
    colourGrid->addWidget(Command2, 4, 0, 1, 2);
    connect(Command2, &QPushButton::clicked, this, &frmOptions::setDefaults);

    auto *fontBox = new QGroupBox(QStringLiteral("HTML Code Font"), this);
    auto *fontLayout = new QVBoxLayout(fontBox);
    Command1 = new QPushButton(QStringLiteral("Font ..."), fontBox);
    Command1->setObjectName(QStringLiteral("Command1"));
    Text1 = new QLineEdit(fontBox);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The font name can only come from the font dialog, so name and size stay a pair that was
    // chosen together.
    Text1->setReadOnly(true);
    Text3 = new QLineEdit(fontBox);
    Text3->setObjectName(QStringLiteral("Text3"));
    // Never shown to the user: it carries the font size as text from load() or chooseFont() to the
    // saving in cmdOK_Click().
    Text3->hide();
    fontLayout->addWidget(Command1);
    fontLayout->addWidget(Text1);
    fontLayout->addWidget(Text3);
    connect(Command1, &QPushButton::clicked, this, &frmOptions::chooseFont);

    frameCodeCase = new QGroupBox(QStringLiteral("HTML Code Case"), this);
    frameCodeCase->setObjectName(QStringLiteral("frameCodeCase"));
    auto *caseLayout = new QHBoxLayout(frameCodeCase);
    Option2[0] = radio(QStringLiteral("Upper"), QStringLiteral("Option2_0"), frameCodeCase);
    Option2[1] = radio(QStringLiteral("Lower"), QStringLiteral("Option2_1"), frameCodeCase);
    caseLayout->addWidget(Option2[0]);
    caseLayout->addWidget(Option2[1]);
    // The frame is hidden but still in use: load() sets its buttons and OK writes the choice back,
    // so a stored "Lower" survives a visit to this dialog.
    frameCodeCase->hide();

    frameBrowser = new QGroupBox(QStringLiteral("Web Browser"), this);
    frameBrowser->setObjectName(QStringLiteral("frameBrowser"));
    auto *browserGrid = new QGridLayout(frameBrowser);
    Option3[0] = radio(QStringLiteral("Netscape"), QStringLiteral("Option3_0"), frameBrowser);
    Option3[1] = radio(QStringLiteral("Explorer"), QStringLiteral("Option3_1"), frameBrowser);
    Option3[2] = radio(QStringLiteral("Other"), QStringLiteral("Option3_2"), frameBrowser);
    SSCommand1 = new QToolButton(frameBrowser);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setIcon(picture(QStringLiteral("browse")));
    SSCommand1->setToolTip(QStringLiteral("Select An External Browser ..."));
    // The button has only an icon, so the tool tip text doubles as its accessible name.
    SSCommand1->setAccessibleName(SSCommand1->toolTip());
    Text2 = new QLineEdit(frameBrowser);
    Text2->setObjectName(QStringLiteral("Text2"));
    Picture2 = new QLabel(frameBrowser);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(picture(QStringLiteral("browser-netscape")).pixmap(32, 32));
    Picture3 = new QLabel(frameBrowser);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setPixmap(picture(QStringLiteral("browser-explorer")).pixmap(32, 32));
    browserGrid->addWidget(Option3[0], 0, 0);
    browserGrid->addWidget(Option3[1], 1, 0);
    browserGrid->addWidget(Option3[2], 2, 0);
    browserGrid->addWidget(SSCommand1, 2, 1);
    // Both browser pictures are placed in the same grid cells. browserChosen() shows at most one
    // of them, and neither for "Other".
    browserGrid->addWidget(Picture2, 0, 2, 2, 1, Qt::AlignCenter);
    browserGrid->addWidget(Picture3, 0, 2, 2, 1, Qt::AlignCenter);
    browserGrid->addWidget(Text2, 3, 0, 1, 3);
    for (int i = 0; i < 3; ++i)
        connect(Option3[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // Moving from one button to another sends two signals, an off from the old button and
            // an on from the new one. Only the on is acted upon, so browserChosen() runs once,
            // with the new index.
            if (on)
                browserChosen(i);
        });
    connect(SSCommand1, &QToolButton::clicked, this, &frmOptions::browseForBrowser);

    frameLevel = new QGroupBox(QStringLiteral("Experience Level "), this);
    frameLevel->setObjectName(QStringLiteral("frameLevel"));
    auto *levelLayout = new QVBoxLayout(frameLevel);
    // The order matches the levels list in load(), which checks the buttons by index.
    Option1[0] = radio(QStringLiteral("Beginner"), QStringLiteral("Option1_0"), frameLevel);
    Option1[1] = radio(QStringLiteral("Intermediate"), QStringLiteral("Option1_1"), frameLevel);
    Option1[2] = radio(QStringLiteral("Expert"), QStringLiteral("Option1_2"), frameLevel);
    for (QRadioButton *r : Option1)
        levelLayout->addWidget(r);

    Check1 = new QCheckBox(QStringLiteral("Copy Object To Site Private Directory"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Color Syntax Highlighting"), this);
    Check2->setObjectName(QStringLiteral("Check2"));

    frameLiveEditing = new QGroupBox(QStringLiteral("Live Editing"), this);
    frameLiveEditing->setObjectName(QStringLiteral("frameLiveEditing"));
    auto *liveLayout = new QVBoxLayout(frameLiveEditing);
    chkLiveColouring = new QCheckBox(QStringLiteral("&Colour the code while typing"), frameLiveEditing);
    chkLiveColouring->setObjectName(QStringLiteral("chkLiveColouring"));
    chkLivePreview = new QCheckBox(QStringLiteral("&Preview while typing"), frameLiveEditing);
    chkLivePreview->setObjectName(QStringLiteral("chkLivePreview"));
    liveLayout->addWidget(chkLiveColouring);
    liveLayout->addWidget(chkLivePreview);

    frameEditing = new QGroupBox(QStringLiteral("Editing"), this);
    frameEditing->setObjectName(QStringLiteral("frameEditing"));
    // Two columns of switches above the tab size, so that the frame stays
    // short. NOTE: every letter is some field's access key already; the
    // undo switch takes a digit.
    auto *editingLayout = new QVBoxLayout(frameEditing);
    // Created without a parent; addLayout() on the next line hands it to the frame's layout, which
    // then owns it.
    auto *switches = new QGridLayout;
    editingLayout->addLayout(switches);
    chkCloseTags = new QCheckBox(QStringLiteral("Close &tags"), frameEditing);
    chkCloseTags->setObjectName(QStringLiteral("chkCloseTags"));
    chkCloseTags->setToolTip(QStringLiteral("Typing the > of a start tag writes its end tag after the caret"));
    switches->addWidget(chkCloseTags, 0, 0);
    chkTagCompletion = new QCheckBox(QStringLiteral("O&ffer tag and attribute names while typing"), frameEditing);
    chkTagCompletion->setObjectName(QStringLiteral("chkTagCompletion"));
    chkTagCompletion->setToolTip(QStringLiteral("Typing a tag or attribute name offers a list of the names that fit"));
    switches->addWidget(chkTagCompletion, 1, 0);
    chkAutoIndent = new QCheckBox(QStringLiteral("Auto indent, e&qual to the line above"), frameEditing);
    chkAutoIndent->setObjectName(QStringLiteral("chkAutoIndent"));
    chkAutoIndent->setToolTip(QStringLiteral("Enter starts the new line with the blanks and tabs the line began with"));
    switches->addWidget(chkAutoIndent, 0, 1);
    chkUndoEveryChange = new QCheckBox(QStringLiteral("Undo every change (&1 step each)"), frameEditing);
    chkUndoEveryChange->setObjectName(QStringLiteral("chkUndoEveryChange"));
    chkUndoEveryChange->setToolTip(
        QStringLiteral("Each run of typing or deleting and each other change is one Undo step; switching starts every page's history afresh"));
    switches->addWidget(chkUndoEveryChange, 1, 1);
    spnTabWidth = new QSpinBox(frameEditing);
    spnTabWidth->setObjectName(QStringLiteral("spnTabWidth"));
    // The range has to be set before load() gives the stored width, because QSpinBox pulls a value
    // outside its range to the nearest end.
    spnTabWidth->setRange(kMinTabWidth, kMaxTabWidth);
    spnTabWidth->setAccessibleName(QStringLiteral("Tab width"));
    auto *tabLabel = new QLabel(QStringLiteral("Tab si&ze in characters:"), frameEditing);
    tabLabel->setBuddy(spnTabWidth);
    auto *tabRow = new QHBoxLayout;
    tabRow->addWidget(tabLabel);
    tabRow->addWidget(spnTabWidth);
    tabRow->addStretch();
    editingLayout->addLayout(tabRow);

    frameMarkupStyle = new QGroupBox(QStringLiteral("Markup Style"), this);
    frameMarkupStyle->setObjectName(QStringLiteral("frameMarkupStyle"));
    auto *styleLayout = new QHBoxLayout(frameMarkupStyle);
    optMarkupStyle[0] = new QRadioButton(QStringLiteral("C&lassic"), frameMarkupStyle);
    optMarkupStyle[0]->setObjectName(QStringLiteral("optMarkupStyle_0"));
    optMarkupStyle[0]->setToolTip(QStringLiteral("Dialogs write upper-case HTML 3.2 markup"));
    optMarkupStyle[1] = new QRadioButton(QStringLiteral("&Modern"), frameMarkupStyle);
    optMarkupStyle[1]->setObjectName(QStringLiteral("optMarkupStyle_1"));
    optMarkupStyle[1]->setToolTip(QStringLiteral("Dialogs, new pages and Check Page use HTML5"));
    styleLayout->addWidget(optMarkupStyle[0]);
    styleLayout->addWidget(optMarkupStyle[1]);
    styleLayout->addStretch();

    frameCheck = new QGroupBox(QStringLiteral("Markup Check"), this);
    frameCheck->setObjectName(QStringLiteral("frameCheck"));
    auto *checkGrid = new QGridLayout(frameCheck);
    cmbCheckAccessibility = new QComboBox(frameCheck);
    cmbCheckAccessibility->setObjectName(QStringLiteral("cmbCheckAccessibility"));
    // The position of an entry is the stored accessibility level: "Off" is 0 and "Level 3" is 3.
    // load() and cmdOK_Click() pass the index through unchanged, so entries cannot be reordered or
    // inserted without changing the meaning of stored settings.
    cmbCheckAccessibility->addItems({QStringLiteral("Off"), QStringLiteral("Level 1"), QStringLiteral("Level 2"),
                                     QStringLiteral("Level 3")});
    auto *accessLabel = new QLabel(QStringLiteral("&Accessibility:"), frameCheck);
    // The buddy makes the label's access key move the focus to the list, since a combo box has no
    // caption to hold one.
    accessLabel->setBuddy(cmbCheckAccessibility);
    cmbCheckAccessibility->setAccessibleName(QStringLiteral("Accessibility checks"));
    chkCheckWarnings = new QCheckBox(QStringLiteral("Show &warnings"), frameCheck);
    chkCheckWarnings->setObjectName(QStringLiteral("chkCheckWarnings"));
    chkCheckWarnings->setAccessibleName(QStringLiteral("Show warnings"));
    chkCheckLinks = new QCheckBox(QStringLiteral("Check lin&ks"), frameCheck);
    chkCheckLinks->setObjectName(QStringLiteral("chkCheckLinks"));
    chkCheckLinks->setAccessibleName(QStringLiteral("Check links"));
    cmbCheckDoctype = new QComboBox(frameCheck);
    cmbCheckDoctype->setObjectName(QStringLiteral("cmbCheckDoctype"));
    // load() and cmdOK_Click() rely on this order: index 1 means HTML5 and index 0 the
    // Transitional type.
    cmbCheckDoctype->addItems({QStringLiteral("HTML 4.01 Transitional"), QStringLiteral("HTML5")});
    auto *doctypeLabel = new QLabel(QStringLiteral("Assumed &document type:"), frameCheck);
    doctypeLabel->setBuddy(cmbCheckDoctype);
    cmbCheckDoctype->setAccessibleName(QStringLiteral("Assumed document type"));
    checkGrid->addWidget(accessLabel, 0, 0);
    checkGrid->addWidget(cmbCheckAccessibility, 0, 1);
    checkGrid->addWidget(chkCheckWarnings, 1, 0, 1, 2);
    checkGrid->addWidget(doctypeLabel, 2, 0);
    checkGrid->addWidget(cmbCheckDoctype, 2, 1);
    checkGrid->addWidget(chkCheckLinks, 3, 0, 1, 2);
    // In the Modern style a page without a document type is always checked
    // as HTML5: the assumed type is kept for Classic but cannot be chosen.
    connect(optMarkupStyle[1], &QRadioButton::toggled, this, [this, doctypeLabel](bool modern) {
        // This handler is connected before load() runs, so a stored Modern style disables the list
        // as the dialog opens. For a stored Classic style the button never changes from its
        // initial off state, no signal comes, and the list keeps its initial enabled state.
        doctypeLabel->setEnabled(!modern);
        cmbCheckDoctype->setEnabled(!modern);
        // An empty text removes the tool tip again when the style goes back to Classic.
        cmbCheckDoctype->setToolTip(modern ? QStringLiteral("In the Modern style a page without a document type is checked as HTML5")
                                           : QString());
    });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Return in a field that does not use the key itself presses OK.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(colours, 0, 0);
    grid->addWidget(fontBox, 1, 0);
    grid->addWidget(frameCodeCase, 2, 0);
    grid->addWidget(frameBrowser, 0, 1);
    grid->addWidget(frameLevel, 1, 1);
    grid->addWidget(frameCheck, 2, 1);
    grid->addWidget(Check1, 3, 0, 1, 2);
    grid->addWidget(Check2, 4, 0, 1, 2);
    grid->addWidget(frameLiveEditing, 5, 0, 1, 2);
    grid->addWidget(frameMarkupStyle, 6, 0, 1, 2);
    grid->addWidget(frameEditing, 7, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 8, 0, 1, 2);

    // NOTE: loading reads the stored settings into the program's variables,
    // over switches that the menus changed without storing them; a cancel
    // puts the whole set back.
    m_before = std::make_unique<Program>(program());
    // Must come after the connections above, since checking the stored choices also sets the
    // dependent fields through their signals.
    load();
}

// Defined in this file because the copy in m_before is deleted here, which needs the full
// definition of Program from its header.
frmOptions::~frmOptions() = default;

// Runs for the Cancel button, for Escape and for closing the window, as Qt sends all three through
// reject(). Each of them therefore undoes what load() read into Program.
void frmOptions::reject()
{
    // Guards against a second restore: the copy is given up after its first use, and also once OK
    // has stored the choices.
    if (m_before) {
        program() = *m_before;
        m_before.reset();
    }
    QDialog::reject();
}

// The property set by setBoxColour() is the real value; the style sheet only displays it. A button
// that was never given a colour yields 0, which is black.
quint32 frmOptions::boxColour(QToolButton *box) const
{
    return box->property("colour").toUInt();
}

void frmOptions::setBoxColour(QToolButton *box, quint32 colour)
{
    box->setProperty("colour", colour);
    // The whole style sheet is replaced on each call, so an earlier background does not linger.
    // Property and background are set together here, and colours should be changed only through
    // this method to keep them equal.
    box->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #606060; }")
                           .arg(cssColour(colour)));
}

// Reads the store into Program first and then copies Program into the controls, so the dialog
// shows stored values. The check options are the exception: they are read separately by
// readCheckOptions() further down.
void frmOptions::load()
{
    Program &p = program();
    readSettings();
    const QStringList levels = {QStringLiteral("Beginner"), QStringLiteral("Intermediate"),
                                QStringLiteral("Expert")};
    // The comparison is exact, so a stored text that is none of the three names leaves all the
    // buttons unchecked.
    for (int i = 0; i < 3; ++i)
        Option1[size_t(i)]->setChecked(levels.at(i) == p.experienceLevel);
    if (p.codeCase == QLatin1String("Upper"))
        Option2[0]->setChecked(true);
    else if (p.codeCase == QLatin1String("Lower"))
        Option2[1]->setChecked(true);
    setBoxColour(Picture1, p.tagsColor);
    setBoxColour(Picture4, p.attributesColor);
    setBoxColour(Picture5, p.valuesColor);
    setBoxColour(Picture6, p.commentsColor);
    Text1->setText(p.codeFontName);
    Text3->setText(QString::number(p.codeFontSize));
    // One setting holds either of two fixed names or the program chosen under "Other". Anything
    // but "Netscape" and "Explorer", an empty text included, is shown in Text2 as it stands.
    if (p.webBrowser == QLatin1String("Netscape")) {
        Option3[0]->setChecked(true);
    } else if (p.webBrowser == QLatin1String("Explorer")) {
        Option3[1]->setChecked(true);
    } else {
        Option3[2]->setChecked(true);
        Text2->setText(p.webBrowser);
    }
    // Sets the dependent fields from the button that is now checked, whether or not a signal has
    // done so. Repeating it does no harm, as the outcome depends on the index alone: a stored
    // "Explorer" gives 1, which disables Text2 and shows Picture3.
    browserChosen(Option3[0]->isChecked() ? 0 : Option3[1]->isChecked() ? 1 : 2);
    Check1->setChecked(p.copyToPrivate);
    Check2->setChecked(p.colorCoding);
    chkLiveColouring->setChecked(p.liveColouring);
    chkLivePreview->setChecked(p.livePreview);
    chkCloseTags->setChecked(p.closeTags);
    chkTagCompletion->setChecked(p.tagCompletion);
    chkAutoIndent->setChecked(p.autoIndent);
    chkUndoEveryChange->setChecked(p.undoEveryChange);
    spnTabWidth->setValue(p.tabWidth);
    // Checking Modern also disables the document type list through the signal connected in the
    // constructor.
    optMarkupStyle[p.markupStyle == MarkupStyle::Modern ? 1 : 0]->setChecked(true);
    const CheckOptions check = readCheckOptions();
    cmbCheckAccessibility->setCurrentIndex(check.accessibilityLevel);
    chkCheckWarnings->setChecked(check.showWarnings);
    chkCheckLinks->setChecked(check.checkLinks);
    // Filled in even while the list is disabled, so that OK writes the assumed type back unchanged
    // and it is there again on a return to Classic.
    cmbCheckDoctype->setCurrentIndex(check.assumedDoctype == AssumedDoctype::Html5 ? 1 : 0);
}

// Takes 0 to 2, the position in Option3. Text2 is only disabled, not cleared, so a path typed
// under "Other" is still there when the user switches away and back.
void frmOptions::browserChosen(int index)
{
    Text2->setEnabled(index == 2);
    SSCommand1->setEnabled(index == 2);
    Picture2->setVisible(index == 0);
    Picture3->setVisible(index == 1);
}

// Changes only the button; the colour reaches the store and the code views with OK.
void frmOptions::pickColour(QToolButton *box)
{
    CommonDialog &d = commonDialog();
    d.cancelError = true;
    // Starts the choice from the button's present colour. The dialog object is shared with other
    // commands and would otherwise still hold the colour of its last use.
    d.color = boxColour(box);
    if (!d.showColor())
        return;
    setBoxColour(box, d.color);
}

// Edits name and size together through the two text fields. When the choice is cancelled, both
// fields keep their old text.
void frmOptions::chooseFont()
{
    CommonDialog &d = commonDialog();
    d.cancelError = true;
    d.flags = 1;
    d.fontName = Text1->text();
    // A text that is not a number gives 0 here.
    d.fontSize = Text3->text().toDouble();
    if (!d.showFont())
        return;
    Text1->setText(d.fontName);
    Text3->setText(QString::number(d.fontSize));
}

void frmOptions::browseForBrowser()
{
    CommonDialog &d = commonDialog();
    d.cancelError = true;
    // The shared dialog keeps its fields between uses. The Open Site command, for one, leaves the
    // sites directory in initDir, so both name and directory are cleared before asking for a
    // program.
    d.fileName.clear();
    d.initDir.clear();
    d.filter = QStringLiteral("Programs (*.exe)|*.exe");
    d.flags = kOpenFlags;
    d.dialogTitle = QStringLiteral("Select An External Browser ...");
    if (!d.showOpen())
        return;
    WaitCursor wait;
    // Only the path is entered here; it counts as the browser when "Other" is still chosen at OK.
    Text2->setText(d.fileName);
}

// Puts the default colours into the buttons without storing them, so Cancel still discards them.
// The numbers have red in the lowest byte: 0xFF is red, 0xFF0000 blue and 0x8000 a dark green.
void frmOptions::setDefaults()
{
    setBoxColour(Picture1, 0xFF);
    setBoxColour(Picture4, 0xFF0000);
    setBoxColour(Picture5, 0x8000);
    setBoxColour(Picture6, 0x808040);
}

// Works in a fixed order: check the input, write every choice to the store, read the store back
// into Program, then update the windows from Program. The window updates must stay last, because
// they depend on the new values.
void frmOptions::cmdOK_Click()
{
    // Tested before the first write, so a refusal leaves the store untouched. The dialog stays
    // open and m_before is kept, so a later Cancel still restores Program.
    if (Text1->text().isEmpty()) {
        messageBox(QStringLiteral("You must choose a font"), MsgButtons::OK, MsgIcon::Information,
                   QStringLiteral("Pagewhirl"));
        return;
    }
    const QString o = QStringLiteral("Options");
    QString level;
    if (Option1[0]->isChecked())
        level = QStringLiteral("Beginner");
    else if (Option1[1]->isChecked())
        level = QStringLiteral("Intermediate");
    else if (Option1[2]->isChecked())
        level = QStringLiteral("Expert");
    SettingsStore::saveSetting(o, QStringLiteral("Experience Level"), level);
    // With neither case button checked, as after a stored text that is neither name, "Upper" is
    // written.
    SettingsStore::saveSetting(o, QStringLiteral("HTML Code Case"),
                               Option2[1]->isChecked() ? QStringLiteral("Lower") : QStringLiteral("Upper"));
    // Text2 counts only when neither named browser is checked; a path left in the disabled field
    // is ignored.
    const QString browser = Option3[0]->isChecked()   ? QStringLiteral("Netscape")
                            : Option3[1]->isChecked() ? QStringLiteral("Explorer")
                                                      : Text2->text();
    SettingsStore::saveSetting(o, QStringLiteral("Web Browser"), browser);
    SettingsStore::saveSetting(o, QStringLiteral("HTML Tags Color"), colourText(boxColour(Picture1)));
    SettingsStore::saveSetting(o, QStringLiteral("HTML Attributes Color"), colourText(boxColour(Picture4)));
    SettingsStore::saveSetting(o, QStringLiteral("HTML Values Color"), colourText(boxColour(Picture5)));
    SettingsStore::saveSetting(o, QStringLiteral("HTML Comments Color"), colourText(boxColour(Picture6)));
    SettingsStore::saveSetting(o, QStringLiteral("HTML Code Font Name"), Text1->text());
    // Stored as the text in the hidden field, which load() or chooseFont() wrote there from a
    // number.
    SettingsStore::saveSetting(o, QStringLiteral("HTML Code Font Size"), Text3->text());
    SettingsStore::saveSetting(o, QStringLiteral("Copy To Site Private Dir"), flagText(Check1->isChecked()));
    SettingsStore::saveSetting(o, QStringLiteral("Color Coding"), flagText(Check2->isChecked()));
    SettingsStore::saveSetting(o, QStringLiteral("Live Colouring"), flagText(chkLiveColouring->isChecked()));
    SettingsStore::saveSetting(o, QStringLiteral("Live Preview"), flagText(chkLivePreview->isChecked()));
    SettingsStore::saveSetting(o, QStringLiteral("Close Tags"), flagText(chkCloseTags->isChecked()));
    SettingsStore::saveSetting(o, QStringLiteral("Tag Completion"), flagText(chkTagCompletion->isChecked()));
    SettingsStore::saveSetting(o, QStringLiteral("Auto Indent"), flagText(chkAutoIndent->isChecked()));
    SettingsStore::saveSetting(o, QStringLiteral("Undo Every Change"), flagText(chkUndoEveryChange->isChecked()));
    SettingsStore::saveSetting(o, QStringLiteral("Tab Width"), QString::number(spnTabWidth->value()));
    SettingsStore::saveSetting(o, QStringLiteral("Markup Style"),
                               markupStyleText(optMarkupStyle[1]->isChecked() ? MarkupStyle::Modern
                                                                              : MarkupStyle::Classic));
    // The check options have their own load and save functions. The casts between index and value
    // here mirror those at the end of load() and must change together with them.
    CheckOptions check;
    check.accessibilityLevel = cmbCheckAccessibility->currentIndex();
    check.showWarnings = chkCheckWarnings->isChecked();
    check.checkLinks = chkCheckLinks->isChecked();
    check.assumedDoctype = cmbCheckDoctype->currentIndex() == 1 ? AssumedDoctype::Html5
                                                                : AssumedDoctype::Html401Transitional;
    saveCheckOptions(check);

    // Program is not set from the controls directly: reading the store back gives it the same
    // values a later start would read. It must follow all the saving above, or Program would keep
    // old values for whatever was saved afterwards.
    readSettings();
    Program &p = program();
    // Pages made from now on take the skeleton of the chosen style.
    p.pageTemplate = buildPageTemplate(p.welcomeUrl, p.markupStyle);
    // Without a main window the settings are still stored and read back; there is just nothing on
    // screen to update.
    if (p.mainWindow) {
        // The experience level and the markup style both bear on which commands are enabled and
        // visible, and either may just have changed.
        p.mainWindow->updateCommandStates();
        p.mainWindow->setColorCodingShown(p.colorCoding);
        // Goes through all open site windows, not only the active one, since the code view options
        // apply to each of them.
        for (frmSite *s : p.mainWindow->siteWindows())
            s->applyCodeViewOptions();
    }
    // Colours the whole text of the active site's code view again, from 0 to its length, so that
    // new colours show at once. It comes after applyCodeViewOptions() and is skipped while colour
    // coding is off or no site is open.
    if (p.colorCoding && p.siteCount > 0 && p.activeSite)
        p.activeSite->colorCode(0, p.activeSite->Text1->textLength());
    // The new values are now the valid ones. Dropping the copy keeps a later reject() from putting
    // the old ones back over them.
    m_before.reset();
    accept();
}
