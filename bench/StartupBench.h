#pragma once

// Starts the program as a child process several times (offscreen, fresh
// directories each time) with PAGEWHIRL_STARTUP_REPORT set and prints the
// medians of startup_code_view_ms (process start to the code view's first
// paint) and startup_preview_ms (to the preview's first load). Returns false
// when a run did not report both.
bool runStartupBench();
