#pragma once

#include <QString>

class QCheckBox;
class QGridLayout;
class QLineEdit;

// A labelled text box in the next row of a two-column property grid;
// number-only boxes follow the number-only rule.
QLineEdit *addPropertyField(QGridLayout *grid, const QString &label, const QString &objectName,
                            bool numberOnly = false);

// The four number-only size boxes of an applet or object, in the next rows:
// "Width" (Text2), "Height" (Text3), "Vertical Space" (Text4) and
// "Horizontal Space" (Text5).
struct SizeFields
{
    QLineEdit *width = nullptr;
    QLineEdit *height = nullptr;
    QLineEdit *vspace = nullptr;
    QLineEdit *hspace = nullptr;
};
SizeFields addSizeFields(QGridLayout *grid);

// The code base pair in the next rows: check box "Include Code Base:"
// (Check1, clear) and below it Text8 ("http://", enabled only while the box
// is ticked; its text stays either way).
QCheckBox *addCodeBaseFields(QGridLayout *grid, QLineEdit **text8);
