#pragma once
// Names of the files being saved or loaded.

#include <cstdint>
#include <string>

namespace state {

struct FileNames {
    std::string StartDir;
    std::string SettingsBase;
    std::string DataFileName;
    std::string CfgFileName;
    std::int32_t ExcelBank = 0;       // channel-pair page of the spreadsheet transfer, 0..3
    std::uint8_t AutoSavesetting = 0; // 1: the whole default settings file applies at start-up
    std::uint8_t AutoLoadsetting = 0; // carried in the settings file's third line only
};

} // namespace state
