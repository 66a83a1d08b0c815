#include "app/files/atomic_file.h"

namespace files {

std::string SaveFailureText(const std::string& what, const std::string& path) {
    std::string text = what + " \"" + path + "\" ";
    switch (platform::ReplaceableFault(path)) {
    case platform::ReplaceFault::ReadOnly:
        return text + "is read-only; it was not replaced.";
    case platform::ReplaceFault::NotRegular:
        return text + "is not a file; it was not replaced.";
    default:
        return text + "could not be written.";
    }
}

} // namespace files
