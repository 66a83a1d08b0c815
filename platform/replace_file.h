// Replacing a file in one step: the new contents go to a temporary file in the target's folder,
// which is renamed over the target once complete, so a failed or killed save never leaves a cut
// file. The settings writer of the program and the block-file writer of the drawing library
// both save through it, so their temporaries follow one rule.
//
// - A symbolic link is followed: its final target is replaced and the link stays a link.
// - An existing target that is not a regular file, or that this user cannot write, is never
//   replaced.
// - A replaced file keeps its mode; a new file gets the mode a plainly created file gets.
// - The temporary's name is short and independent of the target's (".dsosave-<pid>-<n>.tmp"),
//   so targets with names of up to 255 bytes save; each save first removes the temporaries that
//   killed saves left in its folder (their process is gone and nothing holds them locked).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform_export.h"

namespace platform {

enum class ReplaceFault : std::uint8_t {
    None,
    ReadOnly,   // the target exists and this user may not write it
    NotRegular, // the target is a folder, a device, a FIFO, or a link loop
    Failed,     // the temporary could not be created, written or renamed (folder, disk)
};

// Why a save to `path` would be refused before anything is written: ReadOnly, NotRegular or
// None.
PLATFORM_API ReplaceFault ReplaceableFault(const std::string& path);

// The file a save to `path` writes: `path` with its symbolic links of the last component
// followed.
PLATFORM_API std::string ReplacementTarget(const std::string& path);

// Removes the temporaries of killed saves in `folder` ("" is the current folder). Returns how
// many were removed.
PLATFORM_API int RemoveSaveLeftovers(const std::string& folder);

class PLATFORM_API FileReplacement {
  public:
    // Checks the target, removes leftovers beside it and creates the temporary; Fault() tells
    // what went wrong.
    explicit FileReplacement(const std::string& path);
    ~FileReplacement(); // removes the temporary unless Commit succeeded
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool Ok() const { return fault_ == ReplaceFault::None; }
    ReplaceFault Fault() const { return fault_; }
    // Appends bytes; a failure is kept and makes Commit fail.
    void Write(const void* data, std::size_t size);
    // Flushes, sets the mode and renames the temporary over the target. False when anything
    // failed since the start; the target is then unchanged.
    bool Commit();

  private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    ReplaceFault fault_ = ReplaceFault::None;
};

} // namespace platform
