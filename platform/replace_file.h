// Replacing a file in one step: the new contents go to a temporary file in the target's folder,
// which is renamed over the target once complete, so a failed or killed save never leaves a cut
// file. The settings writer of the program and the block-file writer of the drawing library
// both save through it, so their temporaries follow one rule.
//
// - A symbolic link is followed where the kernel would follow it for this user: its final
//   target is replaced and the link stays a link. In a sticky folder that every user may write
//   (/tmp), another user's link is refused, as the kernel's protected-symlinks rule refuses it.
// - An existing target that is not a regular file, or that this user cannot write, is never
//   replaced; nor is any file in a folder this user cannot write.
// - A replaced file keeps its mode, and its temporary is open to this user only until then; a
//   new file gets the mode a plainly created file gets. The folder is synced after the rename.
// - The temporary's name is short and independent of the target's (".dsosave-<pid>-<n>.tmp"),
//   so targets with names of up to 255 bytes save; a name taken already is passed over for the
//   next <n>. Each save first removes the temporaries that killed saves left in its folder
//   (their process is gone, nothing holds them locked, and they are this user's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform_export.h"

namespace platform {

enum class ReplaceFault : std::uint8_t {
    None,
    ReadOnly,       // the target exists and this user may not write it
    NotRegular,     // the target is a folder, a device, a FIFO, or a link loop
    ForeignLink,    // a link another user made in a sticky folder open to every user
    FolderReadOnly, // the folder does not take new names from this user
    Failed,         // the temporary could not be created, written or renamed (disk)
};

// Why a save to `path` would be refused before anything is written; None when it would not.
PLATFORM_API ReplaceFault ReplaceableFault(const std::string& path);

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
