#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgResult { OK, Cancel, Yes, No };

class CommonDialog;

// Who answers the dialogs: Qt's own dialogs, or a test's script.
class DialogBackend
{
public:
    virtual ~DialogBackend() = default;
    // Each returns false when the user cancelled.
    virtual bool showOpen(CommonDialog &d) = 0;
    virtual bool showSave(CommonDialog &d) = 0;
    virtual bool showColor(CommonDialog &d) = 0;
    virtual bool showFont(CommonDialog &d) = 0;
    virtual bool showPrinter(CommonDialog &d, QPrinter &printer) = 0;
    virtual void showHelp(CommonDialog &d) = 0;
    virtual MsgResult messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                                 const QString &title) = 0;
};

// The program's one common dialog object. Callers set the properties they
// rely on, call a show operation and read the results. A cancelled dialog
// returns false from its show operation and leaves the results unchanged.
class CommonDialog
{
public:
    bool cancelError = false;
    QString fileName;
    QString fileTitle;
    QString filter;
    QString initDir;
    QString dialogTitle;
    // The extension ("site") a save gives a name typed without one.
    QString defaultExt;
    int flags = 0;
    quint32 color = 0;
    QString fontName;
    double fontSize = 0;
    QString helpFile;
    int helpCommand = 0;

    bool showOpen();
    bool showSave();
    bool showColor();
    bool showFont();
    bool showPrinter(QPrinter &printer);
    void showHelp();

    // Sets fileName and fileTitle from a chosen path.
    void setChosenFile(const QString &path);
};

CommonDialog &commonDialog();

// One message box routine for the whole program.
MsgResult messageBox(const QString &text, MsgButtons buttons = MsgButtons::OK,
                     MsgIcon icon = MsgIcon::None, const QString &title = QStringLiteral("Pagewhirl"));

DialogBackend &dialogBackend();
// Installs a backend (tests); nullptr restores Qt's own dialogs.
void setDialogBackend(std::unique_ptr<DialogBackend> backend);

// The help viewer that showHelp opens with Qt's dialogs; the main window sets it.
void setHelpViewer(std::function<void(const QString &file, int command)> viewer);

// The path with "." + ext appended when its file name has no extension.
QString withDefaultExtension(const QString &path, const QString &ext);

// "Desc (*.a; *.b)|*.a;*.b|..." to Qt's "Desc (*.a *.b);;...".
QString toQtFilter(const QString &filter);
// The patterns of a filter ("*.a", "*.b", ...), blanks removed.
QStringList filterPatterns(const QString &filter);

// Flag values used by callers.
constexpr int kOpenFlags = 4100;       // file must exist, no read-only box
constexpr int kSaveFlags = 0x200006;   // long names, ask before overwriting, no read-only box

// The open dialog as the file pickers show it: CancelError on, FileName
// empty, the given title and filter, kOpenFlags. False when the user
// cancelled; otherwise commonDialog() holds the choice.
bool showOpenFile(const QString &dialogTitle, const QString &filter);
