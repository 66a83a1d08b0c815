/*
 * Words the message for a failed save. The platform's check of the target gives a fault, which is
 * looked up in the table of refusal texts.
 */
#include "app/files/atomic_file.h"

#include <array>
#include <string_view>
#include <utility>

namespace files {

namespace {

// What follows the file's name for each reason a save is refused before anything is written.
constexpr std::array<std::pair<platform::ReplaceFault, std::string_view>, 4> kRefusalTexts{{
    {platform::ReplaceFault::ReadOnly, "is read-only; it was not replaced."},
    {platform::ReplaceFault::NotRegular, "is not a file; it was not replaced."},
    {platform::ReplaceFault::ForeignLink,
     "is a link another user made in a folder open to every user; it was not followed, and "
     "no file was replaced."},
    {platform::ReplaceFault::FolderReadOnly,
     "is in a folder this user cannot write; the file was kept as it was."},
}};
constexpr std::string_view kWriteFailed = "could not be written.";

} // namespace

std::string SaveFailureText(const std::string& what, const std::string& path) {
    // Only the path is passed on, so the answer describes the target as it is now, not a fault
    // that an AtomicFile kept from the save.
    const platform::ReplaceFault fault = platform::ReplaceableFault(path);
    // This general wording stays when the fault has no row in the table.
    std::string_view reason = kWriteFailed;
    for (const auto& [refusal, text] : kRefusalTexts) {
        if (refusal == fault) {
            reason = text;
        }
    }
    return what + " \"" + path + "\" " + std::string(reason);
}

} // namespace files
