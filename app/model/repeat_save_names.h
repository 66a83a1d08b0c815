#pragma once
// The repeat save's file names for a running number: "savedata 3.dso" and "savedata 3.cfg" (a
// blank before a non-negative number, the minus sign before a negative one). The capture loop
// names the files it saves with them, the file commands read them back.

#include <cstdint>
#include <string>

namespace model {

struct RepeatSaveNames {
    std::string dataFile;
    std::string cfgFile;
};
RepeatSaveNames RepeatSaveNamesFor(std::int32_t n);

} // namespace model
