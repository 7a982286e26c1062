/*
 * Finds tabs and list items by their exact text and sends real mouse events to their centres. A
 * missing one fails the test, but the failed check returns only from the helper.
 */
#pragma once

// Helpers for the tests that work the HTML Tags window through its widgets.

#include "reference/frmTags.h"

#include <QListWidget>
#include <QTabBar>
#include <QtTest>

inline void clickTab(frmTags &dlg, const QString &caption)
{
    for (int i = 0; i < dlg.TabStrip1->count(); ++i) {
        if (dlg.TabStrip1->tabText(i) == caption) {
            QTest::mouseClick(dlg.TabStrip1, Qt::LeftButton, {}, dlg.TabStrip1->tabRect(i).center());
            return;
        }
    }
    QFAIL(qPrintable("no tab " + caption));
}

inline QPoint itemCentre(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return {-1, -1};
    // Scrolling comes first because the rectangle is in viewport coordinates, and an item out of
    // view would give a point that cannot be clicked. {-1, -1} means not found.
    list->scrollToItem(found.first());
    return list->visualItemRect(found.first()).center();
}

inline void clickItem(QListWidget *list, const QString &text)
{
    const QPoint at = itemCentre(list, text);
    QVERIFY2(at.x() >= 0, qPrintable("no item " + text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

inline void doubleClickItem(QListWidget *list, const QString &text)
{
    const QPoint at = itemCentre(list, text);
    QVERIFY2(at.x() >= 0, qPrintable("no item " + text));
    // A single click on the item comes before the double click, as with a real mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
