#pragma once

#include <QString>
#include <QStringList>

// How a picked file becomes a reference in markup. With copying on, the
// file is copied into the active site's private directory (or, for a site
// never saved, into the program's private directory, remembered in the
// site's pending copies) and referred to as "Private/" + title; with copying
// off it stays where it is and is referred to by its file address.
// A copy that fails is reported to the user; the reference is given all the
// same. An empty path (nothing picked) copies nothing.
// A file already in the private directory under that name is never
// replaced: an identical one is used as it is, any other stays and the copy
// takes a free name ("logo-2.gif"), to which the reference then points.
QString objectReference(const QString &path, const QString &title);

// The files (canonical paths) the user picked with copying off, which pages
// refer to by their file address: the preview shows these and no other file
// outside a site's folder. Kept in the settings store, the newest last.
QStringList pickedFiles();
void rememberPickedFile(const QString &path);

// The copying half of objectReference: copies path into the private
// directory and gives the name it has there.
QString objectCopy(const QString &path, const QString &title);

// The name a copy is given for a name typed or picked: its last part only;
// a name with nothing left (".." or "dir/") gives the picked file's name.
QString copyName(const QString &path, const QString &typed);

// The link dialog's page picker: always copies; with a site directory the
// page goes into that directory and the link is the bare title.
QString pageReference(const QString &path, const QString &title);
