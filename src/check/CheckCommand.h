#pragma once

// "pagewhirl --check FILE...": checks each file's markup and prints one
// "FILE:LINE:COLUMN: SEVERITY: MESSAGE" line per problem. Needs no display.
// Returns the exit status: 1 when any file has an error or cannot be read,
// 2 without files, 0 otherwise. Missing link targets are printed with the
// severity "link" and count as errors only after "--links-are-errors" (the
// first argument). args are the arguments after "--check".
int runCheckCommand(int argc, char **args);
