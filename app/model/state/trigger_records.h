#pragma once
// The simple trigger, the 512-word trigger program with its sequencer levels, and the serial
// trigger settings.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace state {

inline constexpr int kThresholdSlots = 61; // v_tshd 0..60
inline constexpr int kTrigTableLen = 523;  // per-level and per-word tables 0..522
inline constexpr int kTrigWords = 512;     // trigger words / sequencer levels 0..511
inline constexpr int kLevelWords = 513;    // WordLevel words 0..512
inline constexpr int kLevelColumns = 21;   // WordLevel source columns 0..20
inline constexpr int kTrigBitsPerWord = 256;
inline constexpr int kTrigLanes = 32; // lane texts per trigger word
inline constexpr int kSerialFields = 522;
inline constexpr int kSerialCaptions = 513; // SerialCaption 0..512
inline constexpr int kLevelBanks = 2;    // WordLevelSave: first board, second board
inline constexpr int kGroupEditRows = 8; // GroupEditSel and GroupEditText rows per word
inline constexpr int kGroupEditWords = 522;

// TrigCh of the logic source as the source lists and SetTriggerSource set it; a sequencer Update
// and the capture start set TrigCh to the current word's source instead, which for a logic word
// is its word source (4, or 2 on two-channel models). Every reader takes a TrigCh above 3 as
// "no analog channel".
inline constexpr std::uint8_t kTrigChLogic = 8;
inline constexpr std::uint8_t kTrigLogicGroup = 36; // TrigLogic of the logic source

// A trigger level (a screen row, which a position drag may move past the rows) as the byte a
// sample is compared with: held to 0..255, never wrapped.
inline std::uint8_t LevelByte(std::int32_t level) {
    return static_cast<std::uint8_t>(std::clamp(level, 0, 255));
}

struct TriggerSetup {
    std::uint8_t TrigCh = 0;    // 0..3 analog, above 3 the logic source (kTrigChLogic)
    std::uint8_t TrigLogic = 0; // channel code of the slope: 0..7 analog, 36 the logic group
    std::int32_t Trigsource = 0;
    std::int32_t trigboardsource = 0; // 0 first board triggers, 1 the second board
    std::array<std::int32_t, kThresholdSlots> v_tshd{};
    std::int32_t bnc = 0;
    std::uint8_t TrigWd1A = 0, TrigWd1B = 0; // kept for the settings file only
    std::uint8_t TrigWd2A = 0, TrigWd2B = 0, TrigWd3A = 0, TrigWd3B = 0, TrigWd4A = 0, TrigWd4B = 0;
    std::array<std::uint8_t, 2> TrigWdExtra{};
    std::int32_t LevelPos = 0;
    std::uint8_t TrigMarkerOn = 0;
    std::string LevelText, SrcName, ModeText, SlopeText;
    std::int32_t TrigColor = 0; // colour of the trigger source's name box
    std::int32_t Combo7Sel = 0; // trigger-source combo in use: 0 two-channel models, else 1
    std::string TrigWordText0;  // Parameters window's trigger byte D7-D0 as typed
    std::string TrigWordText1;  // and D15-D8
};

struct TriggerProgram {
    std::array<std::int32_t, kTrigTableLen> trigseq{}; // per level: word + 1, 0 = none
    std::array<std::int32_t, kTrigTableLen> LvMode{};
    std::array<std::int32_t, kTrigTableLen> LvEdge{};
    std::array<std::int32_t, kTrigTableLen> LvCount{};
    std::array<std::int32_t, kTrigTableLen> LvUnit{};
    std::array<std::int32_t, kTrigTableLen> LvElse{};
    std::array<std::int32_t, kTrigTableLen> WordNot{};
    std::array<std::int32_t, kTrigTableLen> WordSrc{}; // per word: 0..3 analog, else logic
    // WordLevel(column, word): level of a word for a source column, as a screen row.
    using LevelTable = std::array<std::array<std::int32_t, kLevelWords>, kLevelColumns>;
    LevelTable WordLevel{};
    std::array<LevelTable, kLevelBanks> WordLevelSave{}; // levels of each trigger board
    // TrigBits(w * 256 + c): channel bit c of word w, '1', '0' or 'x'.
    std::array<std::uint8_t, kTrigWords * kTrigBitsPerWord> TrigBits{};
    std::array<std::uint8_t, kTrigWords * kTrigBitsPerWord> LvBits{};
    std::int32_t CurLevel = 0;
    std::int32_t CurWord = 0;
    std::uint8_t TrigTableBuilt = 0; // 1: the last build found no condition in any present lane
    std::array<std::int32_t, kTrigTableLen> LvVolt{};
    std::array<std::int32_t, kTrigTableLen> LvEdgeEff{};
    std::array<std::string, kTrigWords * kTrigLanes> trigword{}; // lane L of word w at w*32+L
    std::int32_t Triglevelcount = 0; // first level shown in the trigger window's rows
    // The trigger window's group editor, per word: the group (0..29) and the typed value of
    // rows 0..7 at row * kGroupEditWords + word, and the radix (0 hexadecimal, 1 decimal).
    // Kept for the run only.
    std::array<std::uint8_t, kGroupEditRows * kGroupEditWords> GroupEditSel{};
    std::array<std::string, kGroupEditRows * kGroupEditWords> GroupEditText{};
    std::array<std::uint8_t, kGroupEditWords> GroupEditRadix{};
};

// Serial-trigger frame settings.
struct SerialTrigger {
    std::uint8_t pserialTrigrate = 0; // unit of the bit period: 1ns, 1us, 1ms, 1s
    std::uint8_t pmodeTrigrate = 0;   // kept for the settings file only
    std::int32_t triggroupword = 0;
    std::int32_t trigserialword = 0; // first field shown, 0..124
    std::uint8_t trigserialmode = 0; // frame mode 0..7
    std::array<std::string, kSerialFields> trigserialtext{};
    std::array<std::uint8_t, kSerialFields> trigserialbit{};  // field width minus one
    double trigpulseno = 0;                                   // bit period in pserialTrigrate units
    std::uint8_t trigserialtype = 0;                          // 1 hexadecimal, 2 decimal
    std::uint8_t trigserialorder = 0;                         // 0 LSB first, 1 MSB first
    std::int32_t trigla_scope = 0;                            // 0 logic inputs, 1 analog A1/A2
    std::array<std::string, kSerialCaptions> SerialCaption{}; // caption beside each field row
    std::int32_t SerialBaudIndex = 0;                         // baud list position, 0 = "-"
};

} // namespace state
