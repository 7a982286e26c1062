/*
 * Lets dialogs and windows be tested without a user. The scripted backend records what a dialog
 * was asked to show and, except for help, takes one answer from its queue and copies the result
 * into the dialog or printer. Answers must therefore be queued in the order the dialogs will open.
 * PlatformEnv points the environment variables at its temporary folders and installs that backend
 * for its own lifetime. The free functions poll for real modal windows, wait for activation and
 * focus, and test file filters.
 */
#include "PlatformHarness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

ScriptedAnswer ScriptedDialogs::take()
{
    if (answers.isEmpty())
        return ScriptedAnswer {};
    return answers.takeFirst();
}

bool ScriptedDialogs::showFile(CommonDialog &d, const char *kind)
{
    ShownDialog s;
    s.kind = QString::fromLatin1(kind);
    s.title = d.dialogTitle;
    s.filter = d.filter;
    s.initDir = d.initDir;
    s.flags = d.flags;
    shown.append(s);
    // The answer leaves the queue even when its kind does not fit. A queued colour met by a file
    // dialog counts as a cancel, and the next colour dialog no longer finds it.
    const ScriptedAnswer a = take();
    if (a.kind != ScriptedAnswer::File)
        return false;
    d.setChosenFile(a.path);
    return true;
}

bool ScriptedDialogs::showOpen(CommonDialog &d) { return showFile(d, "open"); }
bool ScriptedDialogs::showSave(CommonDialog &d) { return showFile(d, "save"); }

bool ScriptedDialogs::showColor(CommonDialog &d)
{
    ShownDialog s;
    s.kind = QStringLiteral("color");
    shown.append(s);
    const ScriptedAnswer a = take();
    if (a.kind != ScriptedAnswer::Color)
        return false;
    d.color = a.color;
    return true;
}

bool ScriptedDialogs::showFont(CommonDialog &d)
{
    ShownDialog s;
    s.kind = QStringLiteral("font");
    s.flags = d.flags;
    shown.append(s);
    const ScriptedAnswer a = take();
    if (a.kind != ScriptedAnswer::Font)
        return false;
    d.fontName = a.fontName;
    d.fontSize = a.fontSize;
    return true;
}

bool ScriptedDialogs::showPrinter(CommonDialog &, QPrinter &printer)
{
    ShownDialog s;
    s.kind = QStringLiteral("printer");
    shown.append(s);
    const ScriptedAnswer a = take();
    if (a.kind != ScriptedAnswer::Printer)
        return false;
    // Printing goes to a PDF at the scripted path, so no real printer is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(a.path);
    return true;
}

// Only records the request: help has no result, so the queue is left as it is.
void ScriptedDialogs::showHelp(CommonDialog &d)
{
    ShownDialog s;
    s.kind = QStringLiteral("help");
    s.text = d.helpFile;
    s.flags = d.helpCommand;
    shown.append(s);
}

MsgResult ScriptedDialogs::messageBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    ShownDialog s;
    s.kind = QStringLiteral("message");
    s.title = title;
    s.text = text;
    s.buttons = buttons;
    s.icon = icon;
    shown.append(s);
    const ScriptedAnswer a = take();
    if (a.kind == ScriptedAnswer::Message)
        return a.message;
    // Without a message answer, a box with just an OK button returns OK and other boxes return
    // Cancel. This also holds after pushCancel().
    return buttons == MsgButtons::OK ? MsgResult::OK : MsgResult::Cancel;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const ShownDialog &s : shown)
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

PlatformEnv::PlatformEnv(bool systemDirWithEngine)
{
    qputenv("PAGEWHIRL_HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_config.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("PAGEWHIRL_SYSTEM_DIR", m_system.path().toLocal8Bit());
    if (systemDirWithEngine) {
        QFile f(m_system.filePath(QStringLiteral("QtWebEngineProcess")));
        // Opening for writing creates the file, and it stays empty because nothing is written to
        // it.
        f.open(QIODevice::WriteOnly);
    }
    auto backend = std::make_unique<ScriptedDialogs>();
    // The backend is handed over in the next call, so this raw pointer is only borrowed. It serves
    // dialogs() until the destructor replaces the backend.
    m_dialogs = backend.get();
    setDialogBackend(std::move(backend));
    // The common dialog object outlives a single test, so fields set by an earlier one are cleared
    // here.
    commonDialog() = CommonDialog();
}

PlatformEnv::~PlatformEnv()
{
    setDialogBackend(nullptr);
}

// An absolute path is used as it is; any other is placed under the application directory.
QString PlatformEnv::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString p = QFileInfo(relative).isAbsolute() ? relative : m_home.filePath(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return p;
}

QByteArray PlatformEnv::readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Polls every 10 ms, since the caller is about to block in the dialog's own event loop, where the
// timer still fires. The action runs once, for the first modal widget that differs from the one up
// at the time of the call.
void whenModalShown(std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The dialog that is up now (the one whose body asks for the next) is not
    // the next one.
    const QPointer<QWidget> current = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, [timer, action, current] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != current) {
            // The timer stops before the wait below. That wait processes events, and another tick
            // during it would start the action a second time.
            timer->stop();
            timer->deleteLater();
            // NOTE: a dialog is modal as soon as it is shown, but the window
            // system makes it the active window only later; until then no
            // widget in it has the focus and no focus change reaches it.
            if (!waitUntilActive(w))
                qWarning("the dialog %s never became the active window", qPrintable(w->objectName()));
            action(w);
        }
    });
    timer->start();
}

bool waitUntilActive(QWidget *w)
{
    QWidget *window = w->window();
    if (!window->isActiveWindow())
        window->activateWindow();
    return QTest::qWaitForWindowActive(window, 20000);
}

// The focus is requested only after activation, because a widget has no focus while its window is
// inactive. A failed check returns from this helper only; the caller carries on.
void focusAndWait(QWidget *window, QWidget *w)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
}

// Descriptions and patterns alternate between the bars. "Pages|*.htm;*.html|All|*.*" has 4 items
// and so 2 entries; entry -1 becomes index 1 and reads item 3, "*.*". An entry out of range gives
// false.
bool filterShows(const QString &filter, int entry, const QString &fileName)
{
    const QStringList items = filter.split(QLatin1Char('|'));
    const int entries = int(items.size()) / 2;
    const int index = entry < 0 ? entries + entry : entry;
    if (index < 0 || index >= entries)
        return false;
    for (const QString &p : items.at(2 * index + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The expression is anchored, so the whole name must match: "*.htm" does not accept
        // "a.html".
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}
