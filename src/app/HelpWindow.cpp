#include "app/HelpWindow.h"

#include "platform/Pictures.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<HelpWindow> g_window;

const QString kManualName = QStringLiteral("Pagewhirl.hlp");
const QString kBuiltInManual = QStringLiteral(":/Pagewhirl.hlp");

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
    setWindowIcon(picture(QStringLiteral("pagewhirl")));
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

    m_tools->addSeparator();
    auto *searchLabel = new QLabel(tr("&Search:"), m_tools);
    m_search = new QLineEdit(m_tools);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setAccessibleName(tr("Search the manual"));
    m_search->setPlaceholderText(tr("Find in the manual"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(260);
    m_search->installEventFilter(this);
    searchLabel->setBuddy(m_search);
    searchLabel->setContentsMargins(6, 0, 4, 0);
    m_searchResult = new QLabel(m_tools);
    m_searchResult->setObjectName(QStringLiteral("helpSearchResult"));
    m_searchResult->setContentsMargins(6, 0, 6, 0);
    m_tools->addWidget(searchLabel);
    m_tools->addWidget(m_search);
    m_tools->addWidget(m_searchResult);
    auto *focusSearch = new QAction(this);
    focusSearch->setShortcut(QKeySequence::Find);
    addAction(focusSearch);
    connect(focusSearch, &QAction::triggered, this, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { findText(m_search->text(), false); });
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_searchResult->clear(); });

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
        m_file.clear();
        m_browser->setHtml(QStringLiteral("<h2>Pagewhirl Help</h2><p>The help file %1 could not be found.</p>")
                               .arg(file.toHtmlEscaped()));
        return;
    }
    if (found != m_file) {
        m_file = found;
        m_browser->clearHistory();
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
    m_browser->scrollToAnchor(QStringLiteral("contents"));
}

bool HelpWindow::findText(const QString &text, bool backward)
{
    m_searchResult->clear();
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (m_browser->find(text, flags))
        return true;
    // Past the last match the search starts again from the other end.
    QTextCursor wrap = m_browser->textCursor();
    wrap.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    const QTextCursor keep = m_browser->textCursor();
    m_browser->setTextCursor(wrap);
    if (m_browser->find(text, flags))
        return true;
    m_browser->setTextCursor(keep);
    m_searchResult->setText(tr("Not found"));
    return false;
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Shift+Return in the search box finds the previous match.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & Qt::ShiftModifier)) {
            findText(m_search->text(), true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
