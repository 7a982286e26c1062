#pragma once

// Times publishing a generated site of 128 pages of 50 KB each to an OpenSSH
// server the benchmark starts on 127.0.0.1 (publish_128x50kb_first_ms,
// publish_128x50kb_unchanged_ms, publish_one_changed_ms) and to a folder
// (the same names with publish_folder_). Without sshd the SFTP figures are
// skipped with a line that says so. False when a publish did not do its work.
bool runPublishBench();
