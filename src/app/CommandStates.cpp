/*
 * Decides which commands can act and applies that to menus, toolbars and the status bar.
 * CommandStates::inputs takes a snapshot of the program, the active site window and the cached
 * clipboard flag; gateOpen and commandEnabled judge it without touching a widget, and update
 * writes the outcome to the window. Clipboard changes and edits in the watched active site run
 * update by themselves. The constructor does not, so the first pass, and one after a change of
 * level or markup style, must be asked for.
 */
#include "app/CommandStates.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>

namespace {

// Submenus that the level turns off as a whole; their entries follow
// their own rows, so that their shortcuts do not answer either.
struct SubmenuGate
{
    // A pointer to member, so the table can be constant; the menu itself is looked up in the
    // window when update runs.
    QMenu *frmMDI::*menu;
    const char *objectName;
    Gate gate;
};

constexpr SubmenuGate kSubmenus[] = {
    {&frmMDI::mnuInsertTable, "mnuInsertTable", Gate::Intermediate},
    {&frmMDI::mnuInsertForm, "mnuInsertForm", Gate::Intermediate},
};

// Either action of a command may be null, and an action already in the right state is left alone.
void setEnabled(QAction *a, bool on)
{
    if (a && a->isEnabled() != on)
        a->setEnabled(on);
}

// Toolbar 1, position 3 gives Toolbar1_3.
QString buttonName(const ButtonPlace &b)
{
    return QStringLiteral("Toolbar%1_%2").arg(b.toolbar).arg(b.position);
}

} // namespace

ExperienceLevel experienceLevelNamed(const QString &name)
{
    if (name == QLatin1String("Beginner"))
        return ExperienceLevel::Beginner;
    if (name == QLatin1String("Intermediate"))
        return ExperienceLevel::Intermediate;
    return ExperienceLevel::Expert;
}

bool gateOpen(Gate gate, const CommandInputs &in)
{
    if (gate == Gate::Always)
        return true;
    // Without a site every gate but Always is closed, whatever the other inputs say.
    if (!in.siteOpen)
        return false;
    switch (gate) {
    case Gate::Always:
    case Gate::Site: return true;
    case Gate::Intermediate: return in.level != ExperienceLevel::Beginner;
    case Gate::Expert: return in.level == ExperienceLevel::Expert;
    case Gate::Selection: return in.selection;
    case Gate::Clipboard: return in.clipboardHasText;
    case Gate::Undo: return in.canUndo;
    case Gate::Redo: return in.canRedo;
    case Gate::SavedSite: return in.siteSaved;
    }
    return false;
}

// modernReason is both a flag and a text: when it is set, the Modern style blocks the command even
// if its gate is Always.
bool commandEnabled(const CommandRow &row, const CommandInputs &in)
{
    return gateOpen(row.gate, in) && !(in.modern && row.modernReason);
}

QSet<QString> enabledCommands(const CommandInputs &in)
{
    QSet<QString> out;
    for (const CommandRow &row : commandRows()) {
        if (!commandEnabled(row, in))
            continue;
        if (row.objectName)
            out.insert(QString::fromLatin1(row.objectName));
        // Toolbar 0 means the row has no button. A row with both a menu entry and a button adds
        // two names.
        if (row.button.toolbar)
            out.insert(buttonName(row.button));
    }
    for (const SubmenuGate &s : kSubmenus)
        if (gateOpen(s.gate, in))
            out.insert(QString::fromLatin1(s.objectName));
    return out;
}

CommandStates::CommandStates(frmMDI *mdi, std::vector<BoundCommand> commands)
    : QObject(mdi)
    , m_mdi(mdi)
    , m_commands(std::move(commands))
{
    m_modifiedPanel = new QLabel(mdi->StatusBar1);
    m_modifiedPanel->setObjectName(QStringLiteral("StatusModified"));
    m_modifiedPanel->setAccessibleName(QStringLiteral("Page state"));
    m_modifiedPanel->setFrameShape(QFrame::Panel);
    m_modifiedPanel->setFrameShadow(QFrame::Sunken);
    m_modifiedPanel->setContentsMargins(4, 0, 4, 0);
    // Wide enough for its word, so the panels beside it keep their places.
    m_modifiedPanel->setMinimumWidth(m_modifiedPanel->fontMetrics().horizontalAdvance(QStringLiteral("Modified")) + 12);
    // First of the permanent panels, after the one normal panel.
    mdi->StatusBar1->insertPermanentWidget(1, m_modifiedPanel);

    // The signal reports later changes only, so the present content is read once here.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &CommandStates::clipboardChanged);
        m_clipboardHasText = !clipboard->text().isEmpty();
    }
    // Menus do not show their actions' tooltips by default, and update puts the Modern style's
    // reasons there.
    for (QMenu *menu : {mdi->mnuFile, mdi->mnuInsert, mdi->mnuSet})
        menu->setToolTipsVisible(true);
}

void CommandStates::watch(frmSite *site)
{
    // Changes in a site that is not active are ignored, since inputs reads the active one only.
    // With this as context, the connection ends when either object is destroyed.
    connect(site, &frmSite::editStateChanged, this, [this, site] {
        if (program().activeSite == site)
            update();
    });
}

// The answer is kept in a member, so an update after an edit does not have to query the clipboard.
void CommandStates::clipboardChanged()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    m_clipboardHasText = data && data->hasText() && !data->text().isEmpty();
    update();
}

CommandInputs CommandStates::inputs() const
{
    const Program &p = program();
    CommandInputs in;
    in.level = experienceLevelNamed(p.experienceLevel);
    in.modern = p.markupStyle == MarkupStyle::Modern;
    in.clipboardHasText = m_clipboardHasText;
    // With no active site the fields below keep their false defaults, which closes the gates that
    // depend on them.
    if (frmSite *s = p.siteCount > 0 ? p.activeSite.data() : nullptr) {
        in.siteOpen = true;
        in.canUndo = s->canUndo();
        in.canRedo = s->canRedo();
        in.selection = s->Text1->textCursor().hasSelection();
        in.siteSaved = !s->site.siteName.isEmpty();
    }
    return in;
}

void CommandStates::update()
{
    const CommandInputs in = inputs();
    const QString notModern = QStringLiteral("Not in the Modern markup style: ");
    for (const BoundCommand &c : m_commands) {
        const bool on = commandEnabled(*c.row, in);
        setEnabled(c.entry, on);
        setEnabled(c.button, on);
        // Set in both styles, so leaving Modern clears the reason again. Rows without a reason
        // keep their tooltips untouched.
        if (c.row->modernReason) {
            // An empty tooltip gives the action's own text back.
            const QString tip = in.modern ? notModern + QLatin1String(c.row->modernReason) : QString();
            for (QAction *a : {c.entry, c.button})
                if (a)
                    a->setToolTip(tip);
        }
    }
    frmMDI *m = m_mdi;
    for (const SubmenuGate &s : kSubmenus)
        setEnabled((m->*s.menu)->menuAction(), gateOpen(s.gate, in));
    // These menus are hidden outright without a site, while the submenus above are only disabled.
    for (QMenu *menu : {m->mnuEdit, m->mnuInsert, m->mnuSet, m->mnuWindow})
        if (menu->menuAction()->isVisible() != in.siteOpen)
            menu->menuAction()->setVisible(in.siteOpen);
    if (m->mnuInsertSep2)
        m->mnuInsertSep2->setVisible(in.level == ExperienceLevel::Expert);
    for (QComboBox *box : {m->cmbTextFormat, m->cmbFontSize, m->cmbHeadings})
        if (box->isEnabled() != in.siteOpen)
            box->setEnabled(in.siteOpen);

    // Only the current page counts here: unsaved changes on another page of the site do not show
    // as Modified.
    const frmSite *s = in.siteOpen ? program().activeSite.data() : nullptr;
    const QString state = s && s->pageChanged(s->currentPage) ? QStringLiteral("Modified") : QString();
    if (m_modifiedPanel->text() != state)
        m_modifiedPanel->setText(state);
}
