// What the capture loop calls in parts of the program built elsewhere: the repeat save of the
// data files and the Parameters window's check of the typed trigger byte. Their owners install
// them at start-up; a hook not installed does nothing.
#pragma once

#include <functional>
#include <string>

namespace acquisition {

struct CaptureServices {
    // Writes the settings file `cfgFile` and then the data file `dataFile` of data slot `slot`,
    // both relative to the current directory; false when either could not be written.
    std::function<bool(const std::string& cfgFile, const std::string& dataFile, int slot)>
        RepeatSave;
    // The Parameters window's Text1_Validate: normalises the typed trigger byte.
    std::function<void()> Text1_Validate;
};

CaptureServices& CaptureHooks();

} // namespace acquisition
