#include "preview/frmHTMLWebster.h"

#include "app/Program.h"
#include "editor/InsertMarkup.h"
#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "preview/PreviewFile.h"

#include <QFileInfo>
#include <QAbstractTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

frmHTMLWebster::frmHTMLWebster(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHTMLWebster"));
    setWindowTitle(QStringLiteral("HTML Viewer"));
    Webster1 = new QTextBrowser(this);
    Webster1->setObjectName(QStringLiteral("Webster1"));
    Webster1->setAccessibleName(QStringLiteral("Page preview"));
    Webster1->setOpenLinks(false);
    viewerUp = true;
}

frmHTMLWebster::~frmHTMLWebster()
{
    viewerUp = false;
}

void frmHTMLWebster::updateHTMLControl(const QString &tmpFile)
{
    // A preview file that could not be written shows from memory.
    const QString html = readPreview(tmpFile);
    if (!html.isEmpty() || regularFileReadable(tmpFile)) {
        const QString dir = QFileInfo(tmpFile).absolutePath();
        // The same file shown again stays where the user had scrolled it.
        const bool same = tmpFile == m_loadedFile;
        const int x = Webster1->horizontalScrollBar()->value();
        const int y = Webster1->verticalScrollBar()->value();
        // Relative references ("Private/a.gif") resolve from the file's directory.
        Webster1->setSearchPaths({dir});
        Webster1->document()->setBaseUrl(QUrl::fromLocalFile(dir + QLatin1Char('/')));
        Webster1->setHtml(html);
        m_loadedFile = tmpFile;
        if (same) {
            // The scroll range follows the layout, so lay the page out first.
            Webster1->document()->documentLayout()->documentSize();
            Webster1->horizontalScrollBar()->setValue(x);
            Webster1->verticalScrollBar()->setValue(y);
        }
    }
    if (RichTextBox *view = activeCodeView())
        view->setFocus();
}

void frmHTMLWebster::closeEvent(QCloseEvent *e)
{
    viewerUp = false;
    QWidget::closeEvent(e);
}

void frmHTMLWebster::showEvent(QShowEvent *e)
{
    viewerUp = true;
    QWidget::showEvent(e);
}

void frmHTMLWebster::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!isMinimized() && height() > 0)
        Webster1->setGeometry(rect());
}
