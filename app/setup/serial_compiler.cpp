/*
 * Compiles the fields of a serial trigger into edits of the trigger words and sequencer levels,
 * then stores those edits in the records. The inputs are gathered from the records first, a
 * one-shot Compiler works on them without touching the program, and ApplySerialProgram writes its
 * result. Inside the Compiler the field pass must come before the mode's recipe, because it counts
 * the words or bits and sets edges that the recipe builds on; the table limits are checked last.
 * Words and levels are both numbered from the start word, and a value left unset in an edit leaves
 * the record's own value standing.
 */
#include "app/setup/serial_compiler.h"

#include <algorithm>
#include <cmath>

#include "app/setup/serial_level_time.h"
#include "toolkit/text/conversions.h"
#include "toolkit/text/numeric_text.h"

namespace setup {

namespace {

constexpr const char* kAllX = "XXXXXXXX";
constexpr int kLaneChars = 8;
constexpr int kLogicWordSource = 4; // the source number of the clocked modes' words
constexpr std::array<double, 4> kPeriodFactorNs{1, 1e3, 1e6, 1e9}; // "1ns", "1us", "1ms", "1s"

// Times of a frame in bit periods.
constexpr double kFirstSampleDelay = 1.5; // to the middle of the first bit after an edge
constexpr double kIdlePeriods = 8;        // idle line before a UART start bit

// Analog channels of the serial modes.
constexpr std::int32_t kAnalogData = 0;   // A1
constexpr std::int32_t kAnalogClock = 1;  // A2
constexpr std::int32_t kAnalogSelect = 2; // A3

// The preset lane 0 of the serial modes: data on LA0, clock on LA1, chip select on LA2.
constexpr const char* kDataLane = "XXXXXXX1";
constexpr const char* kClockLane = "XXXXXX1X";
constexpr const char* kSelectLane = "XXXXX1XX";
// I2C on the logic channels: both lines high, SCL high with SDA low, SDA, SCL.
constexpr const char* kI2cIdleLane = "XXXXXX11";
constexpr const char* kI2cStartLane = "XXXXXX10";
// The clock of the clocked modes: LA7 (and LA31 in lane 3), or LA31 alone with the expansion.
constexpr const char* kClockBitLane = "1XXXXXXX";
constexpr int kTopLane = 3;
constexpr std::int32_t kI2cAnalogPulseCount = 3; // > 30 ns of SCL before the start condition

bool IsClockedParallel(SerialMode m) {
    return m == SerialMode::RisingClock || m == SerialMode::FallingClock;
}

// Relies on the order of SerialMode: the parallel modes stand at or before FallingClock, the
// serial ones after it.
bool IsParallel(SerialMode m) {
    return static_cast<int>(m) <= static_cast<int>(SerialMode::FallingClock);
}

// The value of an accepted field text as a 32-bit pattern, or nothing when it is rejected.
std::optional<std::uint32_t> FieldValue(const std::string& text, std::uint8_t radix) {
    const bool tooLong = text.size() > static_cast<std::size_t>(kFieldTextMax);
    if (radix == kSerialRadixDecimal) {
        if (tooLong || !tk::IsNumeric(text)) {
            return std::nullopt;
        }
        // "-1" becomes FFFFFFFF and "2.5" becomes 2.
        return tk::Pattern32(tk::RoundHalfEven(tk::Val(text)));
    }
    // The leading digits alone cannot tell "0" from text without a hexadecimal digit, so a value
    // of 0 is accepted only when the text is numeric.
    const std::uint32_t value = tk::LeadingHexValue(text);
    if (tooLong || (value == 0 && !tk::IsNumeric(text))) {
        return std::nullopt;
    }
    return value;
}

// Good for one Run: the result is moved out at the end and the counters are not reset. The inputs
// are held by reference and must outlive the object.
class Compiler {
  public:
    explicit Compiler(const SerialCompileInputs& in)
        : in_(in), mode_(static_cast<SerialMode>(in.mode)), n_(in.startWord), period_(in.period) {}

    SerialCompileResult Run() {
        out_.firstShownLevel = in_.firstShownLevel;
        // A mode past the known ones yields no edits, only the first shown level handed back.
        if (in_.mode >= kSerialModes) {
            return std::move(out_);
        }
        const int unit = std::clamp(in_.unit, 0, static_cast<int>(kPeriodFactorNs.size()) - 1);
        // The minimum is compared only when the unit is nanoseconds; the raised value is reported
        // so that the caller can show it.
        if (period_ < kMinPeriodNs && unit == kPeriodNs) {
            period_ = kMinPeriodNs;
            out_.raisedPeriod = period_;
        }
        // A period of 104 in unit 1 (us) gives 104000 ns, so the first UART sample is placed
        // 156000 ns after the start edge.
        bitNs_ = period_ * kPeriodFactorNs[static_cast<std::size_t>(unit)];
        analog_ = in_.channel != 0;
        // With eight analog channels a serial mode is compiled for the analog inputs whatever was
        // chosen; the flag reports that the choice differed.
        if (!IsParallel(mode_) && in_.analogCount == 8) {
            analog_ = true;
            out_.analogChannelsChosen = in_.channel != 1;
        }
        // Must run before the recipes, which loop over k_.
        FieldPass();
        // Held back until the program is known to fit, since a refusal replaces them. Messages
        // from the field pass are kept either way.
        std::vector<std::string> recipeMessages;
        if (IsParallel(mode_)) {
            ParallelRecipe();
            if (in_.analogCount == 8) {
                recipeMessages.push_back(kNoLogicAnalyzerMessage);
            }
        } else if (mode_ == SerialMode::I2c && analog_ && in_.analogCount == 2) {
            recipeMessages.push_back(kNeedAnalogChannelsMessage);
        } else {
            SerialRecipe();
        }
        if (const char* refusal = Refusal()) {
            // Nothing half-built may reach the records, so all edits go, along with the second
            // board's choice that belonged to them.
            out_.words.clear();
            out_.levels.clear();
            out_.secondBoardChosen = false;
            out_.refused = true;
            out_.messages.push_back(refusal);
        } else {
            out_.messages.insert(out_.messages.end(), recipeMessages.begin(), recipeMessages.end());
        }
        return std::move(out_);
    }

  private:
    // The field pass: parallel modes fill one word per accepted field, serial modes give the
    // clock and data level of every accepted bit their edges.
    void FieldPass() {
        for (int i = 0; i < kFieldsEdited; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const std::string& text = in_.texts[at];
            const std::optional<std::uint32_t> value = FieldValue(text, in_.radix);
            if (!value) {
                // An empty field is simply unused and gets no message; neither does a rejected
                // hexadecimal one.
                if (in_.radix == kSerialRadixDecimal && !text.empty()) {
                    out_.messages.push_back(kNotDecimalMessage);
                }
                continue;
            }
            // The stored bit count is one less than the width: 7 means 8 bits. The cap keeps the
            // shifts and the lane index below in range.
            const int width = std::min<int>(in_.bits[at], kFieldBitsMax - 1) + 1;
            if (IsParallel(mode_)) {
                // The word is taken only once a field is accepted, so rejected fields leave no gap
                // between words.
                WordEdit& w = Word(n_ + k_);
                for (int p = 0; p < width; ++p) {
                    // Bit 0 goes to the last character of lane 0. A5 in 8 bits makes lane 0
                    // "10100101", and the other lanes stay "X".
                    const char c = ((*value >> p) & 1U) != 0 ? '1' : '0';
                    w.lanes[static_cast<std::size_t>(p / kLaneChars)]
                           [static_cast<std::size_t>(kLaneChars - 1 - p % kLaneChars)] = c;
                }
                ++k_;
                continue;
            }
            for (int p = 0; p < width; ++p) {
                // Sending order: with the highest bit first, an 8-bit field puts bit 7 in the
                // first pair of levels and bit 0 in the eighth.
                const int e = in_.order == kMsbFirst ? width - 1 - p : p;
                const bool set = ((*value >> e) & 1U) != 0;
                const BitLevels bl = BitLevelsOf(k_);
                Level(bl.clock).edge = bl.clockEdge;
                // The data word matches a high line, so a 1 is awaited as entering it and a 0 as
                // leaving it.
                Level(bl.clock + 1).edge = set ? kEdgeEnter : kEdgeExit;
                ++k_;
            }
        }
        if (IsParallel(mode_) && in_.laJ313mode == 1) {
            out_.secondBoardChosen = true;
        }
    }

    struct BitLevels {
        int clock; // the bit's clock level (the delay before the bit in UART); data follows it
        std::int32_t clockEdge;
    };

    // The offsets skip the levels each recipe spends before its first bit: one for SPI, two or
    // three for I2C, two for UART. They must agree with the level numbers in the recipes, or the
    // edges land on the wrong levels.
    BitLevels BitLevelsOf(int k) const {
        switch (mode_) {
        case SerialMode::SpiRising:
            return {n_ + 2 * k + 1, kEdgeEnter};
        case SerialMode::SpiFalling:
            return {n_ + 2 * k + 1, kEdgeExit};
        case SerialMode::I2c:
            return {n_ + 2 * k + (analog_ ? 3 : 2), kEdgeEnter};
        default: // UART
            return {n_ + 2 * k + 2, kEdgeEnter};
        }
    }

    void ParallelRecipe() {
        const int k = k_;
        // Outside the clocked modes the logic source is numbered just past the analog channels.
        const std::int32_t src = IsClockedParallel(mode_) ? kLogicWordSource : in_.analogCount;
        for (int o = 0; o < k; ++o) {
            Word(n_ + o).source = src;
        }
        // Each step waits for the data to leave one word and then enter the next. Three words from
        // 0 give level 0 leaving word 0, level 1 entering word 1, level 2 leaving word 1 and level
        // 3 entering word 2; a single word gives no levels.
        if (mode_ == SerialMode::WidthBit) {
            for (int o = 0; o + 1 < k; ++o) {
                SetEvent(n_ + 2 * o, kEdgeExit, n_ + o, kElseNone);
                SetEvent(n_ + 2 * o + 1, kEdgeEnter, n_ + o + 1, kElseLevel0);
            }
            return;
        }
        // Words alternate with delays: three words from 0 at 100 ns give word 0, 150 ns, word 1,
        // 100 ns, word 2 on levels 0 to 4.
        if (mode_ == SerialMode::WidthBitTiming) {
            for (int j = 0; j + 1 < k; ++j) {
                SetEvent(n_ + 2 * j, kEdgeEnter, n_ + j, kElseLevel0);
                SetDelay(n_ + 2 * j + 1, n_ + j, bitNs_);
                Level(n_ + 2 * j + 1).edge = kEdgeEnter;
            }
            // Replaces the one-period delay the loop wrote, so that sampling starts in the middle
            // of a bit.
            if (k >= 2) {
                SetTime(n_ + 1, kFirstSampleDelay * bitNs_, TimeScale::Fine);
            }
            if (k >= 1) {
                // The last word has no delay after it. With a single word this is also the first
                // level, so the first level's else flag is cleared afterwards.
                SetEvent(n_ + 2 * (k - 1), kEdgeEnter, n_ + k - 1, kElseLevel0);
                Level(n_).elseFlag = kElseNone;
            }
            return;
        }
        // Clocked words: the clock word follows the data words.
        WordEdit& clock = Word(n_ + k);
        clock.source = kLogicWordSource;
        clock.lanes[kTopLane] = kClockBitLane;
        if (in_.laJ313mode != 1) {
            clock.lanes[0] = kClockBitLane;
        }
        const std::int32_t clockEdge = mode_ == SerialMode::RisingClock ? kEdgeEnter : kEdgeExit;
        // Each data word takes two levels: the clock edge, then the word itself, whose failure
        // uses kElseLevel0.
        for (int o = 0; o < k; ++o) {
            SetEvent(n_ + 2 * o, clockEdge, n_ + k, kElseNone);
            SetEvent(n_ + 2 * o + 1, kEdgeEnter, n_ + o, kElseLevel0);
        }
    }

    void SerialRecipe() {
        const std::int32_t logic = in_.analogCount;
        const char* presetLanes[] = {kDataLane, kClockLane, kSelectLane};
        // These words are created for each serial mode, so they count towards the table limit even
        // where a recipe does not refer to them, as UART does with the second and third.
        for (int w = 0; w < 3; ++w) {
            Word(n_ + w).lanes[0] = presetLanes[w];
        }
        switch (mode_) {
        case SerialMode::SpiRising:
        case SerialMode::SpiFalling:
            SpiRecipe(logic);
            break;
        case SerialMode::I2c:
            if (analog_) {
                I2cAnalogRecipe();
            } else {
                I2cLogicRecipe(logic);
            }
            break;
        default:
            UartRecipe(logic);
            break;
        }
    }

    void SpiRecipe(std::int32_t logic) {
        const std::int32_t sources[] = {kAnalogData, kAnalogClock, kAnalogSelect};
        for (int w = 0; w < 3; ++w) {
            Word(n_ + w).source = analog_ ? sources[w] : logic;
        }
        // The frame opens when chip select leaves its high level; the bits follow from the next
        // level on.
        SetEvent(n_, kEdgeExit, n_ + 2, kElseNone);
        for (int j = 0; j < k_; ++j) {
            SetBitEvents(n_ + 2 * j + 1, n_ + 1, n_);
        }
    }

    // One logic word can describe both lines, so the start condition needs two levels: leaving
    // "both high", then finding SCL high with SDA low. If SCL fell instead, the second level fails
    // and uses kElseLevel0. The bits begin at the third level.
    void I2cLogicRecipe(std::int32_t logic) {
        const char* lanes[] = {kI2cIdleLane, kI2cStartLane, kDataLane, kClockLane};
        for (int w = 0; w < 4; ++w) {
            WordEdit& word = Word(n_ + w);
            word.lanes.fill(kAllX);
            word.lanes[0] = lanes[w];
            word.source = logic;
        }
        SetEvent(n_, kEdgeExit, n_, kElseNone);
        SetEvent(n_ + 1, kEdgeEnter, n_ + 1, kElseLevel0);
        for (int j = 0; j < k_; ++j) {
            SetBitEvents(n_ + 2 * j + 2, n_ + 3, n_ + 2);
        }
    }

    // A word has a single source, so one analog word cannot describe both lines. The start
    // condition therefore takes three levels: SCL high for longer than 3 x 10 ns, SDA falling,
    // then SCL checked again. The bits begin at the fourth level.
    void I2cAnalogRecipe() {
        Word(n_).source = kAnalogData;
        Word(n_ + 1).source = kAnalogClock;
        LevelEdit& idle = Level(n_);
        idle.mode = kLevelLongerPulse;
        idle.edge = kEdgeEnter;
        idle.word = n_ + 1 + 1;
        idle.count = kI2cAnalogPulseCount;
        idle.unit = kUnit10ns;
        idle.elseFlag = kElseNone;
        SetEvent(n_ + 1, kEdgeExit, n_, kElseNone);
        SetEvent(n_ + 2, kEdgeEnter, n_ + 1, kElseLevel0);
        for (int j = 0; j < k_; ++j) {
            SetBitEvents(n_ + 2 * j + 3, n_ + 1, n_);
        }
    }

    // Each bit is a delay followed by a check of the line. Eight bits from level 0 give the idle
    // line on 0, the start edge on 1, the 1.5-period delay on 2, bit checks on 3, 5 and so on to
    // 17, and a closing event on 18.
    void UartRecipe(std::int32_t logic) {
        const int k = k_;
        // This reference is used again after more levels are added, so the level container must
        // keep references valid on insertion, as std::map does.
        LevelEdit& idle = Level(n_);
        idle.mode = kLevelLongerPulse;
        idle.edge = kEdgeEnter;
        Word(n_).source = analog_ ? kAnalogData : logic;
        for (int j = 0; j <= k; ++j) {
            LevelEdit& bit = Level(n_ + 2 * j + 1);
            bit.mode = kLevelEvent;
            bit.word = n_ + 1;
            bit.count = 1;
            bit.elseFlag = kElseLevel0;
            // The loop passes k once to cover the start edge as well as the k bits; the start's
            // own edge and else flag are set after it.
            SetDelay(n_ + 2 * j + 2, n_, bitNs_);
        }
        LevelEdit& start = Level(n_ + 1);
        start.edge = kEdgeExit;
        start.elseFlag = kElseNone;
        // Has to follow the loop, which gave this delay a single period.
        SetTime(n_ + 2, kFirstSampleDelay * bitNs_, TimeScale::Fine);
        idle.word = n_ + 1;
        SetTime(n_, kIdlePeriods * bitNs_, analog_ ? TimeScale::Fine : TimeScale::Coarse);
        if (!analog_) {
            // The coarse idle count reaches 99; a logic-source count has six bits.
            idle.count = std::min(*idle.count, kMaxLogicLevelCount);
        }
        // The loop's delay after the last bit is turned into a wait for the line to be high, the
        // stop bit.
        if (k > 0) {
            SetEvent(n_ + 2 * k + 2, kEdgeEnter, n_, kElseNone);
        }
    }

    // The clock level of a serial bit and its data level: the edges came from the field pass.
    void SetBitEvents(int clockLevel, int clockWord, int dataWord) {
        // Leaves both edges alone. A missed data value goes back through kElseLevel0, while the
        // clock level has no else branch and just waits.
        LevelEdit& clock = Level(clockLevel);
        clock.mode = kLevelEvent;
        clock.word = clockWord + 1;
        clock.count = 1;
        clock.elseFlag = kElseNone;
        LevelEdit& data = Level(clockLevel + 1);
        data.mode = kLevelEvent;
        data.word = dataWord + 1;
        data.count = 1;
        data.elseFlag = kElseLevel0;
    }

    void SetEvent(int level, std::int32_t edge, int word, std::int32_t elseFlag) {
        LevelEdit& l = Level(level);
        l.mode = kLevelEvent;
        l.edge = edge;
        // Levels refer to words counted from 1, whereas the word argument counts from 0.
        l.word = word + 1;
        l.count = 1;
        l.elseFlag = elseFlag;
    }

    // A Delay level on `word`; its edge is the caller's (a UART delay keeps the field pass's).
    void SetDelay(int level, int word, double ns) {
        LevelEdit& l = Level(level);
        l.mode = kLevelDelay;
        l.word = word + 1;
        l.elseFlag = kElseNone;
        SetTime(level, ns, TimeScale::Fine);
    }

    void SetTime(int level, double ns, TimeScale scale) {
        const LevelTime t = ConvertLevelTime(ns, scale);
        LevelEdit& l = Level(level);
        l.count = t.count;
        // When the conversion names no unit, the level's earlier unit stays.
        if (t.unit) {
            l.unit = t.unit;
        }
    }

    // The refusal message when the program leaves the tables. Levels past the hardware's are
    // written all the same: the sequencer's Update clears them on two-level hardware.
    const char* Refusal() const {
        // Without edits the start word itself is tested. Offsets are never negative, so n_ is the
        // lowest index and the last keys are the highest. Levels share the words' limit: an 8-bit
        // UART frame needs its start word plus 18 to lie inside the table.
        const int lastWord = out_.words.empty() ? n_ : out_.words.rbegin()->first;
        const int lastLevel = out_.levels.empty() ? n_ : out_.levels.rbegin()->first;
        if (n_ < 0 || lastWord >= state::kTrigWords || lastLevel >= state::kTrigWords) {
            return kDoesNotFitMessage;
        }
        return nullptr;
    }

    // A word starts as "don't care" in all its lanes on first use; later calls return it with what
    // was already written.
    WordEdit& Word(int w) {
        auto [it, added] = out_.words.try_emplace(w);
        if (added) {
            it->second.lanes.fill(kAllX);
        }
        return it->second;
    }

    // Creates an empty edit on first use, which then counts in Refusal even if few of its values
    // are set.
    LevelEdit& Level(int level) { return out_.levels[level]; }

    const SerialCompileInputs& in_;
    SerialMode mode_;
    // Index of both the first word and the first level.
    int n_;
    double period_;
    double bitNs_ = 0;
    bool analog_ = false;
    // Words filled in the parallel modes, bits seen in the serial modes.
    int k_ = 0;
    SerialCompileResult out_;
};

// Lets one edit change part of a level: a value the compile never set keeps what the table held.
template <class T> void Put(std::optional<std::int32_t> v, T& cell) {
    if (v) {
        cell = *v;
    }
}

} // namespace

SerialCompileResult CompileSerialTrigger(const SerialCompileInputs& in) {
    return Compiler(in).Run();
}

// The unit and the channel are passed in as list positions; everything else is copied from the
// records, so the compile does not depend on later changes to them.
SerialCompileInputs SerialInputsFromRecords(const state::ProgramState& p, int unitPosition,
                                            int channelPosition) {
    const state::SerialTrigger& s = p.serialTrigger;
    SerialCompileInputs in;
    in.mode = s.trigserialmode;
    in.radix = s.trigserialtype;
    in.order = s.trigserialorder;
    std::copy_n(s.trigserialtext.begin(), kFieldsEdited, in.texts.begin());
    std::copy_n(s.trigserialbit.begin(), kFieldsEdited, in.bits.begin());
    in.period = s.trigpulseno;
    in.unit = unitPosition;
    in.channel = channelPosition;
    in.startWord = s.triggroupword;
    in.analogCount = p.model.AnalogCount;
    in.laJ313mode = p.model.laJ313mode;
    in.firstShownLevel = p.trigProgram.Triglevelcount;
    return in;
}

void ApplySerialProgram(const SerialCompileResult& result, state::TriggerProgram& program) {
    // Stored even for a refused program, whose words and levels are left as they were.
    program.Triglevelcount = result.firstShownLevel;
    if (result.refused) {
        return;
    }
    // The compile refuses any index outside the tables; the checks keep it so here as well.
    for (const auto& [w, edit] : result.words) {
        if (w < 0 || w >= state::kTrigWords) {
            continue;
        }
        const auto at = static_cast<std::size_t>(w);
        // All lanes of a touched word are replaced, so characters from an earlier program do not
        // survive in it; its source changes only if the compile set one.
        std::copy(edit.lanes.begin(), edit.lanes.end(),
                  program.trigword.begin() + static_cast<std::ptrdiff_t>(at * state::kTrigLanes));
        Put(edit.source, program.WordSrc[at]);
    }
    for (const auto& [level, edit] : result.levels) {
        if (level < 0 || level >= state::kTrigWords) {
            continue;
        }
        const auto at = static_cast<std::size_t>(level);
        Put(edit.mode, program.LvMode[at]);
        Put(edit.edge, program.LvEdge[at]);
        Put(edit.word, program.trigseq[at]);
        Put(edit.count, program.LvCount[at]);
        Put(edit.unit, program.LvUnit[at]);
        Put(edit.elseFlag, program.LvElse[at]);
    }
}

} // namespace setup
