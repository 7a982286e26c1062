#pragma once

// Positions of the buttons on the two toolbars, counted from 1 with the
// separators included, as the object names Toolbar1_N and Toolbar2_N and
// frmMDI::toolbar1Button / toolbar2Button count them. Plain numbers, so
// every floor may name a button by its place.

namespace Toolbar1 {
enum Button : int {
    NewPage = 1,
    AddPage,
    SavePage,
    Separator1,
    Bold,
    Italic,
    Underline,
    Separator2,
    Cut,
    Copy,
    Paste,
    Separator3,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Separator4,
    AlignTop,
    AlignMiddle,
    AlignBottom,
    Separator5,
    Undo,
    Redo,
    Separator6,
    RefreshViewer,
    LineBreak,
};
} // namespace Toolbar1

namespace Toolbar2 {
enum Button : int {
    NewFramedPage = 1,
    Separator1,
    HypertextLink,
    Separator2,
    Image,
    Audio,
    Separator3,
    Table,
    TableRow,
    TableColumn,
    Separator4,
    FormDefinition,
    FormObject,
    Separator5,
    OrderedList,
    UnorderedList,
    Separator6,
    HorizontalLine,
};
} // namespace Toolbar2
