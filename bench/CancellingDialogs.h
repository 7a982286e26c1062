#pragma once

#include "platform/CommonDialog.h"

// Answers every dialog with Cancel; what a message does is the figure's own.
class CancellingDialogs : public DialogBackend
{
public:
    bool showOpen(CommonDialog &) override { return false; }
    bool showSave(CommonDialog &) override { return false; }
    bool showColor(CommonDialog &) override { return false; }
    bool showFont(CommonDialog &) override { return false; }
    bool showPrinter(CommonDialog &, QPrinter &) override { return false; }
    void showHelp(CommonDialog &) override {}
};
