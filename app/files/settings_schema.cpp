/*
 * Builds the ordered table that describes the settings file below its header. BuildSchema runs the
 * Add functions in file order; each sets its section and appends rows through Builder, and
 * SettingsSchema keeps the finished table. A row carries its key, kind, accepted range, two
 * indexes and a function that finds its cell in a SettingsImage, so the same table can serve
 * reading and writing. Since the reader goes by position, adding, removing or moving a row before
 * the spare ones shifts the meaning of the lines after it in existing files. RowAccepts applies
 * the ranges, and SchemaLineCount derives the file's length from the rows.
 */
#include "app/files/settings_schema.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace files {

namespace {

using std::size_t;
using Rows = std::vector<SchemaRow>;

// Bounds of the values that later become indexes, offsets or lengths.
constexpr std::int64_t kLongestRecord = 8 * 1024 * 1024; // 4 M x 2 in one-channel mode
constexpr std::int64_t kLastChannelCode = state::kChannelCodes - 1;
constexpr std::int64_t kLastProbe = 3; // x1, x10, x100, x1000: an index of the volts/div lists
constexpr std::int64_t kLastListItem = state::kListCapacity - 1;
constexpr std::int64_t kLastZoom = 14;
constexpr std::int64_t kLastObject = 8;
constexpr std::int64_t kLastScreenRow = 255;
constexpr std::int64_t kLastTrack = state::kMaxTracks - 1;
constexpr std::int64_t kLastGroup = state::kLaGroups - 1;
constexpr std::int64_t kLastGroupBase = 7;
constexpr std::int64_t kLastGroupBit = 31;
constexpr std::int64_t kLastLogicChannel = state::kMaxTracks - 1;
constexpr std::int64_t kLastUserEntry = state::kUserEntries - 1;
constexpr std::int64_t kLastView = state::kMaxViews - 1;
// RowCode rows are of kind Byte, so this sum must stay at or below 255 if kMaxTracks grows.
constexpr std::int64_t kLastRowCode = 30 + kLastLogicChannel;
constexpr std::int64_t kLastTrigLevelBar = 500;
// One higher than kLastWord: entry 1 stands for word 0 and entry kTrigWords for the last word,
// with 0 accepted as well.
constexpr std::int64_t kLastSeqEntry = state::kTrigWords; // word + 1
constexpr std::int64_t kLastLevelColumn = state::kLevelColumns - 1;
constexpr std::int64_t kLastLevelMode = 3;
constexpr std::int64_t kLastLevelUnit = 24;
// Eight consecutive levels starting here end exactly at the last word: kTrigWords - 8 + 7 is
// kTrigWords - 1.
constexpr std::int64_t kLastFirstShownLevel = state::kTrigWords - 8;
constexpr std::int64_t kLastWord = state::kTrigWords - 1;
constexpr std::int64_t kLastSerialFirstField = 124;
constexpr std::int64_t kLastSerialMode = 7;
constexpr std::int64_t kLastSerialBit = 31;
// The limit for plain 24-bit colours. System colours lie far above it and are admitted separately
// by RowAccepts.
constexpr std::int64_t kLastColor = 0xFFFFFF;
constexpr std::int64_t kLastBoxValue = 2; // a check box: 0, 1, or 2 (grey)
constexpr std::int64_t kLastCoupling = 2;   // AC, DC, GND
constexpr std::int64_t kLastDivIndex = 8;   // an index of the volts/div list of a probe
constexpr std::int64_t kLastScaleCode = 21; // the volts/div ladder
constexpr std::int64_t kLastTrigSource = 4; // A1..A4, then the logic group
constexpr std::int64_t kLastThreshold = 391; // the widest logic-threshold scroll bar
// A word level is a screen row that follows its channel's position when that is dragged, so it
// may lie up to a screen's height beyond the rows either way.
constexpr std::int64_t kLowestShiftedLevel = -kLastScreenRow;
// With screen rows 0 to 255 the accepted levels run from 0 - 255 = -255 to 255 + 255 = 510.
constexpr std::int64_t kHighestShiftedLevel = 2 * kLastScreenRow;
constexpr std::int64_t kLastCaptureMode = 2; // Single, Normal, Auto
constexpr std::int64_t kFirstDepth = 6;      // record-depth codes 6..9
constexpr std::int64_t kLastDepth = 9;
// 9 - 6 = 3, so list choices 0 to 3 stand for depth codes 6 to 9.
constexpr std::int64_t kLastDepthStep = kLastDepth - kFirstDepth; // the record-depth list
constexpr std::int64_t kLastHeightStep = 5; // "Height 18" .. "Height 38"
constexpr std::int64_t kLastCount = 4095;   // a level's count: 12 bits
// Hexadecimal 1, decimal 2; records not yet given the serial defaults hold 0, read as decimal.
constexpr std::int64_t kFirstSerialRadix = 0;
constexpr std::int64_t kLastSerialRadix = 2;
// Window places: the widest coordinate a window can take, in twips: 32767 pixels at the 12 twips
// a pixel the forms are laid out in (the reader is also built without the toolkit).
constexpr std::int64_t kLargestTwips = 12 * 32767;

constexpr int kStateRows = 16;
// This count fixes how many lines the group definitions take in the file, so changing it breaks
// the reading of existing files.
constexpr int kFileGroups = 8;
constexpr int kUserBitsPerEntry = 24;
constexpr int kUserMnemBytesPerEntry = 8;
// The length of one type's block in UserBits, used as a stride in AddLaTables: 256 entries of 24
// values.
constexpr int kUserTableBits = state::kUserEntries * kUserBitsPerEntry;     // 6144
// The length of one entry's block in UserMnemBytes, again a stride: 4 types of 8 bytes.
constexpr int kUserEntryBytes = state::kUserTypes * kUserMnemBytesPerEntry; // 32
constexpr int kSearchRows = 4;
constexpr int kWordLevelsStored = 5;
constexpr int kPodModes = 20;
constexpr int kSparePairs = 95;
constexpr int kMeasureItems = 12;

// Makes no range check. The argument must not be negative, since -1 would turn into a huge index.
size_t At(int i) {
    return static_cast<size_t>(i);
}

// A cell of the records or of the window values; `a` and `b` are the row's indexes.
#define RECORD_CELL(expr)                                                                          \
    [](SettingsImage& s, int a, int b, Direction) -> Cell {                                        \
        [[maybe_unused]] state::ProgramState& r = *s.records;                                      \
        (void)a;                                                                                   \
        (void)b;                                                                                   \
        return &(expr);                                                                            \
    }
// The lambda captures nothing, so an expression cannot name a loop variable; the index has to
// travel in the row and come back as a or b. The address of the expression is taken, so it must
// name a lasting object of a type that Cell can point to, not a temporary.
#define CONTROL_CELL(expr)                                                                         \
    [](SettingsImage& s, int a, int b, Direction) -> Cell {                                        \
        [[maybe_unused]] SettingsControls& c = *s.controls;                                        \
        (void)a;                                                                                   \
        (void)b;                                                                                   \
        return &(expr);                                                                            \
    }

// Supplies the lower limit for a row added without a Range, chosen from the storage kind.
std::int64_t TypeLo(Kind k) {
    switch (k) {
    case Kind::Byte:
        return 0;
    case Kind::Int16:
        return std::numeric_limits<std::int16_t>::min();
    // Text, Flag and Double rows receive these limits too, but the reader does not consult them
    // for those kinds.
    default:
        return std::numeric_limits<std::int32_t>::min();
    }
}

// Together with TypeLo this keeps a row without a Range inside its storage type: TrigWd1A, a Byte,
// accepts 0 to 255.
std::int64_t TypeHi(Kind k) {
    switch (k) {
    case Kind::Byte:
        return std::numeric_limits<std::uint8_t>::max();
    case Kind::Int16:
        return std::numeric_limits<std::int16_t>::max();
    default:
        return std::numeric_limits<std::int32_t>::max();
    }
}

// Both ends are inclusive. The system colours are a flag rather than a wider hi, because the
// numbers between 0xFFFFFF and 0x80000000 must still be refused.
struct Range {
    std::int64_t lo;
    std::int64_t hi;
    bool systemColors = false;
};
// Flags and two-way choices kept as numbers.
constexpr Range kOnOff{0, 1};

// Appends rows in call order to a vector it does not own, which must outlive it. The section is
// sticky: it marks the rows added after SetSection, so an Add function sets it before its first
// row, and AddView relies on AddViews having done so.
class Builder {
  public:
    explicit Builder(Rows& rows) : rows_(rows) {}
    void SetSection(Section s) { section_ = s; }

    // A key line and its value line.
    void Pair(std::string key, Kind kind, CellOf cell, int a = 0, int b = 0,
              std::optional<Range> range = std::nullopt) {
        Add(std::move(key), kind, cell, a, b, range, true);
    }
    // A pair whose value is read and dropped.
    void DroppedPair(std::string key, Kind kind, CellOf cell, int a = 0, int b = 0) {
        // The row keeps its cell, so ParseSettings still checks the value and writes it into the
        // records being filled; stored set to false is the mark that tells this pair from an
        // ordinary one.
        Add(std::move(key), kind, cell, a, b, std::nullopt, false);
    }
    // A value line without a key.
    void Value(Kind kind, CellOf cell, int a = 0, int b = 0,
               std::optional<Range> range = std::nullopt) {
        // The empty key makes the row a single line: the reader skips the key step, and a failure
        // message says "value" in place of a name.
        Add({}, kind, cell, a, b, range, true);
    }
    // One line in the file. Kind::None tells the reader to consume the key and look for no value.
    void KeyOnly(std::string key) { Add(std::move(key), Kind::None, nullptr, 0, 0, {}, false); }
    // Two lines in the file; the second is consumed without being interpreted, whatever it holds.
    void EmptyPair(std::string key) { Add(std::move(key), Kind::Empty, nullptr, 0, 0, {}, false); }
    // One line with neither key nor content. It still takes an item from the reader, so leaving
    // one out would shift the values that follow.
    void Blank() { Add({}, Kind::Blank, nullptr, 0, 0, {}, false); }

  private:
    void Add(std::string key, Kind kind, CellOf cell, int a, int b, std::optional<Range> range,
             bool stored) {
        SchemaRow row;
        row.key = std::move(key);
        row.kind = kind;
        row.section = section_;
        row.stored = stored;
        // A given range replaces the type's limits instead of narrowing them, so it must itself
        // fit the cell's type. Depth, for example, gets 6 to 9 in place of 0 to 255.
        row.lo = range ? range->lo : TypeLo(kind);
        row.hi = range ? range->hi : TypeHi(kind);
        row.systemColors = range && range->systemColors;
        row.cell = cell;
        row.a = a;
        row.b = b;
        rows_.push_back(std::move(row));
    }
    Rows& rows_;
    Section section_ = Section::Places;
};

void AddPlaces(Builder& f) {
    f.SetSection(Section::Places);
    f.Blank(); // closes the header
    // The order must match MainPlace, because the loop index picks both the key and the array
    // element.
    constexpr std::array<const char*, 4> kMain{"dsoW3left", "dsoW3top", "dsoW3width",
                                               "dsoW3height"};
    // The six places share this range, -393204 to 393204. Negative values are needed for left and
    // top, as a window can lie on a screen to the left of or above the main one.
    const Range place{-kLargestTwips, kLargestTwips};
    for (int i = 0; i < 4; ++i) {
        f.Pair(kMain[At(i)], Kind::Single, CONTROL_CELL(c.MainPlace[At(a)]), i, 0, place);
    }
    f.Pair("form2left", Kind::Single, CONTROL_CELL(c.ParamPlace[0]), 0, 0, place);
    f.Pair("form2top", Kind::Single, CONTROL_CELL(c.ParamPlace[1]), 0, 0, place);
}

// The keys carry the literal text "(ii)" for every channel, so only the position tells the
// channels apart. A channel takes 11 lines: five pairs and a closing blank.
void AddChannels(Builder& f) {
    f.SetSection(Section::Channels);
    for (int n = 0; n < state::kAnalogChannels; ++n) {
        f.Pair("Cp_val(ii)", Kind::Byte, RECORD_CELL(r.channels.Cp_val[At(a)]), n, 0,
               Range{0, kLastCoupling});
        f.Pair("P_attn(ii)", Kind::Byte, RECORD_CELL(r.channels.P_attn[At(a)]), n, 0,
               Range{0, kLastProbe});
        f.Pair("Div(ii)", Kind::Byte, RECORD_CELL(r.channels.Div[At(a)]), n, 0,
               Range{0, kLastDivIndex});
        f.Pair("S_val(ii)", Kind::Byte, RECORD_CELL(r.channels.S_val[At(a)]), n, 0,
               Range{0, kLastScaleCode});
        f.Pair("VOffDex(ii)", Kind::Int32, RECORD_CELL(r.channels.VOffDex[At(a)]), n, 0,
               Range{0, kLastScreenRow});
        f.Blank();
    }
}

void AddTriggerSetup(Builder& f) {
    f.SetSection(Section::TriggerSetup);
    f.Pair("TrigCh", Kind::Byte, RECORD_CELL(r.trigger.TrigCh), 0, 0, Range{0, kLastChannelCode});
    f.Pair("Trigsource", Kind::Int32, RECORD_CELL(r.trigger.Trigsource), 0, 0,
           Range{0, kLastTrigSource});
    for (int n = 0; n < state::kAnalogChannels; ++n) {
        f.Pair("TrigSlop(ACH" + std::to_string(n) + ")", Kind::Byte,
               RECORD_CELL(r.channels.TrigSlop[At(a)]), n, 0, kOnOff);
    }
    // The logic groups share the TrigSlop array with the analog channels. Key i goes to element
    // kTrigLogicGroup + i, so the array must reach at least kTrigLogicGroup + 3.
    constexpr std::array<const char*, 4> kLogic{"TrigSlop(chlogic)", "TrigSlop(chlogic1)",
                                                "TrigSlop(chlogic2)", "TrigSlop(chlogic3)"};
    for (int i = 0; i < 4; ++i) {
        f.Pair(kLogic[At(i)], Kind::Byte, RECORD_CELL(r.channels.TrigSlop[At(a)]),
               state::kTrigLogicGroup + i, 0, kOnOff);
    }
    // These eight bytes have no Range, so any value from 0 to 255 is accepted.
    f.Pair("TrigWd1A", Kind::Byte, RECORD_CELL(r.trigger.TrigWd1A));
    f.Pair("TrigWd1B", Kind::Byte, RECORD_CELL(r.trigger.TrigWd1B));
    f.Pair("TrigWd2A", Kind::Byte, RECORD_CELL(r.trigger.TrigWd2A));
    f.Pair("TrigWd2B", Kind::Byte, RECORD_CELL(r.trigger.TrigWd2B));
    f.Pair("TrigWd3A", Kind::Byte, RECORD_CELL(r.trigger.TrigWd3A));
    f.Pair("TrigWd3B", Kind::Byte, RECORD_CELL(r.trigger.TrigWd3B));
    f.Pair("TrigWd4A", Kind::Byte, RECORD_CELL(r.trigger.TrigWd4A));
    f.Pair("TrigWd4B", Kind::Byte, RECORD_CELL(r.trigger.TrigWd4B));
    // The number in a key runs one ahead of the index: "v_tshd2" is element 1 and "v_tshd4"
    // element 3, while the first key has no number.
    constexpr std::array<const char*, 4> kThresholds{"v_tshd", "v_tshd2", "v_tshd3", "v_tshd4"};
    for (int i = 0; i < 4; ++i) {
        f.Pair(kThresholds[At(i)], Kind::Int32, RECORD_CELL(r.trigger.v_tshd[At(a)]), i, 0,
               Range{0, kLastThreshold});
    }
    f.Blank();
}

void AddAcquisition(Builder& f) {
    f.SetSection(Section::Acquisition);
    f.Pair("Capture", Kind::Byte, RECORD_CELL(r.acquisition.Capture), 0, 0,
           Range{0, kLastCaptureMode});
    // The lower bound is 6, not 0, so a file holding 0 here stops the reading at this row.
    f.Pair("Depth", Kind::Byte, RECORD_CELL(r.acquisition.Depth), 0, 0,
           Range{kFirstDepth, kLastDepth});
    f.Pair("onechannel", Kind::Int32, RECORD_CELL(r.acquisition.onechannel), 0, 0, kOnOff);
    f.Pair("Rate", Kind::Byte, RECORD_CELL(r.timebase.Rate), 0, 0, Range{0, kLastListItem});
    // Int16 rather than Byte, because -1 for no choice has to fit.
    f.Pair("Rate0", Kind::Int16, CONTROL_CELL(c.Rate0), 0, 0, Range{-1, kLastListItem});
    // This is the list position for Depth, so a depth code of 8 goes with 2 here. The two rows are
    // checked one by one and not against each other.
    f.Pair("BufLen", Kind::Int16, CONTROL_CELL(c.BufLen), 0, 0, Range{0, kLastDepthStep});
    f.Pair("tridelay", Kind::Int32, RECORD_CELL(r.acquisition.tridelay), 0, 0, kOnOff);
}

// Adds one view's block: 12 single pairs, 24 for the eight trace boxes and one per track, which
// makes 72 lines plus two for each track. The argument must be below kStoredViews, since NameA and
// BackCha have no room for further views.
void AddView(Builder& f, int v) {
    const Range position{0, kLongestRecord};
    // Offsets may lie before the start of the record, hence the negative half: -8388608 to
    // 8388608. Cursor positions start at 0.
    const Range offset{-kLongestRecord, kLongestRecord};
    f.Pair("object", Kind::Byte, RECORD_CELL(r.views.object[At(a)]), v, 0, Range{0, kLastObject});
    f.Pair("Zoom", Kind::Byte, RECORD_CELL(r.views.Zoom[At(a)]), v, 0, Range{0, kLastZoom});
    // Adjaddr and MAdjaddr have a second index, of which the file keeps element 0.
    f.Pair("Adjaddr", Kind::Int32, RECORD_CELL(r.data.Adjaddr[At(a)][0]), v, 0, offset);
    f.Pair("MAdjaddr", Kind::Int32, RECORD_CELL(r.data.MAdjaddr[At(a)][0]), v, 0, offset);
    f.Pair("CursorA position", Kind::Int32, RECORD_CELL(r.cursors.Cursor[At(a)][state::kCursorA]),
           v, 0, position);
    f.Pair("CursorB position", Kind::Int32, RECORD_CELL(r.cursors.Cursor[At(a)][state::kCursorB]),
           v, 0, position);
    // Every block carries view 0's trigger cursor; each view reads it into its own.
    f.Pair(
        "CursorT position", Kind::Int32,
        [](SettingsImage& s, int a, int, Direction dir) -> Cell {
            // For view 2, writing takes Cursor[0] and reading fills Cursor[2]. RECORD_CELL ignores
            // the direction, which is why this cell is spelled out.
            return &s.records->cursors.Cursor[dir == Direction::Write ? 0 : At(a)][state::kCursorT];
        },
        v, 0, position);
    f.Pair("Screen  position", Kind::Int32,
           RECORD_CELL(r.cursors.Cursor[At(a)][state::kScreenStart]), v, 0, position);
    // The V1 and V2 bars are screen rows, limited to 255, unlike the cursors above, which are
    // positions in the record.
    f.Pair("V1 position", Kind::Int32, RECORD_CELL(r.cursors.Cursor[At(a)][state::kBarV1]), v, 0,
           Range{0, kLastScreenRow});
    f.Pair("V2  position", Kind::Int32, RECORD_CELL(r.cursors.Cursor[At(a)][state::kBarV2]), v, 0,
           Range{0, kLastScreenRow});
    f.Pair("Chname  position", Kind::Int32,
           RECORD_CELL(r.cursors.Cursor[At(a)][state::kFirstRowShown]), v, 0, Range{0, kLastTrack});
    // The cell is view 0's in every block, whatever v is, so the pair repeats one value four times
    // in a written file.
    f.DroppedPair("CursorT delay", Kind::Int32,
                  RECORD_CELL(r.cursors.Cursor[0][state::kTrigDelay]));
    for (int i = 0; i < kViewTraceBoxes; ++i) {
        // Trace keys count from 1 and the arrays from 0, so "NAME_A1" belongs to box 0 and
        // "BACKCHA8" to box 7.
        const std::string n = std::to_string(i + 1);
        f.Pair("NAME_A" + n, Kind::Text, CONTROL_CELL(c.NameA[At(a)][At(b)]), v, i);
        f.Pair("CHA" + n, Kind::Int32, RECORD_CELL(r.views.CHA[At(a)][At(b)]), v, i, Range{0, 1});
        f.Pair("BACKCHA" + n, Kind::Int16, CONTROL_CELL(c.BackCha[At(a)][At(b)]), v, i,
               Range{0, kLastBoxValue});
    }
    // Track keys count from 0, so here the number in the key is the index itself.
    for (int t = 0; t < state::kMaxTracks; ++t) {
        f.Pair("Ch_D" + std::to_string(t), Kind::Text, RECORD_CELL(r.views.Ch_D[At(a)][At(b)]), v,
               t);
    }
}

// A single blank closes the four blocks together; unlike the channels, the views have none between
// them.
void AddViews(Builder& f) {
    f.SetSection(Section::Views);
    for (int v = 0; v < kStoredViews; ++v) {
        AddView(f, v);
    }
    f.Blank();
}

void AddColors(Builder& f) {
    f.SetSection(Section::Colors);
    // The third member lets system colours through as well as plain ones.
    const Range color{0, kLastColor, true};
    for (int i = 0; i < 48; ++i) {
        f.Pair("User color " + std::to_string(i), Kind::Int32,
               RECORD_CELL(r.colors.UserColor[At(a)]), i, 0, color);
    }
    // Called for three runs of indexes, 0 to 53, 423 to 430 and 525 to 532. With 541 and 542
    // below, the file holds 72 Scolor entries; the entries in the gaps are not in it and keep what
    // the fresh records start with.
    auto scolor = [&](int i) {
        f.Pair("Scolor " + std::to_string(i), Kind::Int32, RECORD_CELL(r.colors.Scolor[At(a)]), i,
               0, color);
    };
    for (int i = 0; i <= 53; ++i) {
        scolor(i);
    }
    for (int i = 423; i <= 430; ++i) {
        scolor(i);
    }
    for (int i = 525; i <= 532; ++i) {
        scolor(i);
    }
    // For these two the index is fixed in the expression and a stays 0, since the key is written
    // in another form than the one scolor makes.
    f.Pair("Scolor(541)", Kind::Int32, RECORD_CELL(r.colors.Scolor[541]), 0, 0, color);
    f.Pair("Scolor(542)", Kind::Int32, RECORD_CELL(r.colors.Scolor[542]), 0, 0, color);
    f.Blank();
    f.Pair("Trans32", Kind::Byte, RECORD_CELL(r.colors.Trans[32]), 0, 0, kOnOff);
    // The file's order is 32, 36 to 39, 0 to 7, then 16 to 23, 21 values in all. It is not
    // ascending, and sorting the loops would load values into the wrong elements.
    auto trans = [&](int i) {
        f.Pair("Trans " + std::to_string(i), Kind::Byte, RECORD_CELL(r.colors.Trans[At(a)]), i, 0,
               kOnOff);
    };
    for (int i = 36; i <= 39; ++i) {
        trans(i);
    }
    for (int i = 0; i <= 7; ++i) {
        trans(i);
    }
    for (int i = 16; i <= 23; ++i) {
        trans(i);
    }
    f.Blank();
}

// Several keys appear twice for different marks: "PARA_TALL_WIDE check" is first the tall and then
// the wide window, "sample" is Samples and then Frequency, "mnurising" is Rising and then Falling.
// Swapping such a pair would exchange the two settings without any error.
void AddMenus(Builder& f) {
    f.SetSection(Section::Menus);
    f.Pair("Trigger word0", Kind::Text, RECORD_CELL(r.trigger.TrigWordText0));
    f.Pair("Trigger word1", Kind::Text, RECORD_CELL(r.trigger.TrigWordText1));
    f.Pair("PARA_TALL_WIDE check", Kind::Flag, CONTROL_CELL(c.menus.ParaTall));
    f.Pair("PARA_TALL_WIDE check", Kind::Flag, CONTROL_CELL(c.menus.ParaWide));
    f.Pair("tool bar", Kind::Flag, CONTROL_CELL(c.menus.ToolBar));
    f.Pair("status bar", Kind::Flag, CONTROL_CELL(c.menus.StatusBar));
    f.Pair("grid", Kind::Flag, CONTROL_CELL(c.menus.Grid));
    f.Pair("time", Kind::Flag, CONTROL_CELL(c.menus.Time));
    f.Pair("sample", Kind::Flag, CONTROL_CELL(c.menus.Samples));
    f.Pair("sample", Kind::Flag, CONTROL_CELL(c.menus.Frequency));
    f.Pair("mnuInternal", Kind::Flag, CONTROL_CELL(c.menus.Internal));
    f.Pair("mnurising", Kind::Flag, CONTROL_CELL(c.menus.Rising));
    f.Pair("mnurising", Kind::Flag, CONTROL_CELL(c.menus.Falling));
    f.Pair("data2timing", Kind::Flag, CONTROL_CELL(c.menus.Data2Timing));
    f.Pair("data2timingbyauto", Kind::Flag, CONTROL_CELL(c.menus.Data2TimingByAuto));
    // One text per stored view under the same key; the first belongs to view 0.
    for (int i = 0; i < kStoredViews; ++i) {
        f.Pair("munTiming", Kind::Text, RECORD_CELL(r.views.TimingMenuState[At(a)]), i);
    }
    f.Pair("timingline", Kind::Flag, CONTROL_CELL(c.menus.TimingLine));
    f.Pair("timingdot", Kind::Flag, CONTROL_CELL(c.menus.TimingDot));
    f.Pair("timinglinedot", Kind::Flag, CONTROL_CELL(c.menus.TimingLineDot));
    for (int i = 0; i < kThicknessItems; ++i) {
        f.Pair("thickness", Kind::Flag, CONTROL_CELL(c.menus.Thickness[At(a)]), i);
    }
    f.Pair("interpolatefilter", Kind::Flag, CONTROL_CELL(c.menus.Filter));
    f.Pair("timingpersistence", Kind::Flag, CONTROL_CELL(c.menus.Persistence));
    f.Pair("refreshscreen", Kind::Flag, CONTROL_CELL(c.menus.Refresh));
    // The two columns alternate item by item: CheckA1 of item 0, CheckA2 of item 0, CheckA1 of
    // item 1, and so on for 24 pairs.
    for (int i = 0; i < kMeasureItems; ++i) {
        f.Pair("CheckA1", Kind::Int16, RECORD_CELL(r.measure.CheckA1[At(a)]), i, 0, Range{0, 1});
        f.Pair("CheckA2", Kind::Int16, RECORD_CELL(r.measure.CheckA2[At(a)]), i, 0, Range{0, 1});
    }
    for (int i = 0; i < kMeasureOptions; ++i) {
        f.Pair("Option1", Kind::Flag, CONTROL_CELL(c.Option1[At(a)]), i);
    }
}

// Mostly bare value lines under a few keys, so a line too many or too few is noticed only when a
// later value fails its check. Adding a row here needs care for the nesting of the loops, which is
// the file's order.
void AddLaTables(Builder& f) {
    f.SetSection(Section::LaTables);
    f.KeyOnly("state");
    // A group takes 35 lines: its name, base and width, then 32 bit entries.
    for (int g = 0; g < kFileGroups; ++g) {
        f.Value(Kind::Text, RECORD_CELL(r.laGroups.GrpName[At(a)]), g);
        f.Value(Kind::Int32, RECORD_CELL(r.laGroups.GrpBase[At(a)]), g, 0,
                Range{0, kLastGroupBase});
        f.Value(Kind::Int32, RECORD_CELL(r.laGroups.GrpWidth[At(a)]), g, 0,
                Range{0, kLastGroupBit});
        for (int bit = 0; bit < 32; ++bit) {
            // GrpBit is one flat array with 32 entries per group, so bit 5 of group 2 is element 2
            // * 32 + 5 = 69. The value is a logic channel number, not an on or off flag.
            f.Value(Kind::Int32, RECORD_CELL(r.laGroups.GrpBit[At(a)]), g * 32 + bit, 0,
                    Range{0, kLastLogicChannel});
        }
    }
    // This table runs over kMaxViews, not over the kStoredViews of the view blocks. A view takes
    // 32 lines, as StateOn and StateGroup alternate over 16 rows.
    for (int v = 0; v < state::kMaxViews; ++v) {
        for (int row = 0; row < kStateRows; ++row) {
            f.Value(Kind::Int32, RECORD_CELL(r.laGroups.StateOn[At(a)][At(b)]), v, row,
                    Range{0, 1});
            f.Value(Kind::Int32, RECORD_CELL(r.laGroups.StateGroup[At(a)][At(b)]), v, row,
                    Range{0, kLastGroup});
        }
    }
    f.Value(Kind::Int32, RECORD_CELL(r.laGroups.CurGroup[0]), 0, 0, Range{0, kLastGroup});
    f.Value(Kind::Int32, RECORD_CELL(r.laGroups.CurMnem), 0, 0, Range{0, kLastUserEntry});
    f.Pair("statedis", Kind::Flag, CONTROL_CELL(c.menus.StateDis));
    // The largest part of the file: 34 lines for one entry and type, so 256 entries of 4 types
    // give 34816 rows. The entry is the outer loop although UserPattern and UserMnem have the type
    // as first index, which is why t is passed as a and m as b.
    for (int m = 0; m < state::kUserEntries; ++m) {
        for (int t = 0; t < state::kUserTypes; ++t) {
            f.Value(Kind::Text, RECORD_CELL(r.laGroups.UserPattern[At(a)][At(b)]), t, m);
            f.Value(Kind::Text, RECORD_CELL(r.laGroups.UserMnem[At(a)][At(b)]), t, m);
            for (int k = 0; k < kUserBitsPerEntry; ++k) {
                // UserBits is laid out by type, then entry. Type 1, entry 2, value 3 is element
                // 6144 + 2 * 24 + 3 = 6195.
                f.Value(Kind::Byte, RECORD_CELL(r.laGroups.UserBits[At(a)]),
                        t * kUserTableBits + m * kUserBitsPerEntry + k);
            }
            for (int k = 0; k < kUserMnemBytesPerEntry; ++k) {
                // UserMnemBytes is laid out the other way, by entry and then type. Entry 2, type
                // 1, byte 3 is element 2 * 32 + 8 + 3 = 75, so the two index formulas must not be
                // made alike.
                f.Value(Kind::Byte, RECORD_CELL(r.laGroups.UserMnemBytes[At(a)]),
                        m * kUserEntryBytes + t * kUserMnemBytesPerEntry + k);
            }
        }
    }
    f.KeyOnly("searchgroup");
    // Three lines per search row, in the order text, group, edit text. The radix after the loop is
    // stored once for the four rows.
    for (int k = 0; k < kSearchRows; ++k) {
        f.Value(Kind::Text, RECORD_CELL(r.search.SearchText[At(a)]), k);
        f.Value(Kind::Byte, RECORD_CELL(r.search.SearchGroup[At(a)]), k, 0, Range{0, kLastGroup});
        f.Value(Kind::Text, RECORD_CELL(r.search.SearchEdit[At(a)]), k);
    }
    f.Value(Kind::Byte, RECORD_CELL(r.search.SearchRadix[0]), 0, 0, Range{0, 1});
    for (int k = 0; k < state::kMaxTracks; ++k) {
        f.Value(Kind::Text, RECORD_CELL(r.laGroups.LaChanName[At(a)]), k);
    }
    f.Value(Kind::Int32, RECORD_CELL(r.laGroups.EditView), 0, 0, Range{0, kLastView});
    // The file goes through the tracks and, within a track, the views, while the arrays are
    // indexed by view first. That is why a is the track, b the view, and the cells use b before a.
    for (int t = 0; t < state::kMaxTracks; ++t) {
        for (int v = 0; v < state::kMaxViews; ++v) {
            f.Value(Kind::Byte, RECORD_CELL(r.views.RowCode[At(b)][At(a)]), t, v,
                    Range{0, kLastRowCode});
            f.Value(Kind::Byte, RECORD_CELL(r.views.RowHidden[At(b)][At(a)]), t, v, Range{0, 1});
            // Holds a step from 0 to 5 of the height list, not the height itself.
            f.Value(Kind::Byte, RECORD_CELL(r.views.RowHeight[At(b)][At(a)]), t, v,
                    Range{0, kLastHeightStep});
        }
    }
}

void AddTriggerProgram(Builder& f) {
    f.SetSection(Section::TriggerProgram);
    f.Pair("trigvoltage", Kind::Int16, CONTROL_CELL(c.trigvoltage), 0, 0,
           Range{0, kLastTrigLevelBar});
    f.Pair("laJ313mode", Kind::Int32, CONTROL_CELL(c.laJ313mode), 0, 0, kOnOff);
    f.KeyOnly("triglevel");
    // The entries may be as high as kTrigWords, one more than the triggroupword row further down
    // accepts, because they hold a word index plus one.
    for (int l = 0; l < state::kTrigWords; ++l) {
        f.Pair("trigseq", Kind::Int32, RECORD_CELL(r.trigProgram.trigseq[At(a)]), l, 0,
               Range{0, kLastSeqEntry});
    }
    f.KeyOnly("trigword");
    // A word takes kTrigLanes text pairs, five levels and six single settings, and its pairs stay
    // together before the next word begins.
    for (int w = 0; w < state::kTrigWords; ++w) {
        for (int lane = 0; lane < state::kTrigLanes; ++lane) {
            // The lanes lie in one flat array, word after word. The key is the same for all of
            // them and also occurs in the menu section, where it belongs to TrigWordText0.
            f.Pair("Trigger word0", Kind::Text, RECORD_CELL(r.trigProgram.trigword[At(a)]),
                   w * state::kTrigLanes + lane);
        }
        for (int k = 0; k < kWordLevelsStored; ++k) {
            // WordLevel has the level as first index and the word as second, so k is passed before
            // w.
            f.Pair("Trigger value", Kind::Int32, RECORD_CELL(r.trigProgram.WordLevel[At(a)][At(b)]),
                   k, w, Range{kLowestShiftedLevel, kHighestShiftedLevel});
        }
        f.Pair("Trigger source", Kind::Int32, RECORD_CELL(r.trigProgram.WordSrc[At(a)]), w, 0,
               Range{0, kLastLevelColumn});
        // The count box keeps a negative count as typed; above 12 bits it stores 4095.
        f.Pair("Trigger number", Kind::Int32, RECORD_CELL(r.trigProgram.LvCount[At(a)]), w, 0,
               Range{std::numeric_limits<std::int32_t>::min(), kLastCount});
        f.Pair("Trigger mode", Kind::Int32, RECORD_CELL(r.trigProgram.LvMode[At(a)]), w, 0,
               Range{0, kLastLevelMode});
        f.Pair("Trigger edge", Kind::Int32, RECORD_CELL(r.trigProgram.LvEdge[At(a)]), w, 0,
               Range{0, 1});
        f.Pair("Trigger if", Kind::Int32, RECORD_CELL(r.trigProgram.LvElse[At(a)]), w, 0,
               Range{0, 1});
        f.Pair("Trigger rate", Kind::Int32, RECORD_CELL(r.trigProgram.LvUnit[At(a)]), w, 0,
               Range{0, kLastLevelUnit});
    }
    // Bounded so that eight levels counted from this one still exist.
    f.Pair("Triglevelcount", Kind::Int32, RECORD_CELL(r.trigProgram.Triglevelcount), 0, 0,
           Range{0, kLastFirstShownLevel});
    f.Pair("pserialTrigrate", Kind::Byte, RECORD_CELL(r.serialTrigger.pserialTrigrate), 0, 0,
           Range{0, 3});
    f.Pair("pmodeTrigrate", Kind::Byte, RECORD_CELL(r.serialTrigger.pmodeTrigrate));
    f.Pair("triggroupword", Kind::Int32, RECORD_CELL(r.serialTrigger.triggroupword), 0, 0,
           Range{0, kLastWord});
    f.Pair("trigserialword", Kind::Int32, RECORD_CELL(r.serialTrigger.trigserialword), 0, 0,
           Range{0, kLastSerialFirstField});
    f.Pair("trigserialmode", Kind::Byte, RECORD_CELL(r.serialTrigger.trigserialmode), 0, 0,
           Range{0, kLastSerialMode});
    // Text and bit alternate, so field 1's text follows field 0's bit.
    for (int k = 0; k < state::kSerialFields; ++k) {
        f.Pair("trigserialtext", Kind::Text, RECORD_CELL(r.serialTrigger.trigserialtext[At(a)]), k);
        f.Pair("trigserialbit", Kind::Byte, RECORD_CELL(r.serialTrigger.trigserialbit[At(a)]), k, 0,
               Range{0, kLastSerialBit});
    }
    // A Double row keeps its fraction: it is neither rounded nor passed to RowAccepts.
    f.Pair("trigpulseno", Kind::Double, RECORD_CELL(r.serialTrigger.trigpulseno));
    // This pair and the two empty ones below still occupy two lines each; dropping one would make
    // the reader take its lines for the next setting.
    f.EmptyPair("LVDSMODE");
    for (int k = 0; k < kPodModes; ++k) {
        f.Pair("pPodMode", Kind::Byte, RECORD_CELL(r.driver.pPodMode[At(a)]), k, 0, kOnOff);
    }
    f.EmptyPair("pPatternMode");
    f.EmptyPair("allmemory");
    f.Pair("bnc", Kind::Int32, RECORD_CELL(r.trigger.bnc), 0, 0, kOnOff);
    f.Pair("trigboardsource", Kind::Int32, RECORD_CELL(r.trigger.trigboardsource), 0, 0,
           Range{0, 1});
    f.Pair("trigserialtype", Kind::Byte, RECORD_CELL(r.serialTrigger.trigserialtype), 0, 0,
           Range{kFirstSerialRadix, kLastSerialRadix});
    f.Pair("trigserialorder", Kind::Byte, RECORD_CELL(r.serialTrigger.trigserialorder), 0, 0,
           kOnOff);
    // The last row the reader uses, as the next section is Spare. A setting added after the spare
    // rows would never be read.
    f.Pair("trigla_scope", Kind::Int32, RECORD_CELL(r.serialTrigger.trigla_scope), 0, 0,
           Range{0, 1});
}

// The 95 pairs have a null cell function, so code walking the table must test the section before
// calling it, as ParseSettings does by stopping at the first one. They add 190 lines to the file.
void AddSpare(Builder& f) {
    f.SetSection(Section::Spare);
    for (int i = 0; i < kSparePairs; ++i) {
        f.Pair("spare", Kind::Int32, nullptr);
    }
}

#undef RECORD_CELL
#undef CONTROL_CELL

// The order of these calls is the order of the file, and the spare rows must stay last because the
// reader stops at the first of them.
Rows BuildSchema() {
    Rows rows;
    // Avoids moving the rows again and again while the vector grows. It is no limit: a longer
    // table would still be built correctly.
    rows.reserve(48000);
    Builder f(rows);
    AddPlaces(f);
    AddChannels(f);
    AddTriggerSetup(f);
    AddAcquisition(f);
    AddViews(f);
    AddColors(f);
    AddMenus(f);
    AddLaTables(f);
    AddTriggerProgram(f);
    AddSpare(f);
    return rows;
}

} // namespace

// Takes the rounded number as a double, so that values beyond the cell's type can be compared
// before they are cast. Something that is not a number fails every comparison and is refused.
bool RowAccepts(const SchemaRow& row, double whole) {
    // A system colour as the file holds it: the flag bit and an element number.
    constexpr double kFirstSystemColor = 0x80000000;
    constexpr double kLastSystemColor = 0x800000FF;
    const bool inRange =
        whole >= static_cast<double>(row.lo) && whole <= static_cast<double>(row.hi);
    // 0x80000005 is 2147483653 in decimal: a colour row accepts it, while any other row refuses it
    // for being above hi.
    const bool systemColor = whole >= kFirstSystemColor && whole <= kLastSystemColor;
    return inRange || (row.systemColors && systemColor);
}

// The table is built on the first call and kept until the program ends, so references to its rows
// stay valid. The language makes that first build happen once even if several threads ask for it
// together.
const std::vector<SchemaRow>& SettingsSchema() {
    static const Rows rows = BuildSchema();
    return rows;
}

int SchemaLineCount() {
    // The model line and the two auto-save and auto-load lines. The blank line that closes the
    // header is a schema row and is counted in the loop.
    constexpr int kHeaderLines = 3;
    int lines = kHeaderLines;
    for (const SchemaRow& row : SettingsSchema()) {
        // A pair adds 1 + 1, a lone key 1 + 0, and a bare value or a blank 0 + 1. Spare rows are
        // included, so the total is above what the reader consumes.
        lines += (row.key.empty() ? 0 : 1) + (row.kind == Kind::None ? 0 : 1);
    }
    return lines;
}

} // namespace files
