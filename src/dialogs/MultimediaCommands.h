#pragma once

#include "platform/MarkupStyle.h"
#include <QString>

// The commands that insert a reference to a picked media or object file.
enum class MediaCommand { Audio, Video, Shockwave, EmbedObject, BackgroundSound };

// The file dialog each command shows.
struct MediaFileDialog
{
    QString title;
    QString filter;
};
MediaFileDialog mediaFileDialog(MediaCommand command);

// The element for a file reference ("Private/" + title when the file was
// copied, its file address otherwise), ending in CR LF. Modern: <audio> and
// <video> with controls; the other objects stay embedded.
QString composeMediaMarkup(MediaCommand command, const QString &reference, bool copied,
                           MarkupStyle style = MarkupStyle::Classic);

// A layout control's file text between two line breaks.
QString composeLayoutControl(const QString &fileText);

// The menu commands: pick the file, then insert at the caret of the active
// site's code view. A cancelled file dialog changes nothing.
void insertMediaObject(MediaCommand command);
void insertAudio();
void insertVideo();
void insertShockwave();
void insertEmbedObject();
void setBackgroundSound();
void insertLayoutControl();
