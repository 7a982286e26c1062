#pragma once

// The switch that writes the sites the window benchmark (bench/window)
// opens, under the folder that follows it, and ends the program.
inline constexpr const char *kWindowPagesSwitch = "--window-pages";

// Writes the sites when argv holds kWindowPagesSwitch and returns the exit
// code; -1 otherwise. Call before any application object exists.
int runWindowPagesIfAsked(int argc, char **argv);
