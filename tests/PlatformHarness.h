#pragma once

#include "platform/CommonDialog.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;

// One answer a scripted dialog gives.
struct ScriptedAnswer
{
    enum Kind { File, Cancel, Color, Font, Printer, Message } kind = Cancel;
    QString path;          // File: the chosen path; Printer: the PDF to print to
    quint32 color = 0;
    QString fontName;
    double fontSize = 0;
    MsgResult message = MsgResult::OK;
};

// What a dialog was asked to show.
struct ShownDialog
{
    QString kind;          // "open", "save", "color", "font", "printer", "help", "message"
    QString title;
    QString filter;
    QString initDir;
    int flags = 0;
    QString text;          // message text, or help file
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
};

// Answers every dialog from a queue; an empty queue answers Cancel.
class ScriptedDialogs : public DialogBackend
{
public:
    QList<ScriptedAnswer> answers;
    QList<ShownDialog> shown;

    void pushFile(const QString &path) { ScriptedAnswer a; a.kind = ScriptedAnswer::File; a.path = path; answers.append(a); }
    void pushCancel() { answers.append(ScriptedAnswer {}); }
    void pushColor(quint32 c) { ScriptedAnswer a; a.kind = ScriptedAnswer::Color; a.color = c; answers.append(a); }
    void pushFont(const QString &name, double size)
    {
        ScriptedAnswer a; a.kind = ScriptedAnswer::Font; a.fontName = name; a.fontSize = size; answers.append(a);
    }
    void pushPrinter(const QString &pdf) { ScriptedAnswer a; a.kind = ScriptedAnswer::Printer; a.path = pdf; answers.append(a); }
    void pushMessage(MsgResult r) { ScriptedAnswer a; a.kind = ScriptedAnswer::Message; a.message = r; answers.append(a); }

    bool showOpen(CommonDialog &d) override;
    bool showSave(CommonDialog &d) override;
    bool showColor(CommonDialog &d) override;
    bool showFont(CommonDialog &d) override;
    bool showPrinter(CommonDialog &d, QPrinter &printer) override;
    void showHelp(CommonDialog &d) override;
    MsgResult messageBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;

    // Messages shown so far, texts only.
    QStringList messages() const;

private:
    ScriptedAnswer take();
    bool showFile(CommonDialog &d, const char *kind);
};

// A fresh application directory, settings store and system directory per
// test, with scripted dialogs; enough for the platform classes, which know
// nothing of the program above them.
class PlatformEnv
{
public:
    // systemDirWithEngine: whether the system directory holds the engine's
    // helper program (true picks the browser-engine viewer).
    explicit PlatformEnv(bool systemDirWithEngine = false);
    ~PlatformEnv();

    QString appDir() const { return m_home.path(); }
    QString path(const QString &relative) const { return m_home.filePath(relative); }
    ScriptedDialogs &dialogs() { return *m_dialogs; }

    // Writes a file (creating its directory) and returns its path.
    QString writeFile(const QString &relative, const QByteArray &bytes) const;
    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
    QTemporaryDir m_system;
    ScriptedDialogs *m_dialogs = nullptr;
};

// Runs action once the next modal dialog is up and active (from inside its
// event loop).
void whenModalShown(std::function<void(QWidget *)> action);

// Makes w's window the active one and waits until it is; false if it never
// became active.
bool waitUntilActive(QWidget *w);

// Shows window, makes it the active one and gives w the focus, waiting for
// each; a check fails where either never happens.
void focusAndWait(QWidget *window, QWidget *w);

// Whether entry (0 the first, -1 the last) of a "Desc|patterns|..." filter
// lists a file of that name, letter case ignored as in the file dialog.
bool filterShows(const QString &filter, int entry, const QString &fileName);
