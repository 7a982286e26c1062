#pragma once

// The command-line switch that runs the hostile-size figures in a process of
// their own.
inline constexpr const char *kHostileSizesSwitch = "--hostile-sizes";

// In the child (argv[1] is the switch): sets up a private application
// directory, opens a site file whose site name and page caption are 10 MB
// each, and the ActiveX dialog over a registry with one 60 MB control name
// and over one with 262,607 controls. Prints hostile_* figures; returns the
// process's exit code, or -1 when argv does not ask for this run.
int runHostileSizesProcess(int argc, char **argv);

// In the parent: runs the child and passes its figures on; false when it failed.
bool measureHostileSizes();
