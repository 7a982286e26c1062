#pragma once

// The Modern-style rows of the composers' tables. Each composer's table test
// adds its rows beside its Classic ones; the HTML5 check of the markup style
// test puts every row's output into a Modern new page. A new Modern row goes
// here, so both see it.

#include "dialogs/MultimediaCommands.h"
#include "dialogs/frmForm.h"
#include "dialogs/frmFormObjects.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmLink.h"
#include "dialogs/frmLists.h"
#include "dialogs/frmScript.h"
#include "dialogs/frmTable.h"
#include "editor/FormattingCommands.h"

#include <QList>
#include <QString>

template <typename Input>
struct ModernRow
{
    const char *name;
    Input input;
    QString expected;
};

struct MediaInput
{
    MediaCommand command;
    QString reference;
    bool copied;
};

// An entry of the text format ("text"), font size ("size") or heading
// ("heading") list, wrapped around kTagListWord.
struct TagListInput
{
    QString list;
    int position;
};

struct FormatButtonInput
{
    int button;
    QString selected;
};

struct TextColorInput
{
    quint32 colour;   // as the colour dialog gives it, 0x00BBGGRR
    QString text;
};

inline const QString kTagListWord = QStringLiteral("x");

// The tags of list entry position in style, as the toolbar lists give them.
std::optional<TagPair> tagListTags(const QString &list, int position, MarkupStyle style);

QList<ModernRow<LinkFields>> modernAnchorRows();
QList<ModernRow<ImageFields>> modernImageRows();
QList<ModernRow<TableFields>> modernTableRows();
QList<ModernRow<ListFields>> modernListRows();
QList<ModernRow<FormFields>> modernFormDefinitionRows();
QList<ModernRow<FormFieldFields>> modernFormFieldRows();
QList<ModernRow<ScriptFields>> modernScriptRows();
QList<ModernRow<MediaInput>> modernMediaRows();
QList<ModernRow<TextColorInput>> modernTextColorRows();
QList<ModernRow<TagListInput>> modernTagListRows();
QList<ModernRow<FormatButtonInput>> modernFormatButtonRows();

// Every row above with what its composer writes for it, named
// "composer: row".
struct ModernOutput
{
    QString name;
    QString markup;
};
QList<ModernOutput> modernOutputs();
