/*
 * Turns the text typed for the USER tables into the forms the tables keep: lanes are cleaned or
 * cut from a joined pattern, a pattern becomes per-bit codes, and a mnemonic becomes Windows-1252
 * bytes. The two store functions write text and coded form together, so that entry (t, m) stays
 * consistent.
 */
#include "app/logic/user_patterns.h"

#include <algorithm>
#include <cstdint>

#include "app/logic/la_groups.h"
#include "toolkit/text/code_page.h"

namespace logic {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80;
}

bool IsLaneChar(char c) {
    return c == '0' || c == '1' || c == 'x' || c == 'X';
}

} // namespace

// Only a character's first byte yields output, so a two-byte UTF-8 letter gives one X, not two.
std::string NormalizeLaneText(std::string_view lane) {
    std::string out;
    for (const char c : lane) {
        if (!IsContinuationByte(c)) {
            out += IsLaneChar(c) ? c : 'X';
        }
    }
    return out;
}

std::string LaneOf(const std::string& pattern, int lane) {
    // Lanes count from the low bits while the text starts at bit 23, so lane 0 starts at (3 - 1 -
    // 0) * 8 = 16.
    const std::size_t from = static_cast<std::size_t>((kLanes - 1 - lane) * kLaneChars);
    return from < pattern.size() ? pattern.substr(from, kLaneChars) : std::string();
}

void StoreUserPattern(::state::LaGroupTable& groups, int t, int m, const std::string& pattern) {
    groups.UserPattern[t][m] = pattern;
    const int entry = (t * state::kUserEntries + m) * state::kUserPatternChars;
    for (int p = 1; p <= state::kUserPatternChars; ++p) {
        const char c = p <= static_cast<int>(pattern.size()) ? pattern[p - 1] : '\0';
        groups.UserBits[entry + state::kUserPatternChars - p] =
            c == '0' ? kBitZero : (c == '1' ? kBitOne : kBitAny);
    }
}

bool StoreUserMnemonic(::state::LaGroupTable& groups, int t, int m, const std::string& text) {
    const auto codes = tk::ToWindows1252(text);
    if (!codes) {
        return false;
    }
    groups.UserMnem[t][m] = text;
    const auto bytes =
        groups.UserMnemBytes.begin() + (t * state::kUserEntries + m) * state::kUserMnemChars;
    const std::size_t n = std::min<std::size_t>(codes->size(), state::kUserMnemChars);
    // Blanking first clears the tail of a longer earlier mnemonic.
    std::fill_n(bytes, state::kUserMnemChars, kBlank);
    std::copy_n(codes->begin(), n, bytes);
    return true;
}

} // namespace logic
