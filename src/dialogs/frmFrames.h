#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// One frame row (A, B or C) of the frame wizard.
struct FrameRow
{
    QString source;                  // Text1
    QString name;                    // Text2
    bool noResize = false;           // Check1
    QString scrolling;               // Combo1
    QString width = QStringLiteral("*");          // Text3
    QString height = QStringLiteral("*");         // Text4
    QString marginWidth = QStringLiteral("0");    // Text5
    QString marginHeight = QStringLiteral("0");   // Text6
};

struct FramesFields
{
    int frameLayout = 1;             // 1 to 5
    std::array<FrameRow, 3> rows;    // A, B, C
};

// "X,Y" from two size fields; "*,*" when both are empty.
QString frameSizeList(const QString &x, const QString &y);
// The FRAME line of one row, indented by the given number of spaces, CR LF at its end.
QString composeFrameLine(const FrameRow &row, int indent);
// The frame set of the chosen layout followed by the NOFRAME tail.
QString composeFrameSet(const FramesFields &fields);
// OK's guard: a source in any of the three rows, hidden row C included.
bool hasFrameSource(const FramesFields &fields);

// Adds a page to the active site and puts the markup in place of the new
// page's <BODY> tag. A full site gets no page: the user is told, and the
// current page stays as it is. False when no page was made.
bool insertFramedPage(const QString &markup);

// The frame wizard: a new page whose body is a frame set.
class frmFrames : public QDialog
{
    Q_OBJECT

public:
    explicit frmFrames(QWidget *parent = nullptr);

    int frameLayout = 1;

    std::array<QLabel *, 3> Label1 {};
    std::array<QLineEdit *, 3> Text1 {};
    std::array<QToolButton *, 3> SSCommand6 {};
    std::array<QLineEdit *, 3> Text2 {};
    std::array<QCheckBox *, 3> Check1 {};
    std::array<QComboBox *, 3> Combo1 {};
    std::array<QLineEdit *, 3> Text3 {};
    std::array<QLineEdit *, 3> Text4 {};
    std::array<QLineEdit *, 3> Text5 {};
    std::array<QLineEdit *, 3> Text6 {};
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    std::array<QToolButton *, 5> SSCommand {};   // SSCommand1 to SSCommand5
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Shows the rows and size fields the layout uses; typed values stay.
    void chooseLayout(int layout);
    FramesFields fields() const;

private:
    void pickPage(int row);
    void cmdOK_Click();
};
