#pragma once

#include "check/MarkupCheck.h"

// The check's options in section "Options" of the settings store. A missing
// or unknown value reads as its default. In the Modern markup style a page
// without a document type is checked as HTML5, whatever the assumed type says.
CheckOptions readCheckOptions();
void saveCheckOptions(const CheckOptions &options);
