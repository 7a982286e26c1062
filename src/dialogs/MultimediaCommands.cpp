/*
 * Inserts markup for a picked media file into the code view. Each media menu command passes its
 * MediaCommand to insertMediaObject, which shows the file dialog, has objectReference turn the
 * picked path into a reference, and hands the text from composeMediaMarkup to insertMarkup. The
 * layout control goes its own way, since the contents of its file are inserted instead of a
 * reference. The compose functions only build text from their arguments and touch no program
 * state.
 */
#include "dialogs/MultimediaCommands.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/ModernMarkup.h"
#include "dialogs/ObjectReference.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Windows.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// A filter alternates descriptions and patterns, separated by bars. A new extension has to go into
// both halves, since the description is only what the user reads.
MediaFileDialog mediaFileDialog(MediaCommand command)
{
    switch (command) {
    case MediaCommand::Audio:
        return {QStringLiteral("Insert an Audio Object ..."),
                QStringLiteral("All Audio Files (*.wav; *.au; *.midi; *.mid; *.ra; *.ram; *.mp3; *.ogg; *.oga; *.opus; *.flac; *.m4a; *.aac)"
                               "|*.wav;*.au;*.midi;*.mid;*.ra;*.ram;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.m4a;*.aac|All Files (*)|*")};
    case MediaCommand::Video:
        return {QStringLiteral("Insert a Video Object ..."),
                QStringLiteral("All Video Files (*.mpg; *.mpeg; *.mpe; *.mpv; *.avi; *.mov; *.qt; *.mp4; *.m4v; *.webm; *.ogv; *.mkv)"
                               "|*.mpg;*.mpeg;*.mpe;*.mpv;*.avi;*.mov;*.qt;*.mp4;*.m4v;*.webm;*.ogv;*.mkv|All Files (*)|*")};
    case MediaCommand::Shockwave:
        return {QStringLiteral("Insert a ShockWave file ..."), QStringLiteral("ShockWave Files (*.dcr)|*.dcr")};
    case MediaCommand::EmbedObject:
        return {QStringLiteral("Insert an Embed Object ..."), QStringLiteral("All Files (*.*)|*.*")};
    case MediaCommand::BackgroundSound:
        return {QStringLiteral("Select File For Background Sound ..."),
                QStringLiteral("Audio Files (*.wav; *.midi; *.mid; *.mp3; *.ogg; *.oga; *.opus; *.flac; *.m4a; *.aac)"
                               "|*.wav;*.midi;*.mid;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.m4a;*.aac|All Files (*)|*")};
    }
    // Reached only with a value outside the enumeration; title and filter are then empty.
    return {};
}

QString composeMediaMarkup(MediaCommand command, const QString &reference, bool copied, MarkupStyle style)
{
    if (style == MarkupStyle::Modern) {
        // The reference is escaped on the way, so the ampersand in "R&B.mp3" is written as an
        // entity.
        const QString modernSrc = htmlAttributeAlways("src", reference);
        // Every enumerator returns from this switch, so the Classic part below never sees a Modern
        // request for one of them. A new command needs a case in both switches.
        switch (command) {
        case MediaCommand::Audio:
            return QStringLiteral("<audio") + modernSrc + QStringLiteral(" controls></audio>") + kCrLf;
        case MediaCommand::Video:
            return QStringLiteral("<video") + modernSrc + QStringLiteral(" controls></video>") + kCrLf;
        case MediaCommand::Shockwave:
            return QStringLiteral("<embed") + modernSrc + QStringLiteral(" width=\"400\" height=\"400\">") + kCrLf;
        case MediaCommand::EmbedObject:
            return QStringLiteral("<embed") + modernSrc + QLatin1Char('>') + kCrLf;
        case MediaCommand::BackgroundSound:
            // HTML5 has no background sound: a looping player that starts by itself.
            return kCrLf + QStringLiteral("<audio") + modernSrc + QStringLiteral(" autoplay loop></audio>") + kCrLf;
        }
    }
    const QString src = QStringLiteral("SRC=\"") + reference + QLatin1Char('"');
    switch (command) {
    // These three share one element in Classic; only Modern tells them apart.
    case MediaCommand::Audio:
    case MediaCommand::Video:
    case MediaCommand::EmbedObject:
        return QStringLiteral("<EMBED ") + src + QLatin1Char('>') + kCrLf;
    case MediaCommand::Shockwave:
        return QStringLiteral("<EMBED ") + src + QStringLiteral(" WIDTH=400 HEIGHT=400>") + kCrLf;
    case MediaCommand::BackgroundSound:
        // NOTE: only the element referring to the file where it lies starts
        // with a line break of its own.
        return (copied ? QString() : kCrLf) + QStringLiteral("<BGSOUND LOOP=\"100\" ") + src
            + QLatin1Char('>') + kCrLf;
    }
    return {};
}

// The breaks are added even around empty text, which then gives just two line breaks.
QString composeLayoutControl(const QString &fileText)
{
    return kCrLf + fileText + kCrLf;
}

void insertMediaObject(MediaCommand command)
{
    // Tested before the dialog opens, so the user is not asked for a file that has nowhere to go.
    if (!program().editTarget())
        return;
    const MediaFileDialog d = mediaFileDialog(command);
    // This has to come before objectReference, which may already copy the file: a cancelled dialog
    // leaves the disk untouched.
    if (!showOpenFile(d.title, d.filter))
        return;
    const CommonDialog &cd = commonDialog();
    WaitCursor wait;
    // This is the option, not the outcome of a copy: with it set, objectReference gives a
    // "Private/" reference even when copying failed, and the markup follows suit.
    const bool copied = program().copyToPrivate;
    const QString reference = objectReference(cd.fileName, cd.fileTitle);
    insertMarkup(composeMediaMarkup(command, reference, copied, currentMarkupStyle()));
}

void insertAudio() { insertMediaObject(MediaCommand::Audio); }
void insertVideo() { insertMediaObject(MediaCommand::Video); }
void insertShockwave() { insertMediaObject(MediaCommand::Shockwave); }
void insertEmbedObject() { insertMediaObject(MediaCommand::EmbedObject); }
void setBackgroundSound() { insertMediaObject(MediaCommand::BackgroundSound); }

void insertLayoutControl()
{
    if (!program().editTarget())
        return;
    if (!showOpenFile(QStringLiteral("Insert an Layout Control ..."), QStringLiteral("HTML Layout (*.alx)|*.alx")))
        return;
    WaitCursor wait;
    const TextFileContent file = readTextFile(commonDialog().fileName);
    // A file that could not be read counts as empty text.
    insertMarkup(composeLayoutControl(file.ok ? file.text : QString()));
}
