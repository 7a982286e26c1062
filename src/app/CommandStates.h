#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <vector>

#include "app/CommandTable.h"

class QLabel;
class frmMDI;
class frmSite;

enum class ExperienceLevel { Beginner, Intermediate, Expert };

// The stored level's name; an unknown name restricts nothing, as Expert.
ExperienceLevel experienceLevelNamed(const QString &name);

// All that decides which commands can act.
struct CommandInputs
{
    bool siteOpen = false;
    ExperienceLevel level = ExperienceLevel::Expert;
    bool modern = false;   // the Modern markup style
    bool selection = false;
    bool clipboardHasText = false;
    bool canUndo = false;
    bool canRedo = false;
    bool siteSaved = false;
};

bool gateOpen(Gate gate, const CommandInputs &in);
bool commandEnabled(const CommandRow &row, const CommandInputs &in);
// Object names of the enabled menu entries, buttons (Toolbar1_N,
// Toolbar2_N) and submenus of the command table.
QSet<QString> enabledCommands(const CommandInputs &in);

// Keeps every command's enabled state, the menus shown, the format lists
// and the status bar's "Modified" panel in step with the active site, the
// experience level, the markup style and the clipboard.
class CommandStates : public QObject
{
    Q_OBJECT

public:
    CommandStates(frmMDI *mdi, std::vector<BoundCommand> commands);

    // Follows this site window's changes from now on.
    void watch(frmSite *site);
    // Reads the inputs again and applies them.
    void update();
    CommandInputs inputs() const;

    QLabel *modifiedPanel() const { return m_modifiedPanel; }

private:
    void clipboardChanged();

    frmMDI *m_mdi;
    std::vector<BoundCommand> m_commands;
    QLabel *m_modifiedPanel = nullptr;
    bool m_clipboardHasText = false;
};
