#include "dialogs/DialogSupport.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QToolButton>

QString trimmedSelection()
{
    RichTextBox *view = activeCodeView();
    if (!view || view->selLength() <= 0)
        return {};
    const QString text = view->selText();
    int from = 0;
    int to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

QWidget *dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return program().mainWindow;
}

QLineEdit *namedLineEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QToolButton *pictureButton(const QString &name, const QString &icon, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    return b;
}
