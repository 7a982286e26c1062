/*
 * Shows the manual in a single help window that is created on demand and deleted when closed.
 * showHelp makes or reuses the window and passes the request to open, which finds the manual,
 * loads it if it is not already loaded and, when asked, goes to the contents. m_file holds the
 * manual now loaded and is empty when none was found.
 */
#include "app/HelpWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The window deletes itself on closing, and the QPointer then becomes null, so the next showHelp
// makes a new one.
QPointer<HelpWindow> g_window;

const QString kManualName = QStringLiteral("Pagewhirl.hlp");
const QString kBuiltInManual = QStringLiteral(":/Pagewhirl.hlp");

// The file asked for comes first, then a manual beside the program, then the built-in one; an
// empty result means none exists.
QString findManual(const QString &file)
{
    if (!file.isEmpty() && QFileInfo(file).isFile())
        return file;
    const QString besideProgram = QCoreApplication::applicationDirPath() + QLatin1Char('/') + kManualName;
    if (QFileInfo(besideProgram).isFile())
        return besideProgram;
    if (QFileInfo(kBuiltInManual).exists())
        return kBuiltInManual;
    return QString();
}

QUrl urlOf(const QString &file)
{
    // QUrl needs the qrc scheme for a resource path: ":/Pagewhirl.hlp" becomes
    // "qrc:/Pagewhirl.hlp".
    if (file.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + file);
    return QUrl::fromLocalFile(file);
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Pagewhirl Help"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/pagewhirl.svg")));
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window does not keep the program running after exit.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("Manual"));
    m_browser->setOpenExternalLinks(true);

    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *contents = m_tools->addAction(QIcon::fromTheme(QStringLiteral("go-home")), tr("&Contents"));
    contents->setObjectName(QStringLiteral("helpContents"));
    QAction *back = m_tools->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), tr("&Back"));
    back->setObjectName(QStringLiteral("helpBack"));
    back->setShortcut(QKeySequence::Back);
    QAction *forward = m_tools->addAction(QIcon::fromTheme(QStringLiteral("go-next")), tr("&Forward"));
    forward->setObjectName(QStringLiteral("helpForward"));
    forward->setShortcut(QKeySequence::Forward);
    // The browser's signals switch these two on once there is a page to go to.
    back->setEnabled(false);
    forward->setEnabled(false);
    auto *closeWindow = new QAction(this);
    closeWindow->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(closeWindow);
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    connect(contents, &QAction::triggered, this, &HelpWindow::showContents);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools);
    layout->addWidget(m_browser);

    resize(720, 640);
}

HelpWindow *HelpWindow::current()
{
    return g_window.data();
}

HelpWindow *HelpWindow::showHelp(const QString &file, int command)
{
    if (!g_window) {
        g_window = new HelpWindow;
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->availableGeometry();
            g_window->move(s.x() + (s.width() - g_window->width()) / 2,
                           s.y() + (s.height() - g_window->height()) / 2);
        }
    }
    g_window->open(file, command);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window.data();
}

void HelpWindow::open(const QString &file, int command)
{
    const QString found = findManual(file);
    if (found.isEmpty()) {
        // With m_file empty, showContents does nothing, and the next manual found counts as new
        // and is loaded.
        m_file.clear();
        m_browser->setHtml(QStringLiteral("<h2>Pagewhirl Help</h2><p>The help file %1 could not be found.</p>")
                               .arg(file.toHtmlEscaped()));
        return;
    }
    // The same manual is not loaded again, so a reader keeps the page and the history unless the
    // command asks for the contents.
    if (found != m_file) {
        m_file = found;
        m_browser->clearHistory();
        // The type is stated because the ending .hlp does not mark the content as HTML.
        m_browser->setSource(urlOf(found), QTextDocument::HtmlResource);
    }
    if (command == kHelpContents)
        showContents();
}

void HelpWindow::showContents()
{
    if (m_file.isEmpty())
        return;
    QUrl contents = urlOf(m_file);
    contents.setFragment(QStringLiteral("contents"));
    if (m_browser->source() != contents)
        m_browser->setSource(contents, QTextDocument::HtmlResource);
    // Scrolls even when the source was already right, since the reader may have moved away from
    // the anchor without changing the address.
    m_browser->scrollToAnchor(QStringLiteral("contents"));
}
