#pragma once
// What the File menu's commands share: the common dialog's request started in the start
// directory, and the question before a file is overwritten.

#include <string>

#include "toolkit/services.h"

namespace files {

// An open or save request with a title and filter, in StartDir.
tk::FileDialogRequest FileRequest(const char* title, const char* filter);

// True when `path` may be written: it does not exist, or the user answered Yes to
// "This file already exists. Overwrite File?".
bool MayOverwrite(const std::string& path);

} // namespace files
