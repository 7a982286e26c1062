#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QToolBar;
class frmMDI;

// What a command needs before it can act. Every gate but Always needs an
// open site.
enum class Gate {
    Always,
    Site,
    Intermediate,   // the Intermediate or the Expert level
    Expert,
    Selection,      // selected text in the code view
    Clipboard,      // text on the clipboard
    Undo,           // a snapshot to go back to
    Redo,           // a snapshot to go forward to
    SavedSite,      // a site that has its site file
};

enum CommandFlag : unsigned {
    Hidden = 1,      // a menu entry kept for its name, never shown
    Checkable = 2,
    Checked = 4,
    Separator = 8,   // a toolbar separator, no command
};

// Where a command has a button: toolbar 1 or 2, its position there (the
// names in ToolbarButtons.h), the tooltip and the picture.
struct ButtonPlace
{
    int toolbar = 0;
    int position = 0;
    const char *tip = nullptr;
    const char *icon = nullptr;
};

// One command: its menu entry, its button, or both, and the routine both
// run. The entry's caption, key and object name are the ones the menu
// shows; the button's object name is Toolbar1_N or Toolbar2_N.
struct CommandRow
{
    QAction *frmMDI::*member = nullptr;   // nullptr: a button alone
    const char *objectName = nullptr;
    const char *caption = nullptr;
    const char *key = nullptr;   // as QKeySequence::PortableText writes it
    std::function<void(frmMDI &)> routine;
    Gate gate = Gate::Always;
    // Why the Modern markup style turns the command off; nullptr where it
    // does not.
    const char *modernReason = nullptr;
    ButtonPlace button;
    unsigned flags = 0;
};

// Every command of the menus and the toolbars, in menu order.
const std::vector<CommandRow> &commandRows();

// A row and the actions made from it.
struct BoundCommand
{
    const CommandRow *row = nullptr;
    QAction *entry = nullptr;
    QAction *button = nullptr;
};

// Creates the menu entries of every row (and the numbered ones: the
// recent sites and the headings) and sets mdi's mnu... members.
std::vector<BoundCommand> createMenuEntries(frmMDI &mdi);
// Adds toolbar `toolbar`'s buttons in their order to bar and to buttons,
// and notes them in commands.
void addToolbarButtons(frmMDI &mdi, int toolbar, QToolBar *bar, QList<QAction *> &buttons,
                       std::vector<BoundCommand> &commands);
// Puts the entries into the menu bar's menus.
void buildMenus(frmMDI &mdi);
