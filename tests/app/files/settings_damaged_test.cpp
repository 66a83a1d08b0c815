// Damaged settings files through the reader's parsing step: each is refused whole or stops at
// the failing line, and never reads a value out of its range.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <variant>
#include <string>
#include <vector>

#include "app/files/settings_reader.h"
#include "app/files/settings_schema.h"
#include "app/files/settings_values.h"
#include "app/routines/files/settings_writer.h"
#include "settings_sample.h"

namespace {

using files::ParseStatus;

// Every call fills a fresh state and writes the whole file text again, so callers share nothing
// and may damage their copy. The state lives on the heap, through `make_unique`, and only has to
// last until the text is made.
std::string SampleFile() {
    auto records = std::make_unique<state::ProgramState>();
    files::SettingsControls controls;
    files::testing::FillSample(*records, controls);
    return files::SettingsFileText({records.get(), &controls});
}

// Each line gets a line end, the last one included, so the lines must come in without theirs.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\r\n";
    }
    return out;
}

// The sample file with line `line` (from 1) replaced by `text`.
std::string WithLine(int line, const std::string& text) {
    std::vector<std::string> lines = files::testing::Lines(SampleFile());
    // There is no bounds check: `line` must lie between 1 and the sample's line count.
    // `WithLine(1, ...)` replaces `lines[0]`.
    lines[static_cast<std::size_t>(line - 1)] = text;
    return Join(lines);
}

// The first `count` lines of the sample file.
std::string FirstLines(int count) {
    std::vector<std::string> lines = files::testing::Lines(SampleFile());
    // A count above the sample's length would add empty lines rather than fail, so the counts used
    // below must stay within the file.
    lines.resize(static_cast<std::size_t>(count));
    return Join(lines);
}

// One damaged file and the status it must get. `bytes` is a `std::string` because the binary case
// holds a zero byte, which would end a C string early.
struct Refusal {
    const char* what;
    std::string bytes;
    ParseStatus status;
};

TEST(SettingsDamaged, WholeFileFaultsAreRefusedBeforeAnythingIsRead) {
    std::string binary = SampleFile();
    // One character in the middle is overwritten and the length stays the same, so the zero byte
    // is the only reason left to refuse this file.
    binary[5000] = '\0';
    // `WrongModel` is kept for a first line that is not an accepted model line; the size, content,
    // cut and header-number faults give `Refused`. The oversized case is exactly one byte over the
    // limit.
    const Refusal cases[] = {
        {"empty", "", ParseStatus::Refused},
        {"binary", binary, ParseStatus::Refused},
        {"oversized", std::string(files::kMaxSettingsFileBytes + 1, 'a'), ParseStatus::Refused},
        {"header only", FirstLines(4), ParseStatus::Refused},
        {"cut after the colours", FirstLines(2024), ParseStatus::Refused},
        {"cut inside the trigger words", FirstLines(60000), ParseStatus::Refused},
        {"cut before the last read line", FirstLines(89751), ParseStatus::Refused},
        {"cut inside a line", SampleFile().substr(0, 500000), ParseStatus::Refused},
        {"another model", WithLine(1, "Model=DsoW3xx01"), ParseStatus::WrongModel},
        {"blank before the model", WithLine(1, "Model= DsoW3xx00"), ParseStatus::WrongModel},
        {"no model line", WithLine(1, ""), ParseStatus::WrongModel},
        {"short first line", "Mod\r\n", ParseStatus::WrongModel},
        {"auto-save not a number", WithLine(2, "AutoSavesetting=yes"), ParseStatus::Refused},
        {"auto-save beyond a byte", WithLine(2, "AutoSavesetting= 300 "), ParseStatus::Refused},
        {"auto-load missing", "Model=DsoW3xx00\r\nAutoSavesetting= 1 \r\n", ParseStatus::Refused},
    };
    for (const Refusal& c : cases) {
        const files::ParsedSettings parsed = files::ParseSettings(c.bytes);
        EXPECT_EQ(parsed.status, c.status) << c.what;
        EXPECT_FALSE(parsed.message.empty()) << c.what;
        // Zero rows holds even for the files cut tens of thousands of lines in: a cut must be
        // found before the first row is read, not when the reading reaches it.
        EXPECT_EQ(parsed.rowsRead, 0U) << c.what;
    }
}

TEST(SettingsDamaged, ACutFileNamesTheLineWhereItEnds) {
    const files::ParsedSettings parsed = files::ParseSettings(FirstLines(2024));
    EXPECT_EQ(parsed.status, ParseStatus::Refused);
    EXPECT_EQ(parsed.line, 2025);
    EXPECT_TRUE(parsed.headerRead);
}

// These are the accepted neighbours of two refusals above. The model may lack its "00", and 89752
// lines are enough where 89751 are refused. The full file has 89942 lines, so the last 190 may be
// absent.
TEST(SettingsDamaged, TheShortModelNameAndAFileWithoutSparePairsAreRead) {
    EXPECT_EQ(files::ParseSettings(WithLine(1, "Model=DsoW3xx")).status, ParseStatus::Complete);
    EXPECT_EQ(files::ParseSettings(FirstLines(89752)).status, ParseStatus::Complete);
}

// A value out of range in each checked field, at the line the format gives it.
struct BadValue {
    const char* field;
    int line;
    const char* text;
};

// Each case damages one line of an otherwise good file. The numbers are those of value lines, not
// of the key lines before them, so a row added to the schema moves the number of every case after
// it.
TEST(SettingsDamaged, AValueOutsideItsRangeStopsAtItsLine) {
    const BadValue cases[] = {
        {"a byte beyond 255 (Capture)", 159, " 300 "},
        {"a probe beyond the lists (P_attn)", 20, " 4 "},
        {"a trigger channel beyond the channel codes", 106, " 51 "},
        {"a rate beyond the list", 165, " 51 "},
        {"Rate0 below none", 167, "-2 "},
        {"an object beyond the list", 173, " 9 "},
        {"a zoom beyond the ladder", 175, " 15 "},
        {"a slot offset beyond any record", 177, " 8388609 "},
        {"a negative slot offset beyond any record", 179, "-8388609 "},
        {"a negative cursor", 181, "-1 "},
        {"a cursor beyond any record", 185, " 8388609 "},
        {"a V row beyond the screen", 189, " 256 "},
        {"a first row beyond the tracks", 193, " 160 "},
        {"a trace box value", 199, " 2 "},
        {"a math box value", 201, " 3 "},
        {"a colour beyond 24 bits", 1742, " 16777216 "},
        {"a system colour beyond the elements", 1742, " 2147483904 "},
        {"a measurement choice", 2082, " 2 "},
        {"a group base", 2139, " 8 "},
        {"a group width", 2140, " 32 "},
        {"a group bit's channel", 2141, " 160 "},
        {"a state row's group", 2419, " 30 "},
        {"the current group", 2738, "-1 "},
        {"the current entry", 2739, " 256 "},
        {"a search group", 37560, " 30 "},
        {"the search radix", 37571, " 2 "},
        {"the edited view", 37732, " 10 "},
        {"a track code", 37733, " 190 "},
        {"the trigger-level bar", 42534, " 501 "},
        {"a sequencer entry", 42539, " 513 "},
        {"a negative sequencer entry", 43561, "-1 "},
        {"a word level beyond a dragged level", 43628, " 511 "},
        {"a word source", 43638, " 21 "},
        {"a level mode", 43642, " 4 "},
        {"a level unit", 43648, " 25 "},
        {"the first shown level", 87596, " 505 "},
        {"the serial first field", 87604, " 125 "},
        {"a serial field width", 87610, " 32 "},
        {"the trigger board", 89746, " 2 "},
        {"a number that is text", 26, "abc"},
        {"a flag that is neither", 2030, "maybe"},
        {"a single beyond its type", 6, " 1E+39 "},
        {"a window place beyond any screen", 8, " 1E+07 "},
    };
    const std::vector<files::SchemaRow>& rows = files::SettingsSchema();
    for (const BadValue& c : cases) {
        const files::ParsedSettings parsed = files::ParseSettings(WithLine(c.line, c.text));
        EXPECT_EQ(parsed.status, ParseStatus::Stopped) << c.field;
        EXPECT_EQ(parsed.line, c.line) << c.field;
        // Fewer rows than the schema holds shows that the reading ended early, as well as being
        // reported as stopped.
        ASSERT_LT(parsed.rowsRead, rows.size()) << c.field;
        EXPECT_FALSE(parsed.message.empty()) << c.field;
    }
}

TEST(SettingsDamaged, TheLastAcceptedValueOfEachRangeIsRead) {
    const BadValue cases[] = {
        {"Rate0 none", 167, "-1 "},
        {"zoom 14", 175, " 14 "},
        {"cursor at the longest record", 181, " 8388608 "},
        {"sequencer entry 512", 42539, " 512 "},
        {"the button face, a system colour of the palette", 1742, " 2147483663 "},
        {"word source 20", 43638, " 20 "},
        {"an empty number reads 0", 26, ""},
        {"a flag as a number", 2030, " -1 "},
    };
    for (const BadValue& c : cases) {
        EXPECT_EQ(files::ParseSettings(WithLine(c.line, c.text)).status, ParseStatus::Complete)
            << c.field;
    }
}

// Every numeric field of the file at both ends of its range and one past them. The ends of all
// fields are read together (one file with every field at its lowest value, one at its highest);
// one past an end stops the reading at that field's line, with the rows before it read. One
// field of each kind of row stands for the rows that share its cell (the 512 words, the 1,024
// USER entries, ...).
TEST(SettingsDamaged, EveryNumericFieldReadsItsRangeAndStopsJustOutsideIt) {
    using files::Kind;
    const std::vector<files::SchemaRow>& rows = files::SettingsSchema();
    // The sample is split once and copied for each damaged file below, which saves writing the
    // whole text again for every field.
    const std::vector<std::string> sample = files::testing::Lines(SampleFile());
    struct Field {
        std::size_t row;
        int line; // from 1
    };
    // `fields` holds every numeric row that is tested, `representatives` the first row for each
    // different cell and range. Both keep the schema index and the file line, because the reader
    // reports both.
    std::vector<Field> fields;
    std::vector<Field> representatives;
    int line = 3; // the header's lines
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const files::SchemaRow& row = rows[i];
        line += row.key.empty() ? 0 : 1;
        if (row.kind == Kind::None) {
            continue;
        }
        // The value line is counted before the row can be skipped below; otherwise each text or
        // flag row would shift the line of every field after it.
        ++line;
        const bool numeric = row.kind == Kind::Byte || row.kind == Kind::Int16 ||
                             row.kind == Kind::Int32 || row.kind == Kind::Single;
        // Spare rows are left out, as is a row without a cell, since `numberIn` below calls the
        // cell to find the value.
        if (!numeric || row.cell == nullptr || row.section == files::Section::Spare) {
            continue;
        }
        fields.push_back({i, line});
        const bool seen = std::any_of(representatives.begin(), representatives.end(),
                                      [&](const Field& f) {
                                          const files::SchemaRow& r = rows[f.row];
                                          // Rows that share a cell but differ in range are kept
                                          // apart, so each range gets its own test.
                                          return r.cell == row.cell && r.lo == row.lo &&
                                                 r.hi == row.hi;
                                      });
        if (!seen) {
            representatives.push_back({i, line});
        }
    }
    // This ties the count to the file's real length, so a wrong line sum fails here and not as a
    // puzzling mismatch further down. The next check keeps the loops from passing with hardly any
    // fields.
    ASSERT_EQ(line, 89942);
    ASSERT_GT(representatives.size(), 80u);
    // A float holds every whole number only up to 16777216. With a wider range on a `Single` row,
    // the value one past the end could round back into the range.
    const auto framed = [&](const files::SchemaRow& row, std::int64_t value) {
        return row.kind == Kind::Single ? files::FrameSingle(static_cast<float>(value))
                                        : files::FrameWhole(value);
    };
    const auto numberIn = [](files::ParsedSettings& parsed, const files::SchemaRow& row) {
        files::SettingsImage image = parsed.Image();
        return std::visit(
            [](auto p) -> double {
                if constexpr (std::is_arithmetic_v<std::remove_pointer_t<decltype(p)>>) {
                    return static_cast<double>(*p);
                } else {
                    // The bounds are whole numbers, so -0.5 equals none of them and a cell that
                    // holds no number fails the comparison.
                    return -0.5; // no number
                }
            },
            row.cell(image, row.a, row.b, files::Direction::Read));
    };

    for (const bool high : {false, true}) {
        std::vector<std::string> lines = sample;
        for (const Field& f : fields) {
            const files::SchemaRow& row = rows[f.row];
            // All fields are set, including those that share a cell, so each line must accept its
            // ends; the stored value is compared for the representatives only.
            lines[static_cast<std::size_t>(f.line - 1)] = framed(row, high ? row.hi : row.lo);
        }
        files::ParsedSettings parsed = files::ParseSettings(Join(lines));
        // A file that stopped early would leave later fields unread, so the test ends here and
        // gives the reader's message and line.
        ASSERT_EQ(parsed.status, ParseStatus::Complete)
            << (high ? "highest: " : "lowest: ") << parsed.message << " line " << parsed.line;
        for (const Field& f : representatives) {
            const files::SchemaRow& row = rows[f.row];
            EXPECT_EQ(numberIn(parsed, row), static_cast<double>(high ? row.hi : row.lo))
                << row.key << " line " << f.line;
        }
    }
    for (const Field& f : representatives) {
        const files::SchemaRow& row = rows[f.row];
        for (const std::int64_t outside : {row.lo - 1, row.hi + 1}) {
            // A fresh copy each time leaves one bad value in the file, so an earlier field cannot
            // cause the stop.
            std::vector<std::string> lines = sample;
            lines[static_cast<std::size_t>(f.line - 1)] = framed(row, outside);
            const files::ParsedSettings parsed = files::ParseSettings(Join(lines));
            EXPECT_EQ(parsed.status, ParseStatus::Stopped) << row.key << " " << outside;
            EXPECT_EQ(parsed.line, f.line) << row.key << " " << outside;
            // The index from 0 equals the number of rows before the field: a stop at index 5 means
            // that rows 0 to 4 were read.
            EXPECT_EQ(parsed.rowsRead, f.row) << row.key << " " << outside;
        }
    }
}

TEST(SettingsDamaged, AnUnquotedCommaOfAnOlderFileStopsAtTheFirstShiftedNumber) {
    // View 0's last track name with a bare comma: its second half takes the place of view 1's
    // key "object", and the key line itself arrives where the object number is due.
    const files::ParsedSettings parsed = files::ParseSettings(WithLine(563, "x,y"));
    EXPECT_EQ(parsed.status, ParseStatus::Stopped);
    EXPECT_EQ(parsed.line, 564);
}

} // namespace
