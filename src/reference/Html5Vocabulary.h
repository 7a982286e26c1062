#pragma once

#include <QList>
#include <QString>

// The elements of the current HTML standard with their own attributes and
// the global attributes every element takes, each with a one-line
// description. The tag reference's "HTML5" tab lists them; the code
// editor's completion is meant to draw its HTML5 names from here too.

struct Html5Attribute
{
    QString name;
    QString description;
};

struct Html5Element
{
    QString name;
    QString description;
    bool voidElement = false;             // no end tag
    QList<Html5Attribute> attributes;     // its own, without the global ones
};

// Every element, in alphabetical order.
const QList<Html5Element> &html5Elements();
// The attributes that every element takes.
const QList<Html5Attribute> &html5GlobalAttributes();
// The element of that name (letter case ignored), or null.
const Html5Element *html5Element(const QString &name);
