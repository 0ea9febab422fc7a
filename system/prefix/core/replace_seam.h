// The seam of the one file replacement (atomic_replace.h) for tests: each step can be made to
// fail, or the process ended there, to leave the disk as a crash at that point would.
#pragma once

#include <functional>

// The steps of replacing a file (a hive, a profile file, a link): a temporary file is created
// beside it, written, flushed to disk, renamed over the file, and the folder is flushed.
enum class ReplaceStep { CreateTemp, Write, SyncFile, Rename, SyncFolder };
// Called before each step; returning an errno value makes the step fail with it, 0 lets it
// run. A hook may also end the process to leave the disk as a crash at that point would.
using ReplaceHook = std::function<int(ReplaceStep)>;
void SetReplaceHookForTesting(ReplaceHook hook);
