#pragma once

#include "platform/MarkupStyle.h"
#include <QDialog>
#include <QString>
#include <array>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

struct ListFields
{
    QString listType;          // "ordered", "unordered" or "image"
    QString contents;          // one item a line, CR LF line breaks
    bool copyToPrivate = true;
    QString bulletImagePath;
    QString bulletImageTitle;
    MarkupStyle style = MarkupStyle::Classic;
};

// The whole list, each line ending with CR LF. Modern: an image list is an
// unordered list without bullets whose items start with the picture.
QString composeList(const ListFields &fields);

// Wraps the selection of the active code view in one LI element.
void insertListItem(MarkupStyle style = MarkupStyle::Classic);

// The lists dialog: ordered, unordered or image list from one item a line.
// The picture of an image list is kept from one opening to the next.
class frmLists : public QDialog
{
    Q_OBJECT

public:
    explicit frmLists(const QString &listType, QWidget *parent = nullptr);

    // Creates the dialog for listType, shows it modally and deletes it.
    static void run(const QString &listType);

    QPlainTextEdit *Text1 = nullptr;
    std::array<QRadioButton *, 3> Option1 {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    QString listType;

    // Mouse released over an option button.
    void Option1_MouseUp(int index);
    void cmdOK_Click();
};
