#pragma once

class frmSite;

// Live Colouring and Live Preview on a 1 MB page: a letter typed inside a
// tag, "<!--" typed near the top, and the write of the preview file. False
// when a step did not do its work.
bool runLiveEditing(frmSite &site);
