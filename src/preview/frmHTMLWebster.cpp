#include "preview/frmHTMLWebster.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QResizeEvent>
#include <QTextBrowser>
#include <QUrl>

frmHTMLWebster::frmHTMLWebster(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHTMLWebster"));
    setWindowTitle(QStringLiteral("HTML Viewer"));
    Webster1 = new QTextBrowser(this);
    Webster1->setObjectName(QStringLiteral("Webster1"));
    Webster1->setOpenLinks(false);
    viewerUp = true;
}

frmHTMLWebster::~frmHTMLWebster()
{
    viewerUp = false;
}

void frmHTMLWebster::updateHTMLControl(const QString &tmpFile)
{
    const QUrl url = QUrl::fromLocalFile(tmpFile);
    // The browser caches nothing of its own; a new load reads the file again.
    Webster1->clearHistory();
    Webster1->setSource(QUrl());
    Webster1->setSource(url, QTextDocument::HtmlResource);
    Webster1->reload();
    if (Program &p = program(); p.activeSite && p.activeSite->Text1)
        p.activeSite->Text1->setFocus();
}

void frmHTMLWebster::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!isMinimized() && height() > 0)
        Webster1->setGeometry(rect());
}
