#pragma once
// The simple trigger, the 512-word trigger program with its sequencer levels, and the serial
// trigger settings.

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

inline constexpr std::uint8_t kTrigChLogic = 8;     // TrigCh of the logic source
inline constexpr std::uint8_t kTrigLogicGroup = 36; // TrigLogic of the logic source

struct TriggerSetup {
    std::uint8_t TrigCh = 0;    // 0..3 analog, 8 the logic source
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
    std::array<std::array<std::int32_t, kLevelWords>, kLevelColumns> WordLevel{};
    std::array<std::uint8_t, kTrigWords * kTrigBitsPerWord> TrigBits{};
    std::array<std::uint8_t, kTrigWords * kTrigBitsPerWord> LvBits{};
    std::int32_t CurLevel = 0;
    std::int32_t CurWord = 0;
    std::uint8_t TrigLanesAllX = 0;
    std::array<std::int32_t, kTrigTableLen> LvVolt{};
    std::array<std::int32_t, kTrigTableLen> LvEdgeEff{};
    std::array<std::string, kTrigWords * kTrigLanes> trigword{}; // lane L of word w at w*32+L
    std::int32_t Triglevelcount = 0; // first level shown in the trigger window's rows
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
