// A folder of the fuzzing run's own under /tmp for the files its inputs become, removed with
// what it holds when the run ends, so that runs leave nothing in the temporary directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// The folder made from `pattern` ("/tmp/<name>.XXXXXX") on the first call; "/tmp" when it
// cannot be made.
inline const std::string& ScratchFolder(const char* pattern) {
    struct Folder {
        explicit Folder(const char* p) : path(p) {
            if (::mkdtemp(path.data()) == nullptr)
                path.clear();
        }
        ~Folder() {
            std::error_code error;
            if (!path.empty())
                std::filesystem::remove_all(path, error);
        }
        std::string path;
    };
    static const Folder folder(pattern);
    static const std::string fallback = "/tmp";
    return folder.path.empty() ? fallback : folder.path;
}

} // namespace fuzz
