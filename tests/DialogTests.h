#pragma once

// Helpers for the tests that drive the insertion dialogs through their widgets.

#include "TestHarness.h"
#include "platform/Windows.h"
#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"

#include <QAbstractButton>
#include <QDialog>
#include <QScopeGuard>
#include <QtTest>
#include <functional>

// The active page holding only "<BODY>" CR LF "</BODY>", the caret after "<BODY>".
inline RichTextBox *preparePage()
{
    RichTextBox *view = activeCodeView();
    view->setText(QStringLiteral("<BODY>\r\n</BODY>"));
    view->setSelStart(6);
    view->setSelLength(0);
    return view;
}

// That page with the text inserted at the caret.
inline QString pageWith(const QString &inserted)
{
    return QStringLiteral("<BODY>") + inserted + QStringLiteral("\r\n</BODY>");
}

// Lines, each followed by CR LF.
inline QString lines(const QStringList &l)
{
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Clicks a check box or option button on its indicator, as a person would.
inline void clickBox(QAbstractButton *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Gives a widget the focus and then takes it away, as a click elsewhere would.
inline void leave(QWidget *box, QWidget *next)
{
    QVERIFY(waitUntilActive(box));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    next->setFocus();
    QTRY_VERIFY(next->hasFocus());
}

// Runs body inside the next modal dialog, which must be a D; a dialog that a
// failed check left open is closed so that the test goes on.
template <class D>
void whenDialogShown(std::function<void(D *)> body)
{
    whenModalShown([body](QWidget *w) {
        const auto closer = qScopeGuard([w] {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        });
        D *dlg = qobject_cast<D *>(w);
        QVERIFY2(dlg, qPrintable(w->objectName()));
        body(dlg);
    });
}

// Runs command, the routine of a menu entry, and works the dialog it opens
// with body.
template <class D>
void openWith(std::function<void()> command, std::function<void(D *)> body)
{
    whenDialogShown<D>(std::move(body));
    command();
}

// What a menu entry that shows a dialog of its own does: the dialog, shown
// modally.
template <class D>
void showModal()
{
    D dialog;
    showDialog(&dialog, true);
}
