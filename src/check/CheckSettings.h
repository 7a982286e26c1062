#pragma once

#include "check/MarkupCheck.h"

// The check's options in section "Options" of the settings store. A missing
// or unknown value reads as its default.
CheckOptions readCheckOptions();
void saveCheckOptions(const CheckOptions &options);
