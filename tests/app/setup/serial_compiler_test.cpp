// The serial-trigger compiler over a trigger program filled with sentinels: every word and level
// a case does not name must come out exactly as it went in.
#include "app/setup/serial_compiler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/setup/serial_level_time.h"

namespace {

using namespace setup;

// Used only in expected rows and never stored in the program; the sentinels that fill the program
// are other values.
constexpr std::int32_t kKeep = -99; // the sentinel value stays
// Mixes 1, 0 and X, so it equals neither a blank lane nor a lane that any case expects, and a word
// that was skipped cannot pass for one that was written.
constexpr const char* kSentinelLane = "10X1XX01";
constexpr const char* kX = "XXXXXXXX";

// A level as the compile must leave it; kKeep for a field it must not touch.
struct LevelRow {
    int level;
    // Rows are filled by position, so the order of these fields matters. The seq field is the
    // number of the tested word plus one: a level with seq 6 tests word 5.
    std::int32_t mode, edge, seq, count, unit, elseFlag;
};

// A compiled word: lanes from lane 0 on (the rest all "X"), and its source (kKeep: unchanged).
struct WordRow {
    int word;
    // A named word must have been rewritten in full: a lane missing from this list is expected to
    // be blank, not to hold its sentinel.
    std::vector<std::string> lanes;
    std::int32_t source;
};

// Fills the word and level tables that the compiler writes. ExpectProgram repeats these numbers as
// literals when it looks for stray writes, so a change here needs the same change there.
std::unique_ptr<state::TriggerProgram> SentinelProgram() {
    auto t = std::make_unique<state::TriggerProgram>();
    t->trigword.fill(kSentinelLane);
    t->WordSrc.fill(3);
    t->LvMode.fill(2);
    t->LvEdge.fill(1);
    t->trigseq.fill(500);
    t->LvCount.fill(7);
    t->LvUnit.fill(17);
    t->LvElse.fill(1);
    return t;
}

// The bits argument is the index of the top bit, so the default 7 means an 8-bit field, and 31 a
// 32-bit one. Fields not set here keep their defaults, and the cases rely on them: hexadecimal
// texts, start word 0 and logic source 4.
SerialCompileInputs Inputs(SerialMode mode, const std::vector<std::string>& texts,
                           std::uint8_t bits = 7) {
    SerialCompileInputs in;
    in.mode = static_cast<std::uint8_t>(mode);
    in.bits.fill(bits);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        in.texts[i] = texts[i];
    }
    // 104 us is one bit at 9600 baud; the delays of 156 and 104 and the idle width of 832 in the
    // cases below are derived from it.
    in.period = 104;
    in.unit = kPeriodUs;
    return in;
}

class SerialCompile : public ::testing::Test {
  protected:
    // Compiles and applies onto the sentinel program.
    const SerialCompileResult& Run(const SerialCompileInputs& in) {
        // The result is kept in a member because the caller gets a reference to it; a second Run
        // in the same test would change what the first reference shows.
        result_ = CompileSerialTrigger(in);
        ApplySerialProgram(result_, *t_);
        return result_;
    }

    // Works in two passes. Named words and levels are compared with their rows and marked, then
    // everything unmarked is compared with the sentinels, so a write to an unexpected place fails
    // as surely as a wrong value in an expected one.
    void ExpectProgram(const std::vector<WordRow>& words, const std::vector<LevelRow>& levels) {
        std::vector<bool> wordNamed(state::kTrigWords), levelNamed(state::kTrigWords);
        for (const WordRow& w : words) {
            wordNamed[static_cast<std::size_t>(w.word)] = true;
            for (int l = 0; l < state::kTrigLanes; ++l) {
                const std::string want =
                    static_cast<std::size_t>(l) < w.lanes.size() ? w.lanes[l] : kX;
                EXPECT_EQ(Lane(*t_, w.word, l), want) << "word " << w.word << " lane " << l;
            }
            const auto at = static_cast<std::size_t>(w.word);
            // A kept field is compared with the untouched copy rather than with a literal, so rows
            // need not know the sentinel values.
            EXPECT_EQ(t_->WordSrc[at], w.source == kKeep ? before_->WordSrc[at] : w.source)
                << "source of word " << w.word;
        }
        for (const LevelRow& r : levels) {
            levelNamed[static_cast<std::size_t>(r.level)] = true;
            const auto at = static_cast<std::size_t>(r.level);
            // The parameters are generic so that one check serves all six level tables. The name
            // is passed along because the failure text would otherwise not tell which table
            // differed.
            const auto expect = [&](const auto& table, const auto& old, std::int32_t want,
                                    const char* field) {
                EXPECT_EQ(table[at], want == kKeep ? old[at] : want)
                    << field << " of level " << r.level;
            };
            expect(t_->LvMode, before_->LvMode, r.mode, "LvMode");
            expect(t_->LvEdge, before_->LvEdge, r.edge, "LvEdge");
            expect(t_->trigseq, before_->trigseq, r.seq, "trigseq");
            expect(t_->LvCount, before_->LvCount, r.count, "LvCount");
            expect(t_->LvUnit, before_->LvUnit, r.unit, "LvUnit");
            expect(t_->LvElse, before_->LvElse, r.elseFlag, "LvElse");
        }
        for (int w = 0; w < state::kTrigWords; ++w) {
            if (wordNamed[static_cast<std::size_t>(w)]) {
                continue;
            }
            for (int l = 0; l < state::kTrigLanes; ++l) {
                // An assertion ends the scan at the first stray write, where expectations would
                // repeat the failure for many lanes. It returns from this helper only; the calling
                // test carries on.
                ASSERT_EQ(Lane(*t_, w, l), kSentinelLane) << "word " << w << " lane " << l;
            }
            ASSERT_EQ(t_->WordSrc[static_cast<std::size_t>(w)], 3) << "source of word " << w;
        }
        for (int i = 0; i < state::kTrigTableLen; ++i) {
            // The level tables can be longer than the list of marks, so the range test has to come
            // first: it keeps the lookup inside levelNamed. Levels past that range cannot be named
            // and must still hold their sentinels.
            if (i < state::kTrigWords && levelNamed[static_cast<std::size_t>(i)]) {
                continue;
            }
            const auto at = static_cast<std::size_t>(i);
            ASSERT_TRUE(t_->LvMode[at] == 2 && t_->LvEdge[at] == 1 && t_->trigseq[at] == 500 &&
                        t_->LvCount[at] == 7 && t_->LvUnit[at] == 17 && t_->LvElse[at] == 1)
                << "level " << i << " was written";
        }
    }

    // With no rows nothing is marked, so the second pass covers the whole program.
    void ExpectUnchanged() { ExpectProgram({}, {}); }

    static std::string Lane(const state::TriggerProgram& t, int w, int l) {
        // The lanes of all words lie in one flat table, word after word.
        return t.trigword[static_cast<std::size_t>(w * state::kTrigLanes + l)];
    }

    std::unique_ptr<state::TriggerProgram> t_ = SentinelProgram();
    // Stays as filled: Run applies results to t_ alone, which makes this the reference for kept
    // fields.
    std::unique_ptr<state::TriggerProgram> before_ = SentinelProgram();
    SerialCompileResult result_;
};

// Level rows of the edges of a serial bit sequence: clock levels and data levels in turn.
std::vector<LevelRow> BitRows(int firstClock, const std::string& dataEdges, std::int32_t clockEdge,
                              std::int32_t clockSeq, std::int32_t dataSeq) {
    std::vector<LevelRow> rows;
    for (std::size_t j = 0; j < dataEdges.size(); ++j) {
        // Each bit takes two levels, the clock first. Two bits from level 3 use clock levels 3 and
        // 5 and data levels 4 and 6.
        const int clock = firstClock + 2 * static_cast<int>(j);
        const std::int32_t edge = dataEdges[j] == 'E' ? kEdgeEnter : kEdgeExit;
        // Waiting for the clock has no else branch, so the trigger simply waits. The data level
        // has one: a bit that does not match at that clock edge sends the search back to level 0.
        rows.push_back({clock, kLevelEvent, clockEdge, clockSeq, 1, kKeep, kElseNone});
        rows.push_back({clock + 1, kLevelEvent, edge, dataSeq, 1, kKeep, kElseLevel0});
    }
    return rows;
}

// The order of the joined rows is of no importance, since ExpectProgram finds each level by its
// number.
std::vector<LevelRow> Joined(std::vector<LevelRow> a, const std::vector<LevelRow>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Parallel words --------------------------------------------------------------------------

TEST_F(SerialCompile, WidthBitWordsMatchedOneAfterAnother) {
    // Levels start at the same number as the words. Level 5 waits for word 5 (seq 6) to end, and
    // level 6 then needs word 6 (seq 7) at once, or the search goes back to level 0.
    SerialCompileInputs in = Inputs(SerialMode::WidthBit, {"12", "34"});
    in.startWord = 5;
    const SerialCompileResult& r = Run(in);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_FALSE(r.refused);
    // Word 7, one past the program, keeps its lanes.
    ExpectProgram({{5, {"00010010"}, 4}, {6, {"00110100"}, 4}},
                  {{5, kLevelEvent, kEdgeExit, 6, 1, kKeep, kElseNone},
                   {6, kLevelEvent, kEdgeEnter, 7, 1, kKeep, kElseLevel0}});
}

struct ParallelCase {
    const char* name;
    std::vector<std::string> texts;
    std::uint8_t radix;
    // Index of the top bit, as in the compiler's inputs: 11 describes a twelve-bit field that
    // fills lane 0 and the lower half of lane 1.
    std::uint8_t bits;
    std::vector<std::vector<std::string>> words; // lanes of words 0.. in order
    std::vector<std::string> messages;
};

class ParallelFields : public SerialCompile, public ::testing::WithParamInterface<ParallelCase> {};

TEST_P(ParallelFields, AcceptedFieldsFillConsecutiveWords) {
    const ParallelCase& c = GetParam();
    SerialCompileInputs in = Inputs(SerialMode::WidthBit, c.texts, c.bits);
    in.radix = c.radix;
    const SerialCompileResult& r = Run(in);
    EXPECT_EQ(r.messages, c.messages);
    std::vector<WordRow> words;
    std::vector<LevelRow> levels;
    // Words are numbered by accepted fields, not by text boxes, so a skipped or rejected field
    // leaves no gap.
    for (std::size_t o = 0; o < c.words.size(); ++o) {
        const int w = static_cast<int>(o);
        words.push_back({w, c.words[o], 4});
        // Each pair of neighbouring words takes two levels, the end of the first and the start of
        // the second. Three words use levels 0 to 3, and a single word has no neighbour and so
        // gets no level.
        if (o + 1 < c.words.size()) {
            levels.push_back({2 * w, kLevelEvent, kEdgeExit, w + 1, 1, kKeep, kElseNone});
            levels.push_back({2 * w + 1, kLevelEvent, kEdgeEnter, w + 2, 1, kKeep, kElseLevel0});
        }
    }
    ExpectProgram(words, levels);
}

const std::string kBadDecimal = kNotDecimalMessage;

// Hexadecimal reading takes the leading digits, so "1G" is 1 while "G5" has none and is dropped
// without a message. Decimal reading reports each bad text: "123456789" and "1 2" give a message
// apiece, while "-1" is accepted and its low eight bits are all ones. Values too large are cut to
// the field: "1E10" leaves 540BE400 hexadecimal, stored from the lowest byte in lane 0 upwards.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParallelFields,
    ::testing::Values(
        ParallelCase{"OneFieldWritesNoLevel", {"A5"}, kSerialRadixHex, 7, {{"10100101"}}, {}},
        ParallelCase{"EmptyFieldIsSkipped",
                     {"1", "", "2"},
                     kSerialRadixHex,
                     7,
                     {{"00000001"}, {"00000010"}},
                     {}},
        ParallelCase{"HexLeadingDigitsAndZero",
                     {"1G", "0", "G5", "ff"},
                     kSerialRadixHex,
                     7,
                     {{"00000001"}, {"00000000"}, {"11111111"}},
                     {}},
        ParallelCase{"HexTooLongIsSkippedSilently",
                     {"123456789", "3"},
                     kSerialRadixHex,
                     31,
                     {{"00000011", "00000000", "00000000", "00000000"}},
                     {}},
        ParallelCase{"TopBitOfAThirtyTwoBitField",
                     {"80000000"},
                     kSerialRadixHex,
                     31,
                     {{"00000000", "00000000", "00000000", "10000000"}},
                     {}},
        ParallelCase{"NarrowFieldUsesItsLowBits", {"FF"}, kSerialRadixHex, 2, {{"XXXXX111"}}, {}},
        ParallelCase{
            "TwelveBitsSpanTwoLanes", {"ABC"}, kSerialRadixHex, 11, {{"10111100", "XXXX1010"}}, {}},
        ParallelCase{"DecimalNumber", {"12"}, kSerialRadixDecimal, 7, {{"00001100"}}, {}},
        ParallelCase{"DecimalRejectsTextOnceAndSkipsEmpty",
                     {"12a", "", "5"},
                     kSerialRadixDecimal,
                     7,
                     {{"00000101"}},
                     {kBadDecimal}},
        ParallelCase{"DecimalTooLong",
                     {"123456789", "1 2", "-1"},
                     kSerialRadixDecimal,
                     7,
                     {{"11111111"}},
                     {kBadDecimal, kBadDecimal}},
        ParallelCase{"DecimalRoundsHalvesToEven",
                     {"2.5", "3.5"},
                     kSerialRadixDecimal,
                     7,
                     {{"00000010"}, {"00000100"}},
                     {}},
        ParallelCase{"DecimalBeyondThirtyTwoBitsKeepsTheLowBits",
                     {"4294967", "1E10"},
                     kSerialRadixDecimal,
                     31,
                     {{"00110111", "10001001", "01000001", "00000000"},
                      {"00000000", "11100100", "00001011", "01010100"}},
                     {}},
        ParallelCase{"NothingAccepted", {"", "zz"}, kSerialRadixHex, 7, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialCompile, WidthBitWithTimingSpacesWordsByABitPeriod) {
    // Three fields give five levels, 10 to 14: a match for each word and a delay between
    // neighbours. The first delay is 1.5 periods, 156 us, which leads from the start of the first
    // word to the middle of the second; the next is one period, 104 us, from middle to middle.
    SerialCompileInputs in = Inputs(SerialMode::WidthBitTiming, {"1", "2", "3"});
    in.startWord = 10;
    const SerialCompileResult& r = Run(in);
    EXPECT_TRUE(r.messages.empty());
    ExpectProgram({{10, {"00000001"}, 4}, {11, {"00000010"}, 4}, {12, {"00000011"}, 4}},
                  {{10, kLevelEvent, kEdgeEnter, 11, 1, kKeep, kElseNone},
                   {11, kLevelDelay, kEdgeEnter, 11, 156, kUnit1us, kElseNone},
                   {12, kLevelEvent, kEdgeEnter, 12, 1, kKeep, kElseLevel0},
                   {13, kLevelDelay, kEdgeEnter, 12, 104, kUnit1us, kElseNone},
                   {14, kLevelEvent, kEdgeEnter, 13, 1, kKeep, kElseLevel0}});
}

TEST_F(SerialCompile, WidthBitWithTimingOfOneField) {
    // A single field still gets its match level here, unlike the mode without timing, but no
    // delay, as no word follows.
    Run(Inputs(SerialMode::WidthBitTiming, {"7"}));
    ExpectProgram({{0, {"00000111"}, 4}}, {{0, kLevelEvent, kEdgeEnter, 1, 1, kKeep, kElseNone}});
}

struct ClockedCase {
    const char* name;
    SerialMode mode;
    int expansion;
    // Lanes of the word that tests the clock line alone; it is stored right after the data words.
    std::vector<std::string> clockLanes;
    std::int32_t clockEdge;
};

class ClockedWords : public SerialCompile, public ::testing::WithParamInterface<ClockedCase> {};

TEST_P(ClockedWords, DataWordsSampledAtTheClockWord) {
    const ClockedCase& c = GetParam();
    // Top bit 6 makes seven-bit fields and leaves bit 7 of lane 0 free for the clock on LA7. So
    // hexadecimal AA is stored as X0101010, with its top bit dropped.
    SerialCompileInputs in = Inputs(c.mode, {"55", "AA"}, 6);
    in.startWord = 3;
    in.laJ313mode = c.expansion;
    in.analogCount = 2;
    const SerialCompileResult& r = Run(in);
    EXPECT_TRUE(r.messages.empty());
    // The second board is reported as chosen only in the case whose expansion input is 1.
    EXPECT_EQ(r.secondBoardChosen, c.expansion == 1);
    // Two fields from word 3 put the clock in word 5. Every data word takes two levels: a clock
    // edge on word 5 (seq 6), then the data word itself (seq 4 or 5), which sends the search back
    // to level 0 if it does not match.
    ExpectProgram({{3, {"X1010101"}, 4}, {4, {"X0101010"}, 4}, {5, c.clockLanes, 4}},
                  {{3, kLevelEvent, c.clockEdge, 6, 1, kKeep, kElseNone},
                   {4, kLevelEvent, kEdgeEnter, 4, 1, kKeep, kElseLevel0},
                   {5, kLevelEvent, c.clockEdge, 6, 1, kKeep, kElseNone},
                   {6, kLevelEvent, kEdgeEnter, 5, 1, kKeep, kElseLevel0}});
}

INSTANTIATE_TEST_SUITE_P(Modes, ClockedWords,
                         ::testing::Values(ClockedCase{"RisingOnLA7",
                                                       SerialMode::RisingClock,
                                                       0,
                                                       {"1XXXXXXX", kX, kX, "1XXXXXXX"},
                                                       kEdgeEnter},
                                           ClockedCase{"FallingOnLA7",
                                                       SerialMode::FallingClock,
                                                       0,
                                                       {"1XXXXXXX", kX, kX, "1XXXXXXX"},
                                                       kEdgeExit},
                                           ClockedCase{"RisingOnLA31",
                                                       SerialMode::RisingClock,
                                                       1,
                                                       {kX, kX, kX, "1XXXXXXX"},
                                                       kEdgeEnter}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialCompile, ParallelModesOnAnEightChannelModelKeepTheirWordsAndSayNoLogicAnalyzer) {
    SerialCompileInputs in = Inputs(SerialMode::WidthBit, {"1", "2"});
    // Eight analog channels take source numbers 0 to 7, so the words carry 8 as their logic
    // source. The message is only a notice: the program is compiled and written all the same.
    in.analogCount = 8;
    const SerialCompileResult& r = Run(in);
    EXPECT_EQ(r.messages, std::vector<std::string>{kNoLogicAnalyzerMessage});
    ExpectProgram({{0, {"00000001"}, 8}, {1, {"00000010"}, 8}},
                  {{0, kLevelEvent, kEdgeExit, 1, 1, kKeep, kElseNone},
                   {1, kLevelEvent, kEdgeEnter, 2, 1, kKeep, kElseLevel0}});
}

// ---- Serial frames ---------------------------------------------------------------------------

struct SpiCase {
    const char* name;
    SerialMode mode;
    // kMsbFirst sends the highest bit first; the value 0 stands for lowest bit first.
    std::uint8_t order;
    const char* dataEdges; // E Enter, X Exit, bit by bit
    std::int32_t clockEdge;
};

class SpiFrames : public SerialCompile, public ::testing::WithParamInterface<SpiCase> {};

TEST_P(SpiFrames, ChipSelectThenClockAndDataPerBit) {
    const SpiCase& c = GetParam();
    // C4 hexadecimal is 11000100. Highest bit first this reads 1 1 0 0 0 1 0 0, hence EEXXXEXX;
    // lowest bit first it is the reverse, XXEXXXEE.
    SerialCompileInputs in = Inputs(c.mode, {"C4"});
    in.order = c.order;
    const SerialCompileResult& r = Run(in);
    EXPECT_TRUE(r.messages.empty());
    const std::int32_t logic = 4;
    // Word 0 tests the data line, word 1 the clock and word 2 the chip select. Level 0 waits for
    // word 2 (seq 3) to end, which is chip select going low; the bit levels then alternate between
    // clock (seq 2) and data (seq 1). Eight bits therefore end at level 16.
    ExpectProgram({{0, {"XXXXXXX1"}, logic}, {1, {"XXXXXX1X"}, logic}, {2, {"XXXXX1XX"}, logic}},
                  Joined({{0, kLevelEvent, kEdgeExit, 3, 1, kKeep, kElseNone}},
                         BitRows(1, c.dataEdges, c.clockEdge, 2, 1)));
}

INSTANTIATE_TEST_SUITE_P(Orders, SpiFrames,
                         ::testing::Values(SpiCase{"RisingMsbFirst", SerialMode::SpiRising,
                                                   kMsbFirst, "EEXXXEXX", kEdgeEnter},
                                           SpiCase{"RisingLsbFirst", SerialMode::SpiRising, 0,
                                                   "XXEXXXEE", kEdgeEnter},
                                           SpiCase{"FallingMsbFirst", SerialMode::SpiFalling,
                                                   kMsbFirst, "EEXXXEXX", kEdgeExit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialCompile, SpiOnAnEightChannelModelUsesTheAnalogChannels) {
    // Top bit 0 is a one-bit field, so a single clock and data pair follows the chip select level.
    SerialCompileInputs in = Inputs(SerialMode::SpiRising, {"1"}, 0);
    in.analogCount = 8;
    const SerialCompileResult& r = Run(in);
    EXPECT_TRUE(r.analogChannelsChosen);
    EXPECT_TRUE(r.messages.empty());
    // The three words have the same lanes as on the logic lines, but each now reads its own analog
    // channel, sources 0, 1 and 2.
    ExpectProgram({{0, {"XXXXXXX1"}, 0}, {1, {"XXXXXX1X"}, 1}, {2, {"XXXXX1XX"}, 2}},
                  Joined({{0, kLevelEvent, kEdgeExit, 3, 1, kKeep, kElseNone}},
                         BitRows(1, "E", kEdgeEnter, 2, 1)));
}

TEST_F(SerialCompile, SpiFieldsRunOnBitByBitInFieldOrder) {
    // Two-bit fields: 2 is 10 and 1 is 01, which joined give EXXE. The empty field between them
    // adds no bits, and chip select is waited for only once, ahead of the whole run.
    SerialCompileInputs in = Inputs(SerialMode::SpiFalling, {"2", "", "1"}, 1);
    in.order = kMsbFirst;
    in.startWord = 20;
    Run(in);
    const std::int32_t logic = 4;
    ExpectProgram({{20, {"XXXXXXX1"}, logic}, {21, {"XXXXXX1X"}, logic}, {22, {"XXXXX1XX"}, logic}},
                  Joined({{20, kLevelEvent, kEdgeExit, 23, 1, kKeep, kElseNone}},
                         BitRows(21, "EXXE", kEdgeExit, 22, 21)));
}

TEST_F(SerialCompile, I2cOnTheLogicChannels) {
    // Top bit 2 makes 5 a three-bit field, 101, so the bit levels carry EXE.
    SerialCompileInputs in = Inputs(SerialMode::I2c, {"5"}, 2);
    in.order = kMsbFirst;
    in.startWord = 1;
    Run(in);
    const std::int32_t logic = 4;
    // Bit 0 is the data line and bit 1 the clock. The start condition takes two levels: word 1,
    // both lines high, must end, and word 2, clock high with data low, must follow at once. Words
    // 3 and 4 then test data and clock separately for the bits.
    ExpectProgram({{1, {"XXXXXX11"}, logic},
                   {2, {"XXXXXX10"}, logic},
                   {3, {"XXXXXXX1"}, logic},
                   {4, {"XXXXXX1X"}, logic}},
                  Joined({{1, kLevelEvent, kEdgeExit, 2, 1, kKeep, kElseNone},
                          {2, kLevelEvent, kEdgeEnter, 3, 1, kKeep, kElseLevel0}},
                         BitRows(3, "EXE", kEdgeEnter, 5, 4)));
}

TEST_F(SerialCompile, I2cOnTheAnalogChannels) {
    SerialCompileInputs in = Inputs(SerialMode::I2c, {"2"}, 1);
    in.order = kMsbFirst;
    in.channel = 1;
    Run(in);
    // Each word reads one analog channel here, so the start condition cannot be a single pattern
    // of both lines. It becomes three levels: the clock high for longer than 3 units of 10 ns, the
    // data line falling, and the clock still high. The bit levels therefore begin at level 3. Word
    // 2 gets its lanes but keeps its source, and no level refers to it.
    ExpectProgram({{0, {"XXXXXXX1"}, 0}, {1, {"XXXXXX1X"}, 1}, {2, {"XXXXX1XX"}, kKeep}},
                  Joined({{0, kLevelLongerPulse, kEdgeEnter, 2, 3, kUnit10ns, kElseNone},
                          {1, kLevelEvent, kEdgeExit, 1, 1, kKeep, kElseNone},
                          {2, kLevelEvent, kEdgeEnter, 2, 1, kKeep, kElseLevel0}},
                         BitRows(3, "EX", kEdgeEnter, 2, 1)));
}

TEST_F(SerialCompile, I2cOnTheAnalogChannelsOfATwoChannelModelWritesOnlyTheBitEdges) {
    SerialCompileInputs in = Inputs(SerialMode::I2c, {"2"}, 1);
    in.order = kMsbFirst;
    in.channel = 1;
    // Two analog channels are too few for this mode, so a message is expected, though levels are
    // still touched.
    in.analogCount = 2;
    const SerialCompileResult& r = Run(in);
    EXPECT_EQ(r.messages, std::vector<std::string>{kNeedAnalogChannelsMessage});
    // The edges are those of the two bits 1 and 0 at levels 3 to 6, exactly where the four-channel
    // case has them. No word is written, and the other fields of these levels keep their
    // sentinels.
    ExpectProgram({}, {{3, kKeep, kEdgeEnter, kKeep, kKeep, kKeep, kKeep},
                       {4, kKeep, kEdgeEnter, kKeep, kKeep, kKeep, kKeep},
                       {5, kKeep, kEdgeEnter, kKeep, kKeep, kKeep, kKeep},
                       {6, kKeep, kEdgeExit, kKeep, kKeep, kKeep, kKeep}});
}

// The UART levels of one 8-bit field at 9600 baud (104 us), least significant bit first.
std::vector<LevelRow> UartLevels(int n, std::int32_t idleCount, std::int32_t idleUnit,
                                 const std::string& dataEdges) {
    // The frame opens with an idle line that stays high for long enough, then the falling edge of
    // the start bit. The delay of 156 us is 1.5 bit periods, from that edge to the middle of the
    // first data bit. All levels test word n, so they share seq n + 1.
    std::vector<LevelRow> rows{
        {n, kLevelLongerPulse, kEdgeEnter, n + 1, idleCount, idleUnit, kKeep},
        {n + 1, kLevelEvent, kEdgeExit, n + 1, 1, kKeep, kElseNone},
        {n + 2, kLevelDelay, kEdgeEnter, n + 1, 156, kUnit1us, kElseNone}};
    const int k = static_cast<int>(dataEdges.size());
    for (int j = 0; j < k; ++j) {
        const std::int32_t edge =
            dataEdges[static_cast<std::size_t>(j)] == 'E' ? kEdgeEnter : kEdgeExit;
        rows.push_back({n + 2 * j + 3, kLevelEvent, edge, n + 1, 1, kKeep, kElseLevel0});
        // One bit period separates neighbouring data bits. No such row is added after the last
        // bit, because that level becomes the stop bit: with eight bits from level n, data ends at
        // n + 17 and the stop bit is n + 18.
        if (j + 1 < k) {
            rows.push_back(
                {n + 2 * j + 4, kLevelDelay, kEdgeEnter, n + 1, 104, kUnit1us, kElseNone});
        }
    }
    // The stop bit was first written as the delay after the last bit: it keeps that unit.
    rows.push_back({n + 2 * k + 2, kLevelEvent, kEdgeEnter, n + 1, 1, kUnit1us, kElseNone});
    return rows;
}

TEST_F(SerialCompile, UartOnTheLogicChannels) {
    SerialCompileInputs in = Inputs(SerialMode::Uart, {"C4"});
    in.startWord = 2;
    Run(in);
    // Eight bit periods are 83 units of 10 us by the coarse conversion; a logic-source count
    // takes six bits, so the idle width is held at 63.
    const std::int32_t logic = 4;
    // The levels refer to the first word only, so it alone has its source set; the next two get
    // their lanes and keep their sources.
    ExpectProgram({{2, {"XXXXXXX1"}, logic}, {3, {"XXXXXX1X"}, kKeep}, {4, {"XXXXX1XX"}, kKeep}},
                  UartLevels(2, kMaxLogicLevelCount, kUnit10us, "XXEXXXEE"));
}

TEST_F(SerialCompile, UartOnTheAnalogChannels) {
    SerialCompileInputs in = Inputs(SerialMode::Uart, {"C4"});
    in.channel = 1;
    Run(in);
    // An analog source allows the exact idle width, 8 * 104 = 832 units of 1 us, where the logic
    // source had to be held at 63. Channel 1 is source 0.
    ExpectProgram({{0, {"XXXXXXX1"}, 0}, {1, {"XXXXXX1X"}, kKeep}, {2, {"XXXXX1XX"}, kKeep}},
                  UartLevels(0, 832, kUnit1us, "XXEXXXEE"));
}

TEST_F(SerialCompile, UartWithoutAcceptedFieldsWritesThreeLevels) {
    Run(Inputs(SerialMode::Uart, {"", "zz"}));
    const std::int32_t logic = 4;
    // The rows are written out because UartLevels always adds a stop bit, which with no data bits
    // would land on level 2. Here level 2 stays the delay, and its edge field is not written at
    // all.
    ExpectProgram({{0, {"XXXXXXX1"}, logic}, {1, {"XXXXXX1X"}, kKeep}, {2, {"XXXXX1XX"}, kKeep}},
                  {{0, kLevelLongerPulse, kEdgeEnter, 1, 63, kUnit10us, kKeep},
                   {1, kLevelEvent, kEdgeExit, 1, 1, kKeep, kElseNone},
                   {2, kLevelDelay, kKeep, 1, 156, kUnit1us, kElseNone}});
}

TEST_F(SerialCompile, NanosecondPeriodBelowTenIsRaised) {
    SerialCompileInputs in = Inputs(SerialMode::WidthBitTiming, {"1", "2"});
    in.unit = kPeriodNs;
    // 3 ns is below one 10 ns unit, the finest the delay expects here, so the period is raised to
    // 10 and the raised value is reported to the caller.
    in.period = 3;
    const SerialCompileResult& r = Run(in);
    ASSERT_TRUE(r.raisedPeriod.has_value());
    EXPECT_EQ(*r.raisedPeriod, 10);
    // 1.5 x 10 ns: one unit of 10 ns at least.
    EXPECT_EQ(t_->LvCount[1], 1);
    EXPECT_EQ(t_->LvUnit[1], kUnit10ns);
    // The same 3 in microseconds is 3000 ns and needs no raising. This call only compiles, so the
    // program checked above is not written again.
    in.unit = kPeriodUs;
    EXPECT_FALSE(CompileSerialTrigger(in).raisedPeriod.has_value());
}

// ---- What does not fit -----------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    SerialMode mode;
    std::vector<std::string> texts;
    // Words and levels both start at this number, so either of them can be what runs past 511.
    int startWord;
    const char* message;
};

class Refused : public SerialCompile, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refused, NothingIsWritten) {
    const RefusalCase& c = GetParam();
    SerialCompileInputs in = Inputs(c.mode, c.texts);
    in.startWord = c.startWord;
    // Asks for the second board on purpose: a refused compile must not report it as chosen,
    // although a clocked mode that fits does.
    in.laJ313mode = 1;
    // The first shown level is the one thing that a refusal still hands over. ExpectUnchanged does
    // not look at it, which is why it has its own check at the end.
    in.firstShownLevel = 40;
    const SerialCompileResult& r = Run(in);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.secondBoardChosen);
    ASSERT_FALSE(r.messages.empty());
    // The refusal comes last in the list, after any messages about single fields.
    EXPECT_EQ(r.messages.back(), c.message);
    ExpectUnchanged();
    EXPECT_EQ(t_->Triglevelcount, 40);
}

// Three words from 510 would need word 512, and so would two data words plus their clock word.
// Eight SPI bits from 500 need 1 + 2 * 8 = 17 levels and reach 516, though their words fit. Three
// timed words from 508 fit as well, but their five levels reach 512. UART needs three words even
// with no text, so 510 is too late for it.
INSTANTIATE_TEST_SUITE_P(
    Programs, Refused,
    ::testing::Values(
        RefusalCase{"WordsPast511", SerialMode::WidthBit, {"1", "2", "3"}, 510, kDoesNotFitMessage},
        RefusalCase{
            "ClockWordPast511", SerialMode::RisingClock, {"1", "2"}, 510, kDoesNotFitMessage},
        RefusalCase{"LevelsPast511", SerialMode::SpiRising, {"FF"}, 500, kDoesNotFitMessage},
        RefusalCase{"TimedLevelsPast511",
                    SerialMode::WidthBitTiming,
                    {"1", "2", "3"},
                    508,
                    kDoesNotFitMessage},
        RefusalCase{"PresetWordsPast511", SerialMode::Uart, {}, 510, kDoesNotFitMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialCompile, ARefusalStillShowsTheFieldMessagesFirst) {
    SerialCompileInputs in = Inputs(SerialMode::SpiRising, {"1x", "FF"});
    in.radix = kSerialRadixDecimal;
    // Eight bits from 505 would need levels up to 521, so the one accepted field is enough to
    // cause the refusal.
    in.startWord = 505;
    // Replaces "FF", which decimal reading would reject too: that would add a second field message
    // and leave no bits to overflow with.
    in.texts[1] = "255";
    const SerialCompileResult& r = Run(in);
    EXPECT_EQ(r.messages, (std::vector<std::string>{kNotDecimalMessage, kDoesNotFitMessage}));
    ExpectUnchanged();
}

TEST_F(SerialCompile, LargestProgramThatFitsEndsAtLevel511) {
    // UART of K bits needs levels N .. N + 2K + 2: 8 bits from 493 end at 511.
    SerialCompileInputs in = Inputs(SerialMode::Uart, {"1"});
    // 493 + 2 * 8 + 2 = 511, so the stop bit takes the last level, with seq 493 + 1 = 494.
    // Starting one word later needs level 512 and is refused.
    in.startWord = 493;
    const SerialCompileResult& r = Run(in);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(t_->LvMode[511], kLevelEvent);
    EXPECT_EQ(t_->trigseq[511], 494);
    in.startWord = 494;
    EXPECT_TRUE(CompileSerialTrigger(in).refused);
}

} // namespace
