#pragma once

// The command-line switch that runs the snapshot memory figures on their own.
inline constexpr const char *kSnapshotMemorySwitch = "--snapshot-memory";

// Runs the snapshot memory figures in a process of their own when argv holds
// kSnapshotMemorySwitch and returns the exit code; -1 otherwise.
int runSnapshotMemoryIfAsked(int argc, char **argv);

// Starts this program with kSnapshotMemorySwitch and passes its figures on;
// false when the run failed.
bool measureSnapshotMemory();
