#pragma once

#include <QString>

// How a picked file becomes a reference in markup. With copying on, the
// file is copied into the active site's private directory (or, for a site
// never saved, into the program's private directory, remembered in the
// site's pending copies) and referred to as "Private/" + title; with copying
// off it stays where it is and is referred to by its file address.
// A copy that fails is reported to the user; the reference is given all the
// same. An empty path (nothing picked) copies nothing.
QString objectReference(const QString &path, const QString &title);

// The link dialog's page picker: always copies; with a site directory the
// page goes into that directory and the link is the bare title.
QString pageReference(const QString &path, const QString &title);
