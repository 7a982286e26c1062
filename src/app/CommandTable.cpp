/*
 * Keeps the program's commands in one table and builds the menus and toolbars from it. The table
 * is made once; createMenuEntries turns its rows into menu actions and returns a list binding rows
 * to actions, addToolbarButtons completes that list with the buttons, and buildMenus arranges the
 * menu actions under the menu bar. createMenuEntries has to run first, because the second step
 * searches its list and the third reads the frmMDI members it sets. The connected actions refer
 * back to their rows, so the table must stay unchanged and in place while the window lives.
 */
#include "app/CommandTable.h"

#include "app/Program.h"
#include "app/ToolbarButtons.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "dialogs/MultimediaCommands.h"
#include "dialogs/PageCommands.h"
#include "dialogs/frmActiveX.h"
#include "dialogs/frmBody.h"
#include "dialogs/frmForm.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmFrames.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmJava.h"
#include "dialogs/frmLink.h"
#include "dialogs/frmLists.h"
#include "dialogs/frmMarquee.h"
#include "dialogs/frmScript.h"
#include "dialogs/frmTable.h"
#include "dialogs/frmTitle.h"
#include "editor/EditingCommands.h"
#include "platform/Pictures.h"
#include "platform/RichTextBox.h"
#include "platform/Windows.h"
#include "site/frmSite.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace {

// The count is tested before the pointer, so with no open site the result is null whatever
// activeSite still holds. The pointer itself may be null too, so callers test the result.
frmSite *activeSite()
{
    Program &p = program();
    return p.siteCount > 0 ? p.activeSite.data() : nullptr;
}

// A site command on the active site, when there is one.
std::function<void(frmMDI &)> onSite(void (frmSite::*command)())
{
    // The site is looked up when the command runs, not when the row is made, so one row serves
    // whichever site is active at that moment. Without a site the command quietly does nothing.
    return [command](frmMDI &) {
        if (frmSite *s = activeSite())
            (s->*command)();
    };
}

// A dialog of the main window, shown modally.
template <class Dialog>
void modal(frmMDI &mdi)
{
    // The dialog is a local object and is destroyed when this function returns, so the modal run
    // must be over by the time showDialog comes back, and nothing may keep a pointer to the dialog
    // afterwards.
    Dialog dialog(&mdi);
    showDialog(&dialog, true);
}

// The number handed to formatCommand is the button's Toolbar1 position, the same one the row is
// placed at. Each such row therefore names its position twice, and the two must agree.
std::function<void(frmMDI &)> formatButton(int button)
{
    return [button](frmMDI &mdi) { mdi.formatCommand(button); };
}

// Only the pointer is captured, so type must outlive the table; the rows pass string literals. The
// text becomes a QString each time the dialog is run.
std::function<void(frmMDI &)> listsDialog(const char *type)
{
    return [type](frmMDI &) { frmLists::run(QString::fromLatin1(type)); };
}

// The numbers in use are 0 for the formatting toolbar, 1 for the HTML toolbar and 2 for the status
// bar; togglePanel has to count them the same way.
std::function<void(frmMDI &)> panel(int which)
{
    return [which](frmMDI &mdi) { mdi.togglePanel(which); };
}

// A separator row has neither a member nor a routine. createMenuEntries therefore makes no menu
// action for it, and addToolbarButtons recognises it by its flag before it would touch the missing
// tip, icon or routine.
CommandRow separator(int toolbar, int position, Gate gate = Gate::Site)
{
    CommandRow row;
    row.gate = gate;
    // A separator takes up a position number of its own, just as a button does, because
    // addToolbarButtons counts through the positions one by one.
    row.button = {toolbar, position, nullptr, nullptr};
    row.flags = Separator;
    return row;
}

// Makes a row for a command that has a button but no menu entry: member stays null, the toolbar is
// fixed at 1 and the gate at Site. A button on toolbar 2, or one with another gate, needs a row
// written out in full.
CommandRow button(int position, const char *tip, const char *icon, std::function<void(frmMDI &)> routine)
{
    CommandRow row;
    row.routine = std::move(routine);
    row.gate = Gate::Site;
    row.button = {1, position, tip, icon};
    return row;
}

// Rows name only the fields they need; the rest keep their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

std::vector<CommandRow> makeRows()
{
    using namespace Toolbar1;
    namespace T2 = Toolbar2;
    // The table stores this pointer as the row's modernReason, so it has to point at text that
    // lasts as long as the table, as a literal does.
    const char *const noFrames = "HTML5 has no frame sets";
    // Values follow the field order of CommandRow: member, object name, caption, key, routine,
    // gate, modern reason, button, flags. A row that sets a late field must fill in those before
    // it, which is why "nullptr, {}" stands in front of Checkable or Hidden where there is neither
    // a reason nor a button. A null routine is allowed for a menu entry, as with
    // mnuViewFollowCaret, but not for a row that has a button.
    std::vector<CommandRow> rows = {
        // File menu.
        {&frmMDI::mnuFileNewSite, "mnuFileNewSite", "&New Site", "Ctrl+N", &frmMDI::newSite},
        {&frmMDI::mnuFileOpenSite, "mnuFileOpenSite", "&Open Site ...", "Ctrl+O", &frmMDI::openSite},
        {&frmMDI::mnuFileClose, "mnuFileClose", "&Close", nullptr, &frmMDI::closeActiveChild, Gate::Site},
        {&frmMDI::mnuFileSavePage, "mnuFileSavePage", "&Save Page", "Ctrl+S", onSite(&frmSite::savePage), Gate::Site,
         nullptr, {1, SavePage, "Save Page", "save-page"}},
        {&frmMDI::mnuFileSavePageAs, "mnuFileSavePageAs", "Save Page &As ...", nullptr, onSite(&frmSite::saveAsPage),
         Gate::Site},
        {&frmMDI::mnuFileSaveSite, "mnuFileSaveSite", "Sa&ve Site", nullptr, onSite(&frmSite::saveSite), Gate::Site},
        {&frmMDI::mnuFileSaveSiteAs, "mnuFileSaveSiteAs", "Sav&e Site As ...", nullptr, onSite(&frmSite::saveAsSite),
         Gate::Site, nullptr, {}, Hidden},
        {&frmMDI::mnuFilePublish, "mnuFilePublish", "P&ublish Site...", "Ctrl+Shift+U", &frmMDI::publishSite,
         Gate::SavedSite},
        {&frmMDI::mnuFileNewPage, "mnuFileNewPage", "New &Page", "Ctrl+P", onSite(&frmSite::newPage), Gate::Site,
         nullptr, {1, NewPage, "New Page", "new-page"}},
        {&frmMDI::mnuFileNewFramedPage, "mnuFileNewFramedPage", "New &Framed Page", nullptr, &modal<frmFrames>,
         Gate::Intermediate, noFrames, {2, T2::NewFramedPage, "New Framed Page", "framed-page"}},
        {&frmMDI::mnuFileAddPage, "mnuFileAddPage", "Add Pa&ge", nullptr, onSite(&frmSite::addPage), Gate::Site,
         nullptr, {1, AddPage, "Add Page", "add-page"}},
        {&frmMDI::mnuFileOpenPage, "mnuFileOpenPage", "&Open Page...", "Ctrl+Shift+O", &frmMDI::openPage, Gate::Site},
        {&frmMDI::mnuFileClosePage, "mnuFileClosePage", "&Close Page", "Ctrl+W", &frmMDI::closePage, Gate::Site},
        {&frmMDI::mnuFilePrintCode, "mnuFilePrintCode", "Print &HTML Code ...", nullptr, &frmMDI::printCode, Gate::Site},
        {&frmMDI::mnuFilePrintViewer, "mnuFilePrintViewer", "Print Viewer Contents ...", nullptr, nullptr, Gate::Site,
         nullptr, {}, Hidden},
        {&frmMDI::mnuFileExit, "mnuFileExit", "E&xit", nullptr, [](frmMDI &mdi) { mdi.close(); }},

        // Edit menu.
        {&frmMDI::mnuEditUndo, "mnuEditUndo", "&Undo", "Ctrl+Z", onSite(&frmSite::Undo), Gate::Undo, nullptr,
         {1, Undo, "Undo", "undo"}},
        {&frmMDI::mnuEditRedo, "mnuEditRedo", "&Redo", "Ctrl+Y", onSite(&frmSite::Redo), Gate::Redo, nullptr,
         {1, Redo, "Redo", "redo"}},
        {&frmMDI::mnuEditCut, "mnuEditCut", "Cu&t", "Ctrl+X", [](frmMDI &) { ::cutText(); }, Gate::Selection, nullptr,
         {1, Cut, "Cut", "cut"}},
        {&frmMDI::mnuEditCopy, "mnuEditCopy", "&Copy", "Ctrl+C", [](frmMDI &) { ::copyText(); }, Gate::Selection,
         nullptr, {1, Copy, "Copy", "copy"}},
        // The menu entry pastes as the button does, one undo step.
        {&frmMDI::mnuEditPaste, "mnuEditPaste", "&Paste", "Ctrl+V", [](frmMDI &) { ::pasteText(); }, Gate::Clipboard,
         nullptr, {1, Paste, "Paste", "paste"}},
        {&frmMDI::mnuEditFind, "mnuEditFind", "&Find And Replace ...", "Ctrl+F", &frmMDI::showFindDialog, Gate::Site},
        {&frmMDI::mnuEditFindNext, "mnuEditFindNext", "Find &Next", "F3",
         [](frmMDI &mdi) { mdi.repeatSearch(false); }, Gate::Site},
        {&frmMDI::mnuEditFindPrevious, "mnuEditFindPrevious", "Find &Previous", "Shift+F3",
         [](frmMDI &mdi) { mdi.repeatSearch(true); }, Gate::Site},
        {&frmMDI::mnuEditColorCode, "mnuEditColorCode", "Color HTML Co&de", "Ctrl+D", &frmMDI::colorCodeCommand,
         Gate::Site},
        {&frmMDI::mnuInsertComment, "mnuInsertComment", "Comment &Out Region", nullptr,
         [](frmMDI &) { ::commentOutRegion(); }, Gate::Site},
        {&frmMDI::mnuEditGoToLine, "mnuEditGoToLine", "&Go to Line...", "Ctrl+Shift+G", &frmMDI::goToLineCommand,
         Gate::Site},
        {&frmMDI::mnuEditMatchingTag, "mnuEditMatchingTag", "Go to &Matching Tag", "Ctrl+Shift+M",
         &frmMDI::goToMatchingTagCommand, Gate::Site},
        {&frmMDI::mnuEditSelectAll, "mnuEditSelectAll", "&Select All", nullptr, [](frmMDI &) { ::selectAllText(); },
         Gate::Site},

        // View menu.
        {&frmMDI::mnuViewHTMLViewer, "mnuViewHTMLViewer", "&HTMLViewer", nullptr, &frmMDI::toggleViewer, Gate::Site,
         nullptr, {}, Checkable | Checked},
        {&frmMDI::mnuViewFormattingToolbar, "mnuViewFormattingToolbar", "&Formatting Toolbar", nullptr, panel(0),
         Gate::Always, nullptr, {}, Checkable | Checked},
        {&frmMDI::mnuViewHTMLToolbar, "mnuViewHTMLToolbar", "H&TML Toolbar", nullptr, panel(1), Gate::Always, nullptr,
         {}, Checkable | Checked},
        {&frmMDI::mnuViewStatusBar, "mnuViewStatusBar", "&Status Bar", nullptr, panel(2), Gate::Always, nullptr, {},
         Checkable | Checked},
        {&frmMDI::mnuViewLineNumbers, "mnuViewLineNumbers", "&Line Numbers", "F11", &frmMDI::toggleLineNumbers,
         Gate::Always, nullptr, {}, Checkable},
        {&frmMDI::mnuViewWordWrap, "mnuViewWordWrap", "&Word Wrap", "F10", &frmMDI::toggleWordWrap, Gate::Always,
         nullptr, {}, Checkable},
        {&frmMDI::mnuViewRefresh, "mnuViewRefresh", "&Refresh Viewer", "Ctrl+R", &frmMDI::updatePreview, Gate::Site,
         nullptr, {1, RefreshViewer, "Refresh Viewer", "refresh"}},
        {&frmMDI::mnuViewFollowCaret, "mnuViewFollowCaret", "Follow &Caret", nullptr, nullptr, Gate::Always, nullptr,
         {}, Checkable},
        {&frmMDI::mnuViewInBrowser, "mnuViewInBrowser", "View in &Browser", "F12", onSite(&frmSite::viewInBrowser),
         Gate::Site},

        // Insert menu.
        {&frmMDI::mnuInsertHypertextLink, "mnuInsertHypertextLink", "H&ypertext Link ...", "F5",
         [](frmMDI &) { frmLink::run(); }, Gate::Site, nullptr, {2, T2::HypertextLink, "Hypertext Link (Anchor)", "link"}},
        {&frmMDI::mnuInsertMulitediaObjectsImage, "mnuInsertMulitediaObjectsImage", "&Image ...", "Ctrl+I",
         [](frmMDI &) { frmImage::run(); }, Gate::Site, nullptr, {2, T2::Image, "Image", "image"}},
        {&frmMDI::mnuInsertMulitediaObjectsAudio, "mnuInsertMulitediaObjectsAudio", "&Audio ...", nullptr,
         [](frmMDI &) { ::insertAudio(); }, Gate::Intermediate, nullptr, {2, T2::Audio, "Audio", "audio"}},
        {&frmMDI::mnuInsertMulitediaObjectsVideo, "mnuInsertMulitediaObjectsVideo", "&Video ...", nullptr,
         [](frmMDI &) { ::insertVideo(); }, Gate::Intermediate},
        {&frmMDI::mnuInsertMulitediaObjectsShockwave, "mnuInsertMulitediaObjectsShockwave", "&Shockwave ...", "Ctrl+K",
         [](frmMDI &) { ::insertShockwave(); }, Gate::Expert},
        {&frmMDI::mnuInsertTableTableWizard, "mnuInsertTableTableWizard", "&Table Wizard ...", "Ctrl+T",
         [](frmMDI &) { frmTable::run(); }, Gate::Intermediate, nullptr, {2, T2::Table, "Table", "table"}},
        {&frmMDI::mnuInsertTableRow, "mnuInsertTableRow", "&Row", nullptr,
         [](frmMDI &) { ::insertTableRow(program().markupStyle); }, Gate::Intermediate, nullptr,
         {2, T2::TableRow, "Row", "table-row"}},
        {&frmMDI::mnuInsertTableColoumn, "mnuInsertTableColoumn", "&Column", nullptr,
         [](frmMDI &) { ::insertTableColumn(program().markupStyle); }, Gate::Intermediate, nullptr,
         {2, T2::TableColumn, "Column", "table-column"}},
        {&frmMDI::mnuInsertFormDefinition, "mnuInsertFormDefinition", "&Definition", nullptr,
         [](frmMDI &) { frmForm::run(); }, Gate::Intermediate, nullptr, {2, T2::FormDefinition, "Form Definition", "form"}},
        {&frmMDI::mnuInsertFormObject, "mnuInsertFormObject", "&Object", "Ctrl+E", [](frmMDI &) { frmFormObjects::run(); },
         Gate::Intermediate, nullptr, {2, T2::FormObject, "Form Object", "form-object"}},
        {&frmMDI::mnuInsertListListItem, "mnuInsertListListItem", "List &Item", nullptr,
         [](frmMDI &) { ::insertListItem(program().markupStyle); }, Gate::Site},
        {&frmMDI::mnuInsertListOrderedList, "mnuInsertListOrderedList", "&Ordered List ...", "Ctrl+L",
         listsDialog("ordered"), Gate::Site, nullptr, {2, T2::OrderedList, "Ordered List", "list-ordered"}},
        {&frmMDI::mnuInsertListUnorderedList, "mnuInsertListUnorderedList", "&Unordered List ...", nullptr,
         listsDialog("unordered"), Gate::Site, nullptr, {2, T2::UnorderedList, "Unordered List", "list-unordered"}},
        {&frmMDI::mnuInsertListDefinitionList, "mnuInsertListDefinitionList", "&Image List ...", nullptr,
         listsDialog("image"), Gate::Site},
        {&frmMDI::mnuInsertMarquee, "mnuInsertMarquee", "Mar&quee ...", nullptr, &modal<frmMarquee>, Gate::Intermediate,
         "HTML5 has no marquee element"},
        {&frmMDI::mnuHorizontalLine, "mnuHorizontalLine", "Horizont&al Line", "Ctrl+H",
         [](frmMDI &) { ::insertHorizontalLine(); }, Gate::Site, nullptr,
         {2, T2::HorizontalLine, "Horizontal Line", "horizontal-line"}},
        {&frmMDI::mnuInsertActiveXControl, "mnuInsertActiveXControl", "Active&X Control ...", nullptr,
         &modal<frmActiveX>, Gate::Expert, "HTML5 has no ActiveX objects"},
        {&frmMDI::mnuInsertJavaApplet, "mnuInsertJavaApplet", "&Java Applet ...", "Ctrl+J", &modal<frmJava>,
         Gate::Expert, "HTML5 has no applet element"},
        {&frmMDI::mnuInsertScript, "mnuInsertScript", "Scri&pt ...", nullptr, &modal<frmScript>, Gate::Expert},
        {&frmMDI::mnuInsertLayoutControl, "mnuInsertLayoutControl", "Layout &Control ...", nullptr,
         [](frmMDI &) { ::insertLayoutControl(); }, Gate::Expert},
        {&frmMDI::mnuInsertHTMLTags, "mnuInsertHTMLTags", "HTML Ta&gs ...", "Ctrl+G", &frmMDI::showTagsDialog,
         Gate::Expert},
        {&frmMDI::mnuInsertSpecialCharacters, "mnuInsertSpecialCharacters", "&Special Characters ...", nullptr,
         &frmMDI::showCharactersDialog, Gate::Site},
        {&frmMDI::mnuEmbeddedObject, "mnuEmbeddedObject", "Em&bed Object ...", "Ctrl+M",
         [](frmMDI &) { ::insertEmbedObject(); }, Gate::Intermediate},
        {&frmMDI::mnuInsertImportTextFile, "mnuInsertImportTextFile", "I&mport Text File ...", nullptr,
         [](frmMDI &) { ::importTextFile(); }, Gate::Site},

        // Set menu.
        {&frmMDI::mnuSetDocumentTitle, "mnuSetDocumentTitle", "&Document Title ...", nullptr, &modal<frmTitle>,
         Gate::Site},
        {&frmMDI::mnuSetPageHTMLProperties, "mnuSetPageHTMLProperties", "&Page Properties ...", nullptr,
         &modal<frmBody>, Gate::Site},
        {&frmMDI::mnuSetFontColor, "mnuSetFontColor", "&Text Color ...", nullptr, [](frmMDI &) { ::setTextColor(); },
         Gate::Site},
        {&frmMDI::mnuSetBackgrodSound, "mnuSetBackgrodSound", "&Background Sound ...", nullptr,
         [](frmMDI &) { ::setBackgroundSound(); }, Gate::Site, "HTML5 has no background sound; use Audio ..."},
        {&frmMDI::mnuWindowAutoRefresh, "mnuWindowAutoRefresh", "Auto &Refresh", nullptr, &frmMDI::toggleAutoRefresh,
         Gate::Site, nullptr, {}, Checkable | Checked},
        {&frmMDI::mnuWindowAutoLineBreak, "mnuWindowAutoLineBreak", "Auto &Line-break", nullptr,
         &frmMDI::toggleAutoLineBreak, Gate::Site, nullptr, {}, Checkable},
        {&frmMDI::mnuWindowAutoCodeColoring, "mnuWindowAutoCodeColoring", "&Color Syntax Highlighting", nullptr,
         &frmMDI::toggleColorCoding, Gate::Site, nullptr, {}, Checkable},
        {&frmMDI::mnuSetOptions, "mnuSetOptions", "&Options ...", nullptr, &modal<frmOptions>, Gate::Site},
        {&frmMDI::mnuSetCheckPage, "mnuSetCheckPage", "Chec&k Page", "Ctrl+Shift+K", &frmMDI::checkPage, Gate::Site},
        {&frmMDI::mnuSetCheckSite, "mnuSetCheckSite", "Check &Site", nullptr, &frmMDI::checkSite, Gate::Site},
        {&frmMDI::mnuSetNextProblem, "mnuSetNextProblem", "Ne&xt Problem", "F8",
         [](frmMDI &mdi) { mdi.goToProblem(1); }, Gate::Site},
        {&frmMDI::mnuSetPreviousProblem, "mnuSetPreviousProblem", "Pre&vious Problem", "Shift+F8",
         [](frmMDI &mdi) { mdi.goToProblem(-1); }, Gate::Site},

        // Window menu.
        {&frmMDI::mnuWindowCascade, "mnuWindowCascade", "&Cascade", nullptr,
         [](frmMDI &mdi) { mdi.mdiArea()->cascadeSubWindows(); }, Gate::Site},
        {&frmMDI::mnuWindowTileV, "mnuWindowTileV", "Tile &Vertically", nullptr, &frmMDI::tileVertically, Gate::Site},
        {&frmMDI::mnuWindowTileH, "mnuWindowTileH", "Tile &Horizontally", nullptr, &frmMDI::tileHorizontally,
         Gate::Site},
        {&frmMDI::mnuWindowArrangeIcons, "mnuWindowArrangeIcons", "Arrange &Icons", nullptr, &frmMDI::arrangeIcons,
         Gate::Site},
        {&frmMDI::mnuWindowCloseAll, "mnuWindowCloseAll", "Close &All", nullptr, nullptr, Gate::Site, nullptr, {},
         Hidden},

        // Help menu.
        {&frmMDI::mnuHelpContents, "mnuHelpContents", "&Contents ...", "F1", &frmMDI::helpContents},
        {&frmMDI::mnuHelpFeedback, "mnuHelpFeedback", "&Feedback ...", nullptr, nullptr, Gate::Always, nullptr, {},
         Hidden},
        {&frmMDI::mnuHelpAbout, "mnuHelpAbout", "About &Pagewhirl ...", nullptr, &frmMDI::showAbout},

        // Buttons of their own on the formatting toolbar, and the separators.
        button(Bold, "Bold", "bold", formatButton(Bold)),
        button(Italic, "Italic", "italic", formatButton(Italic)),
        button(Underline, "Underline", "underline", formatButton(Underline)),
        button(AlignLeft, "Align Left", "align-left", formatButton(AlignLeft)),
        button(AlignCenter, "Align Center", "align-center", formatButton(AlignCenter)),
        button(AlignRight, "Align Right", "align-right", formatButton(AlignRight)),
        button(AlignTop, "Align Top", "align-top", formatButton(AlignTop)),
        button(AlignMiddle, "Align Middle", "align-middle", formatButton(AlignMiddle)),
        button(AlignBottom, "Align Bottom", "align-bottom", formatButton(AlignBottom)),
        button(LineBreak, "Insert Line Break", "line-break", formatButton(LineBreak)),
    };
    // Separators can be appended after all the buttons because addToolbarButtons finds rows by
    // position, not by their order in the table. Buttons and separators together must number each
    // toolbar from 1 without a gap.
    for (int position : {Separator1, Separator2, Separator3, Separator4, Separator5, Separator6})
        rows.push_back(separator(1, position));
    // The separators among the level's buttons go with them.
    for (int position : {T2::Separator1, T2::Separator3, T2::Separator4})
        rows.push_back(separator(2, position, Gate::Intermediate));
    // These keep the default gate Site, so the level has no say in them. Between them the two
    // loops name each of toolbar 2's Separator1 to Separator6 exactly once; a number left out of
    // both would end the toolbar at that place.
    for (int position : {T2::Separator2, T2::Separator5, T2::Separator6})
        rows.push_back(separator(2, position));
    return rows;
}

#pragma GCC diagnostic pop

// The owner becomes the action's parent and deletes it, so the pointers stored elsewhere are not
// owning ones. The object name makes the action findable with findChild.
QAction *makeAction(QObject *owner, const QString &caption, const QString &name)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    return a;
}

} // namespace

// The rows are built on the first call and live until the program ends. As the vector is static
// and const, it never reallocates, so the row addresses that BoundCommand and the connected
// lambdas hold stay valid.
const std::vector<CommandRow> &commandRows()
{
    static const std::vector<CommandRow> rows = makeRows();
    return rows;
}

// The result has one element for each row, in table order, including rows without a menu entry.
// The recent sites and the headings have no row, so they are reachable only through mdi's members
// and not through this list.
std::vector<BoundCommand> createMenuEntries(frmMDI &mdi)
{
    std::vector<BoundCommand> out;
    for (const CommandRow &row : commandRows()) {
        // Only the row is set here; entry and button start as null, and button stays so until
        // addToolbarButtons finds this element.
        BoundCommand bound {&row};
        // A null member marks a row that is a button or a separator alone. It gets no action here
        // but is still added to the list, since addToolbarButtons looks nowhere else.
        if (row.member) {
            // The caption goes through tr and the object name does not, so a translation changes
            // what the menu shows but not the name the action is found by.
            QAction *a = makeAction(&mdi, QObject::tr(row.caption), QString::fromLatin1(row.objectName));
            if (row.key)
                a->setShortcut(QKeySequence(QString::fromLatin1(row.key), QKeySequence::PortableText));
            // Checkable is set first because a checked state has effect only on a checkable
            // action. For a row with Checkable | Checked the flags are 2 | 4 = 6 and both tests
            // hold; with Checkable alone they are 2 and the entry starts unchecked. Nothing is
            // connected yet, so setting the start state runs no routine.
            a->setCheckable(row.flags & Checkable);
            a->setChecked(row.flags & Checked);
            // A hidden entry is still created and stored. Its member must not be null, because
            // buildMenus would then put a separator in its place.
            a->setVisible(!(row.flags & Hidden));
            // Calling an empty std::function throws, so an entry without a routine is left
            // unconnected and does nothing of its own when triggered. The row is captured by
            // reference to the element in the static table, which outlives the action. Passing mdi
            // as the receiver ends the connection when the window is destroyed.
            if (row.routine)
                QObject::connect(a, &QAction::triggered, &mdi, [&mdi, &row] { row.routine(mdi); });
            // Stores the action through the row's pointer to member: for the row that names
            // &frmMDI::mnuFileExit this sets mdi.mnuFileExit. Two rows with the same member would
            // leave only the later action reachable there.
            mdi.*row.member = a;
            bound.entry = a;
        }
        out.push_back(bound);
    }
    // One action is made for each slot of mdi.recentFile, hidden and without a caption until a
    // site is assigned to it. The lambda captures the slot number, counted from 0, and not a file
    // name, so the slot can stand for another site later without a new connection.
    for (int i = 0; i < int(mdi.recentFile.size()); ++i) {
        QAction *a = makeAction(&mdi, QString(), QStringLiteral("recentFile%1").arg(i));
        a->setVisible(false);
        QObject::connect(a, &QAction::triggered, &mdi, [&mdi, i] { mdi.openRecentSite(i); });
        mdi.recentFile[size_t(i)] = a;
    }
    // The level is used directly as the index, so element 0 is not set here and the array needs at
    // least seven elements. Level 3 gives the caption "H&3" with the digit as its access key, the
    // name mnuInsertHeadingH3 and a call of insertHeading(3).
    for (int level = 1; level <= 6; ++level) {
        QAction *a = makeAction(&mdi, QStringLiteral("H&%1").arg(level), QStringLiteral("mnuInsertHeadingH%1").arg(level));
        QObject::connect(a, &QAction::triggered, &mdi, [&mdi, level] { mdi.insertHeading(level); });
        mdi.mnuInsertHeading[size_t(level)] = a;
    }
    return out;
}

// Goes through the positions 1, 2, 3 and so on and looks for the row that claims each, so the
// order on the bar comes from the position numbers alone. If buttons is empty on entry, position p
// ends up at index p - 1.
void addToolbarButtons(frmMDI &mdi, int toolbar, QToolBar *bar, QList<QAction *> &buttons,
                       std::vector<BoundCommand> &commands)
{
    for (int position = 1;; ++position) {
        // Rows without a button keep toolbar 0 and position 0, and so never match a position
        // counted from 1. If two rows claim the same place, the first in the table gets it and the
        // other is left without a button.
        auto it = std::find_if(commands.begin(), commands.end(), [&](const BoundCommand &c) {
            return c.row->button.toolbar == toolbar && c.row->button.position == position;
        });
        // The first number that no row claims ends the toolbar. With rows at 1 to 5 and at 7, the
        // loop would stop at 6 and the row at 7 would not appear.
        if (it == commands.end())
            break;
        // This refers to the row in the static table and not to the element of commands, so the
        // lambda below stays valid even if the caller later moves or drops that list.
        const CommandRow &row = *it->row;
        QAction *a = nullptr;
        // This test has to come first: a separator has no tip, no icon and no routine for the
        // other branch to use.
        if (row.flags & Separator) {
            a = bar->addSeparator();
        } else {
            const QString tip = QString::fromLatin1(row.button.tip);
            a = bar->addAction(tip);
            a->setToolTip(tip);
            // Our own pictures throughout, so the set is consistent on any desktop.
            a->setIcon(picture(QString::fromLatin1(row.button.icon)));
            // The button runs the same routine as the menu entry and then hands the focus to the
            // code view, so typing can go on there; after a modal dialog this happens once it has
            // closed. The routine is called without a test for emptiness, so each row with a real
            // button must carry one.
            QObject::connect(a, &QAction::triggered, &mdi, [&mdi, &row] {
                row.routine(mdi);
                mdi.focusCodeView();
            });
        }
        // Separators count in the number and get a name as well: position 9 of toolbar 1 is
        // Toolbar1_9, however many separators come before it.
        a->setObjectName(QStringLiteral("Toolbar%1_%2").arg(toolbar).arg(position));
        // The iterator points into the caller's list, so this completes the element that
        // createMenuEntries began. The loop must not add to commands, as that could invalidate the
        // iterator.
        it->button = a;
        // Separators go into the list too; leaving them out would shift the index of every button
        // after them.
        buttons << a;
    }
}

// Reads the actions from mdi's members, so createMenuEntries must have filled them. Where an entry
// appears is decided here alone and not by its name: mnuInsertComment is placed in Edit, and
// mnuWindowAutoRefresh in Set. The menus only show the actions; mdi remains their owner.
void buildMenus(frmMDI &mdi)
{
    QMenuBar *bar = mdi.menuBar();
    // With a parent the new menu becomes its submenu and menuBar is ignored; with nullptr it
    // becomes a top-level menu. Either way it is added at the end, so the order of the calls is
    // the order on screen.
    const auto menu = [](QMenu *parent, QMenuBar *menuBar, const QString &caption, const char *name) {
        QMenu *m = parent ? parent->addMenu(caption) : menuBar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // A null pointer in the list stands for a separator. Entries are appended, so a menu can be
    // filled in several steps with submenus or single actions in between, as File and Insert are.
    const auto fill = [](QMenu *m, std::initializer_list<QAction *> entries) {
        for (QAction *a : entries) {
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
    };

    mdi.mnuFile = menu(nullptr, bar, QObject::tr("&File"), "mnuFile");
    fill(mdi.mnuFile, {mdi.mnuFileNewSite, mdi.mnuFileOpenSite, mdi.mnuFileClose, nullptr, mdi.mnuFileSavePage,
                       mdi.mnuFileSavePageAs, mdi.mnuFileSaveSite, mdi.mnuFileSaveSiteAs, mdi.mnuFilePublish, nullptr,
                       mdi.mnuFileNewPage, mdi.mnuFileNewFramedPage, mdi.mnuFileAddPage, mdi.mnuFileOpenPage, mdi.mnuFileClosePage,
                       nullptr, mdi.mnuFilePrintCode, mdi.mnuFilePrintViewer, nullptr});
    // All slots are added now, though still hidden, so that a recent site shows up at this place
    // as soon as its action is made visible. The lists before and after supply the separators
    // around the group; QMenu by default collapses neighbouring separators, so no double line
    // shows while the group is empty.
    for (QAction *a : mdi.recentFile)
        mdi.mnuFile->addAction(a);
    fill(mdi.mnuFile, {nullptr, mdi.mnuFileExit});

    mdi.mnuEdit = menu(nullptr, bar, QObject::tr("&Edit"), "mnuEdit");
    fill(mdi.mnuEdit, {mdi.mnuEditUndo, mdi.mnuEditRedo, nullptr, mdi.mnuEditCut, mdi.mnuEditCopy, mdi.mnuEditPaste,
                       nullptr, mdi.mnuEditFind, mdi.mnuEditFindNext, mdi.mnuEditFindPrevious, mdi.mnuEditColorCode,
                       mdi.mnuInsertComment, nullptr, mdi.mnuEditGoToLine, mdi.mnuEditMatchingTag, nullptr,
                       mdi.mnuEditSelectAll});

    mdi.mnuView = menu(nullptr, bar, QObject::tr("&View"), "mnuView");
    fill(mdi.mnuView, {mdi.mnuViewHTMLViewer, nullptr, mdi.mnuViewFormattingToolbar, mdi.mnuViewHTMLToolbar,
                       mdi.mnuViewStatusBar, nullptr, mdi.mnuViewLineNumbers, mdi.mnuViewWordWrap, nullptr,
                       mdi.mnuViewRefresh, mdi.mnuViewFollowCaret, mdi.mnuViewInBrowser});

    mdi.mnuInsert = menu(nullptr, bar, QObject::tr("&Insert"), "mnuInsert");
    // Insert is put together piece by piece, because a submenu takes its place at the moment it is
    // created. Moving one of the following statements moves its entry in the menu.
    fill(mdi.mnuInsert, {mdi.mnuInsertHypertextLink, nullptr});
    mdi.mnuInsertMultimediaObjects = menu(mdi.mnuInsert, bar, QObject::tr("Multime&dia object"),
                                          "mnuInsertMultimediaObjects");
    fill(mdi.mnuInsertMultimediaObjects, {mdi.mnuInsertMulitediaObjectsImage, mdi.mnuInsertMulitediaObjectsAudio,
                                          mdi.mnuInsertMulitediaObjectsVideo, mdi.mnuInsertMulitediaObjectsShockwave});
    mdi.mnuInsertTable = menu(mdi.mnuInsert, bar, QObject::tr("&Table"), "mnuInsertTable");
    fill(mdi.mnuInsertTable, {mdi.mnuInsertTableTableWizard, mdi.mnuInsertTableRow, mdi.mnuInsertTableColoumn});
    mdi.mnuInsertForm = menu(mdi.mnuInsert, bar, QObject::tr("&Form"), "mnuInsertForm");
    fill(mdi.mnuInsertForm, {mdi.mnuInsertFormDefinition, mdi.mnuInsertFormObject});
    mdi.mnuInsertList = menu(mdi.mnuInsert, bar, QObject::tr("&List"), "mnuInsertList");
    fill(mdi.mnuInsertList, {mdi.mnuInsertListListItem, mdi.mnuInsertListOrderedList,
                             mdi.mnuInsertListUnorderedList, mdi.mnuInsertListDefinitionList});
    mdi.mnuInsertHeader = menu(mdi.mnuInsert, bar, QObject::tr("&Header"), "mnuInsertHeader");
    // Counts from 1 to 6 as createMenuEntries does, since element 0 is not set there.
    for (int level = 1; level <= 6; ++level)
        mdi.mnuInsertHeader->addAction(mdi.mnuInsertHeading[size_t(level)]);
    fill(mdi.mnuInsert, {mdi.mnuInsertMarquee, mdi.mnuHorizontalLine});
    // This separator is added by hand rather than through fill because its action is kept in a
    // member and given a name, which lets other code reach it.
    mdi.mnuInsertSep2 = mdi.mnuInsert->addSeparator();
    mdi.mnuInsertSep2->setObjectName(QStringLiteral("mnuInsertSep2"));
    fill(mdi.mnuInsert, {mdi.mnuInsertActiveXControl, mdi.mnuInsertJavaApplet, mdi.mnuInsertScript,
                         mdi.mnuInsertLayoutControl, nullptr, mdi.mnuInsertHTMLTags, mdi.mnuInsertSpecialCharacters,
                         mdi.mnuEmbeddedObject, mdi.mnuInsertImportTextFile});

    mdi.mnuSet = menu(nullptr, bar, QObject::tr("&Set"), "mnuSet");
    fill(mdi.mnuSet, {mdi.mnuSetDocumentTitle, mdi.mnuSetPageHTMLProperties, mdi.mnuSetFontColor,
                      mdi.mnuSetBackgrodSound, nullptr, mdi.mnuWindowAutoRefresh, mdi.mnuWindowAutoLineBreak,
                      mdi.mnuWindowAutoCodeColoring, nullptr, mdi.mnuSetOptions, nullptr, mdi.mnuSetCheckPage,
                      mdi.mnuSetCheckSite, mdi.mnuSetNextProblem, mdi.mnuSetPreviousProblem});

    // The Window menu is filled anew each time it opens.
    mdi.mnuWindow = menu(nullptr, bar, QObject::tr("&Window"), "mnuWindow");

    // Created after Window so that Help is the last menu on the bar. Feedback is a hidden entry,
    // so the menu shows Contents, a separator and About.
    mdi.mnuHelp = menu(nullptr, bar, QObject::tr("&Help"), "mnuHelp");
    fill(mdi.mnuHelp, {mdi.mnuHelpContents, mdi.mnuHelpFeedback, nullptr, mdi.mnuHelpAbout});
}
