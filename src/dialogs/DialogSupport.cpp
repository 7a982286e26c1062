#include "dialogs/DialogSupport.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "dialogs/NumberBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

int wholeNumber(const QString &text)
{
    const double n = std::trunc(leadingNumber(text));
    if (std::isnan(n))
        return 0;
    return int(std::clamp(n, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

QString optionalAttribute(const char *name, const QString &value)
{
    if (value.isEmpty())
        return {};
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

QWidget *dialogOwner()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return program().mainWindow.data();
}

QBoxLayout *okCancelButtons(QDialog *dialog, QPushButton **ok, QPushButton **cancel, Qt::Orientation orientation)
{
    *ok = new QPushButton(QStringLiteral("OK"), dialog);
    (*ok)->setObjectName(QStringLiteral("cmdOK"));
    (*ok)->setDefault(true);
    *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    (*cancel)->setObjectName(QStringLiteral("cmdCancel"));
    (*cancel)->setAutoDefault(false);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    const bool row = orientation == Qt::Horizontal;
    auto *layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (row)
        layout->addStretch(1);
    layout->addWidget(*ok);
    layout->addWidget(*cancel);
    if (!row)
        layout->addStretch(1);
    return layout;
}

QToolButton *pictureButton(const char *objectName, const QString &toolTip, const QString &themeIcon,
                           QStyle::StandardPixmap fallback, QWidget *parent, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setIcon(QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback)));
    b->setToolTip(toolTip);
    if (!caption.isEmpty()) {
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}
