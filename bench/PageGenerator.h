#pragma once

#include <QString>

// A realistic HTML page of about targetChars characters (CR LF line ends):
// head, headings, paragraphs with links and inline formats, images with
// quoted and unquoted values, tables, lists, forms, comments and scripts.
// The same seed gives the same page.
QString generatePage(int targetChars, unsigned seed = 1);
