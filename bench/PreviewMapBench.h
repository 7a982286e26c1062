#pragma once

inline constexpr const char *kPreviewMapSwitch = "--preview-map";

// Runs the preview map figures in a process of their own (they need the
// browser engine) when argv holds kPreviewMapSwitch: the map of a 1 MB page
// after its load, a Ctrl+click to the caret on its tag, and a caret rest to
// the outline drawn. Returns the exit code, or -1 when not asked.
int runPreviewMapIfAsked(int argc, char **argv);
