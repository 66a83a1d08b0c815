#pragma once
// Names of the files being saved or loaded.

#include <string>

namespace state {

struct FileNames {
    std::string StartDir;
    std::string SettingsBase;
    std::string DataFileName;
    std::string CfgFileName;
};

} // namespace state
