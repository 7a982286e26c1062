/*
 * Small helpers shared by dialogs: they build named and labelled widgets, read the selection and
 * the program's options, and turn box text into numbers and attributes. The widget builders pass
 * the parent on, which then owns the widget, while okCancelButtons returns a layout the caller
 * still has to install.
 */
#include "dialogs/DialogSupport.h"

#include "app/Program.h"
#include "dialogs/NumberBox.h"
#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"
#include "platform/Pictures.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

QString imageFileFilter()
{
    return QStringLiteral("All Image Files (*.gif; *.jpg; *.jpeg; *.png; *.svg; *.webp; *.ico)"
                          "|*.gif;*.jpg;*.jpeg;*.png;*.svg;*.webp;*.ico"
                          "|GIF Images (*.gif)|*.gif|JPEG Images (*.jpg; *.jpeg)|*.jpg;*.jpeg"
                          "|PNG Images (*.png)|*.png|SVG Images (*.svg)|*.svg|WebP Images (*.webp)|*.webp"
                          "|Icons (*.ico)|*.ico|All Files (*)|*");
}

QString trimmedSelection()
{
    RichTextBox *view = activeCodeView();
    if (!view || view->selLength() <= 0)
        return {};
    const QString text = view->selText();
    int from = 0;
    int to = text.size();
    // Only spaces are cut; tabs and line breaks at the ends stay. For a selection of nothing but
    // spaces this loop stops at the end, and the next one has nothing left to do.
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
    return program().dialogOwner;
}

QLineEdit *namedLineEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLabel *fieldLabel(const QString &text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

QToolButton *pictureButton(const QString &name, const QString &icon, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    // The picture is looked up by its bare name: ":/icons/browse.svg" asks for "browse".
    b->setIcon(picture(QFileInfo(icon).baseName()));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    // The button has no text, so a screen reader needs the tip as its name.
    b->setAccessibleName(tip);
    return b;
}

int wholeNumber(const QString &text)
{
    // Cuts towards zero, so "-2.7" gives -2.
    const double n = std::trunc(leadingNumber(text));
    if (std::isnan(n))
        return 0;
    // Converting a double outside the range of int is undefined, so the value is clamped first:
    // "1e20" gives 2147483647.
    return int(std::clamp(n, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

MarkupStyle currentMarkupStyle()
{
    return program().markupStyle;
}

QString optionalAttribute(const char *name, const QString &value)
{
    if (value.isEmpty())
        return {};
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

QBoxLayout *okCancelButtons(QDialog *dialog, QPushButton **ok, QPushButton **cancel, Qt::Orientation orientation)
{
    *ok = new QPushButton(QStringLiteral("OK"), dialog);
    (*ok)->setObjectName(QStringLiteral("cmdOK"));
    (*ok)->setDefault(true);
    *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    (*cancel)->setObjectName(QStringLiteral("cmdCancel"));
    (*cancel)->setAutoDefault(false);
    // Only Cancel is wired here; the caller has to connect OK itself.
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    const bool row = orientation == Qt::Horizontal;
    auto *layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The stretch takes the spare room: ahead of the buttons in a row, which pushes them to the
    // far end, and after them in a column, which keeps them at the top.
    if (row)
        layout->addStretch(1);
    layout->addWidget(*ok);
    layout->addWidget(*cancel);
    if (!row)
        layout->addStretch(1);
    return layout;
}
