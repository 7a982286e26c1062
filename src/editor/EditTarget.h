#pragma once

class RichTextBox;

// What the editing commands, the format commands and the dialogs write
// into: a code view, and the snapshot that makes the change that follows
// one step of undo. The site window is one; program().editTarget() gives
// the active one.
class EditTarget
{
public:
    virtual RichTextBox *codeView() const = 0;
    virtual void snapShot() = 0;

protected:
    ~EditTarget() = default;
};
