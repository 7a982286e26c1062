#pragma once

// The command-line switch that runs the full-site memory figure on its own.
inline constexpr const char *kSiteMemorySwitch = "--site-memory";

// Sets up the environment the full-site run needs (its own application
// directory, settings and an empty system directory); call before the
// application object exists.
void prepareSiteMemoryRun();

// Opens a site of 128 generated pages of 50 KB from its site file through the
// main window, visits every tab and makes 15 insertions, each with its
// snapshot, on every page. Prints site_memory_128x50kb_mb, the peak resident
// memory of the process (VmHWM). Returns false when a step did not do its work.
bool runSiteMemory();
