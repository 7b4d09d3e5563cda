// Before a demonstration writes its working files into the folder it starts in, it makes sure
// the folder is its own for its life: files can be made there, no other demonstration works
// there, and no working file's name is taken by a link or by anything but a plain file (the
// tables folder "Arrays" must be a real folder).
#pragma once

#include <string>

#include "examples/Examples.h"
#include "platform/SafeFiles.h"

// Claims `dir` (the working folder, without a trailing separator) for the example's working
// files. On success the folder is locked through `lock` and the result is empty; otherwise the
// result is the message (Windows-1251) that says why not, and nothing in the folder has been
// touched. A folder whose file system cannot be locked is used without a lock.
std::string ClaimWorkFolder(const std::string& dir, const ExampleData& example, FolderLock& lock);
