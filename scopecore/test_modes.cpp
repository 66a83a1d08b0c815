/*
 * Looks the mode up in a small table and, on a match, edits the shadows of four banks before
 * writing them out. Write takes no value, so each shadow must be set first; the second pattern is
 * passed to Put directly.
 */
#include "scopecore/test_modes.h"

#include <array>

namespace scopecore {

namespace {

struct TestMode {
    uint8_t mode;
    uint8_t readSelect; // ORed into the mode shadows
};
inline constexpr std::array<TestMode, 4> kTestModes{
    {{2, 0x06}, {3, 0x0C}, {4, 0x04}, {kTestPatternMode, 0}}};
inline constexpr int kBanks = 4;

} // namespace

bool RunTestMode(ShadowRegisters& regs, uint8_t mode, const RegisterFamily& modeFamily,
                 const RegisterFamily* patternFamily) {
    for (const TestMode& t : kTestModes) {
        if (t.mode != mode)
            continue;
        const bool pattern = mode == kTestPatternMode;
        const RegisterFamily& patterns = patternFamily != nullptr ? *patternFamily : modeFamily;
        // Bits already set stay: in mode 2 a shadow of 0x01 becomes 0x07.
        for (int i = 0; i < kBanks; ++i)
            regs.Shadow(modeFamily, i) |= t.readSelect;
        // Without a pattern family this replaces the mode shadows themselves, and the loop below
        // sends them.
        if (pattern)
            for (int i = 0; i < kBanks; ++i) {
                regs.Shadow(patterns, i) = kTestPatternFirst;
                if (patternFamily != nullptr)
                    regs.Write(patterns, i);
            }
        for (int i = 0; i < kBanks; ++i)
            regs.Write(modeFamily, i);
        if (pattern)
            for (int i = 0; i < kBanks; ++i)
                regs.Put(patterns, i, kTestPatternSecond);
        return true;
    }
    return false;
}

} // namespace scopecore
