#pragma once
// A file written beside its target and renamed over it once complete, so that a failed or
// abandoned write never leaves a cut file and the previous file stays as it was. The rules
// (links followed as the kernel would, read-only targets and folders refused, the mode kept,
// leftovers of killed saves removed) are the platform's, shared with the drawing library's
// data-file writer.

#include <cstddef>
#include <string>

#include "platform/replace_file.h"

namespace files {

class AtomicFile {
  public:
    // Checks the target and creates the temporary file beside it; Ok() tells whether that
    // worked.
    explicit AtomicFile(const std::string& path) : file_(path) {}

    bool Ok() const { return file_.Ok(); }
    platform::ReplaceFault Fault() const { return file_.Fault(); }
    // Appends bytes; a failure is kept and makes Commit fail.
    void Write(const char* data, std::size_t size) { file_.Write(data, size); }
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // Flushes and renames the temporary over the target. False when anything failed since the
    // start; the target is then unchanged.
    bool Commit() { return file_.Commit(); }

  private:
    platform::FileReplacement file_;
};

// The message for a save of `what` (for example "The settings file") to `path` that failed:
// names the file and says why it was refused (read-only, not a file, another user's link, a
// folder this user cannot write) or that it could not be written.
std::string SaveFailureText(const std::string& what, const std::string& path);

} // namespace files
