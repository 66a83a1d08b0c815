/*
 * Builds the data file's name first and derives the second name from it, so both always share one
 * stem.
 */
#include "app/model/repeat_save_names.h"

namespace model {

namespace {

constexpr char kSavePrefix[] = "savedata";
constexpr char kDataExtension[] = ".dso";
constexpr char kCfgExtension[] = "cfg";
constexpr std::size_t kExtensionChars = 3;

} // namespace

RepeatSaveNames RepeatSaveNamesFor(std::int32_t n) {
    const std::string number = std::to_string(n);
    RepeatSaveNames names;
    names.dataFile = kSavePrefix + (n < 0 ? number : " " + number) + kDataExtension;
    // Cutting three characters leaves the dot in place, which is why kCfgExtension has none.
    names.cfgFile =
        names.dataFile.substr(0, names.dataFile.size() - kExtensionChars) + kCfgExtension;
    return names;
}

} // namespace model
