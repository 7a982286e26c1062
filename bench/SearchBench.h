#pragma once

// The site-wide find commands on a site of 128 pages of 50 KB, all but one
// not shown: Find All of a word (find_site_128x50kb_ms), Replace All of it
// (replace_site_128x50kb_ms) and the link check of every page
// (check_links_128x50kb_ms); and Find Next on the 1 MB page with its match
// near the end (find_next_1mb_ms). Returns false when a step did not do its
// work.
bool runSearchBench();

// Run only these figures: "pagewhirl_bench --search".
constexpr const char *kSearchOnlySwitch = "--search";
