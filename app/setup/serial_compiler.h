#pragma once
// The serial-trigger compiler: a described frame (fields of 1..32 bits as hexadecimal or decimal
// texts, a frame mode, a bit order and a bit period) becomes trigger words and a chain of
// sequencer levels from a start index N on.
//
// CompileSerialTrigger is a pure function: it returns the words and levels to write and the
// messages to show, and writes nothing. A program that needs a word or level past the table, or
// more levels than the hardware has, comes back refused with nothing to write, so a trigger
// program is never half-written. ApplySerialProgram writes the result into the trigger program.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/model/state/program_state.h"

namespace setup {

// The frame modes, in the order of the mode options.
enum class SerialMode : std::uint8_t {
    WidthBit = 0,       // "Width bit "
    WidthBitTiming = 1, // "Width bit with timing"
    RisingClock = 2,    // "Width bit by rising clock"
    FallingClock = 3,   // "Width bit by falling clock"
    SpiRising = 4,      // "1 bit Data by rising clock(SPI)"
    SpiFalling = 5,     // "1 bit Data by falling clock(SPI)"
    I2c = 6,            // "I2C"
    Uart = 7,           // "UART"
};
inline constexpr int kSerialModes = 8;

inline constexpr int kFieldsEdited = 128;          // fields 0..127 are edited and compiled
inline constexpr int kFieldTextMax = 8;            // characters of a field text
inline constexpr int kFieldBitsMax = 32;           // widest field
inline constexpr std::uint8_t kSerialRadixHex = 1; // trigserialtype
inline constexpr std::uint8_t kSerialRadixDecimal = 2;
inline constexpr std::uint8_t kMsbFirst = 1; // trigserialorder; 0 is least significant first

// Units of the bit period (trigserialmode's period list "1ns", "1us", "1ms", "1s").
inline constexpr std::uint8_t kPeriodNs = 0;
inline constexpr std::uint8_t kPeriodUs = 1;
// A nanosecond period below this is raised to it before compiling.
inline constexpr double kMinPeriodNs = 10;

// Sequencer level fields as the compiler writes them.
inline constexpr std::int32_t kLevelEvent = 0;
inline constexpr std::int32_t kLevelDelay = 1;
inline constexpr std::int32_t kLevelLongerPulse = 3; // "> Pulse Width"
inline constexpr std::int32_t kEdgeEnter = 0;
inline constexpr std::int32_t kEdgeExit = 1;
inline constexpr std::int32_t kElseNone = 0;   // "-"
inline constexpr std::int32_t kElseLevel0 = 1; // "else go to level 0"
// A logic-source level's count has six bits in the trigger memory.
inline constexpr std::int32_t kMaxLogicLevelCount = 63;

inline constexpr const char* kNotDecimalMessage = "It is not decimal number .";
inline constexpr const char* kNoLogicAnalyzerMessage = "Q708A has not support logic analyzer.";
inline constexpr const char* kNeedAnalogChannelsMessage = "It need more than 2 analog channels.";
inline constexpr const char* kDoesNotFitMessage =
    "The serial trigger does not fit: it needs trigger words or levels past 511. "
    "Choose a lower start level or fewer fields.";

struct SerialCompileInputs {
    std::uint8_t mode = 0; // SerialMode
    std::uint8_t radix = kSerialRadixHex;
    std::uint8_t order = 0;
    std::array<std::string, kFieldsEdited> texts{};
    std::array<std::uint8_t, kFieldsEdited> bits{}; // field width minus one
    double period = 0;                              // trigpulseno
    int unit = kPeriodUs;                           // position of the period unit list
    int channel = 0;         // position of the channel list: 0 logic, any other analog
    int startWord = 0;       // N
    int analogCount = 4;     // 2, 4 or 8
    int laJ313mode = 0;      // 1 with the 32-channel expansion
    int firstShownLevel = 0; // position of the sequencer rows' scroll bar
};

// One compiled word: all 32 lanes, and its new source when the recipe gives one.
struct WordEdit {
    std::array<std::string, state::kTrigLanes> lanes;
    std::optional<std::int32_t> source;
};

// The fields of one level that the compile writes; the others keep their values.
struct LevelEdit {
    std::optional<std::int32_t> mode, edge, word, count, unit, elseFlag; // word as trigseq
};

struct SerialCompileResult {
    std::map<int, WordEdit> words;
    std::map<int, LevelEdit> levels;
    std::vector<std::string> messages;  // in the order they are shown
    std::optional<double> raisedPeriod; // the period after a nanosecond period was raised
    bool analogChannelsChosen = false;  // the channel list moved to the analog channels
    bool secondBoardChosen = false;     // the trigger board list moves to its second entry
    bool refused = false;               // did not fit: nothing to write
    int firstShownLevel = 0;
};

SerialCompileResult CompileSerialTrigger(const SerialCompileInputs& in);

// The inputs from the records, with the positions of the period unit list and the channel list.
SerialCompileInputs SerialInputsFromRecords(const state::ProgramState& p, int unitPosition,
                                            int channelPosition);

// Writes the compiled words and levels and the first shown level into the program; a refused
// result writes only the first shown level.
void ApplySerialProgram(const SerialCompileResult& result, state::TriggerProgram& program);

} // namespace setup
