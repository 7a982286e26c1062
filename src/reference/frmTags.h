#pragma once

#include "reference/TagVocabulary.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabBar;

// The tag reference: nine categories of tags with their attributes, and a
// tenth tab "HTML5" with the elements of the current standard, whose
// selected entry's description shows under the lists. A
// double-click puts a tag or an attribute into the active site's page; on
// the "Skeleton" tab it locates the tag in the page instead and writes
// attributes into that existing tag.
class frmTags : public QDialog
{
    Q_OBJECT

public:
    explicit frmTags(QWidget *parent = nullptr);

    // The load handler: both lists and both labels empty, the first tab
    // selected, insertPosition 0. Run each time the dialog opens.
    void load();

    void init_syntax_array();
    void tagsLoop(int first, int last);
    void tag_start_with();
    void tag_end_with();
    void clearAttributes();
    void attributesLoop(int first, int last);
    void insertTag();
    void insertAttribute();

    // Event handlers.
    void TabStrip1_Click();
    void tagsList_Click();
    void tagsList_DblClick();
    void attributesList_DblClick();
    void cmdInsert_Click();
    void cmdCancel_Click();

    // The selected tab, counted from 1.
    int selectedTab() const;

    QTabBar *TabStrip1 = nullptr;
    QListWidget *tagsList = nullptr;
    QListWidget *attributesList = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblDescription = nullptr;   // what the selected HTML5 entry is
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdCancel = nullptr;

    SyntaxArray syntaxArray;
    // Where attributes are searched and placed from: the caret before the
    // last tag double-click (and, off the "Skeleton" tab, before the last
    // inserted tag).
    int insertPosition = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool onSkeletonTab() const { return selectedTab() == 1; }
    bool onHtml5Tab() const { return selectedTab() == kTagCategories + 1; }
    void html5TagClicked();
    void showHtml5Description();
    QString selectedTag() const;
    QString selectedAttribute() const;
};
