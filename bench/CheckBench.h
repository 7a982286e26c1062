#pragma once

// Times the markup check of a generated 1 MB page (check_1mb_ms) and the
// longest stall of the GUI thread while the panel checks a 1 MB page in the
// background (check_gui_stall_1mb_ms, and _dense_ms for a page with a
// problem on every line). Returns false when a check did not do its work.
bool runCheckBench();
