// The settings file's lines: the line map against the numbers of the format, the framing of
// each kind of value, the item reader, and a write-read-write round trip.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/files/settings_reader.h"
#include "app/files/settings_schema.h"
#include "app/files/settings_values.h"
#include "app/routines/files/settings_writer.h"
#include "settings_sample.h"

namespace {

using files::testing::FillSample;
using files::testing::Lines;

// Every test starts from a fresh sample: the records and controls are filled, written to file
// text, and that text is cut into lines. The bytes and lines are snapshots taken in SetUp, so a
// test that changes a record afterwards must write the text again before it looks at them.
class SettingsFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        FillSample(*records, controls);
        // The writer gets a raw pointer to records and the address of controls; the fixture keeps
        // ownership of both, and they must be filled before this call.
        bytes = files::SettingsFileText({records.get(), &controls});
        lines = Lines(bytes);
    }
    std::unique_ptr<state::ProgramState> records = std::make_unique<state::ProgramState>();
    files::SettingsControls controls;
    std::string bytes;
    std::vector<std::string> lines;
};

// The count is checked three ways: from the schema, from the split lines and from the line feeds.
// Lines cuts only at CR LF and adds no empty entry after the last one, so equal counts mean that
// the final line is closed and that no value carries a line feed of its own.
TEST_F(SettingsFormat, HasTheFixedLineCountAndEveryLineEndsWithCrLf) {
    EXPECT_EQ(files::SchemaLineCount(), 89942);
    ASSERT_EQ(lines.size(), 89942U);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::size_t lf = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++lf;
            // A line feed without its carriage return would not split a line in Lines, so it is
            // looked for byte by byte here.
            EXPECT_EQ(bytes[i - 1], '\r') << "byte " << i;
        }
    }
    EXPECT_EQ(lf, 89942U);
}

// Lines at every section's edges and inside each section, numbered from 1 as in the format's
// line map, with the text the sample state must give there.
struct MapLine {
    int line;
    const char* text;
};

TEST_F(SettingsFormat, LinesStandWhereTheLineMapPutsThem) {
    const MapLine expected[] = {
        {1, "Model=DsoW3xx00"},
        {2, "AutoSavesetting= 1 "},
        {3, "AutoLoadsetting= 7 "},
        {4, ""},
        {5, "dsoW3left"},
        {6, " 1200 "},
        {8, " 900.5 "},
        {12, " .25 "},
        {13, "form2left"},
        {14, "-30 "},
        {16, " 4500 "},
        // Channel n's block at 17 + 11n, a blank line after its five pairs.
        {17, "Cp_val(ii)"},
        {18, " 0 "},
        {23, "S_val(ii)"},
        {25, "VOffDex(ii)"},
        {26, " 100 "},
        {27, ""},
        {28, "Cp_val(ii)"},
        {29, " 1 "},
        {94, "Cp_val(ii)"},
        {102, "VOffDex(ii)"},
        {103, " 107 "},
        {104, ""},
        {105, "TrigCh"},
        {106, " 2 "},
        {109, "TrigSlop(ACH0)"},
        {125, "TrigSlop(chlogic)"},
        {131, "TrigSlop(chlogic3)"},
        {133, "TrigWd1A"},
        {134, " 11 "},
        {147, "TrigWd4B"},
        {148, " 48 "},
        {149, "v_tshd"},
        {155, "v_tshd4"},
        {156, " 63 "},
        {157, ""},
        {158, "Capture"},
        {159, " 2 "},
        {164, "Rate"},
        {165, " 12 "},
        {166, "Rate0"},
        {167, "-1 "},
        {168, "BufLen"},
        {169, " 2 "},
        {170, "tridelay"},
        {171, " 1 "},
        // View v's block at 172 + 392v.
        {172, "object"},
        {173, " 1 "},
        {174, "Zoom"},
        {175, " 5 "},
        {180, "CursorA position"},
        {181, " 1000 "},
        {184, "CursorT position"},
        {185, " 3000 "},
        {186, "Screen  position"},
        {190, "V2  position"},
        {192, "Chname  position"},
        {194, "CursorT delay"},
        {195, " 8000 "},
        {196, "NAME_A1"},
        {197, "A1"},
        {198, "CHA1"},
        {200, "BACKCHA1"},
        {238, "NAME_A8"},
        {244, "Ch_D0"},
        {245, "D0v0"},
        {255, "\"a,b\""},
        {562, "Ch_D159"},
        {563, "D159v0"},
        {564, "object"},
        {565, " 2 "},
        {569, "-100 "},
        {571, " 7 "},
        {577, " 3000 "},
        {649, "\" lead\""},
        {1348, "object"},
        {1739, "D159v3"},
        {1740, ""},
        {1741, "User color 0"},
        {1743, "User color 1"},
        {1744, " 66051 "},
        {1837, "Scolor 0"},
        {1945, "Scolor 423"},
        {1961, "Scolor 525"},
        {1977, "Scolor(541)"},
        {1979, "Scolor(542)"},
        {1981, ""},
        {1982, "Trans32"},
        {1983, " 0 "},
        {1984, "Trans 36"},
        {1992, "Trans 0"},
        {2008, "Trans 16"},
        {2022, "Trans 23"},
        {2023, " 1 "},
        {2024, ""},
        {2025, "Trigger word0"},
        {2026, "1X0X1X0X"},
        {2027, "Trigger word1"},
        {2029, "PARA_TALL_WIDE check"},
        {2030, "True"},
        {2032, "False"},
        {2033, "tool bar"},
        {2034, "True"},
        {2035, "status bar"},
        {2041, "sample"},
        {2042, "True"},
        {2043, "sample"},
        {2044, "False"},
        {2047, "mnurising"},
        {2050, "True"},
        {2055, "munTiming"},
        {2056, "True"},
        {2062, "False"},
        {2069, "thickness"},
        {2072, "True"},
        {2079, "refreshscreen"},
        {2081, "CheckA1"},
        {2082, " 0 "},
        {2083, "CheckA2"},
        {2084, " 1 "},
        {2125, "CheckA1"},
        {2129, "Option1"},
        {2136, "True"},
        {2137, "state"},
        {2138, "G0"},
        {2139, " 0 "},
        {2140, " 7 "},
        {2141, " 0 "},
        {2173, "G1"},
        {2418, " 0 "},
        {2419, " 0 "},
        {2420, " 1 "},
        {2738, " 5 "},
        {2739, " 200 "},
        {2740, "statedis"},
        {2741, "True"},
        {2742, "01x0"},
        {2743, "M0_0"},
        {2776, "01x0"},
        {2777, "M1_0"},
        // UserMnemBytes: over the USER section the lines hold positions 0..8191 in order.
        {2742 + 34 * 6 + 26 + 3, " 51 "},
        {37557, " 255 "},
        {37558, "searchgroup"},
        {37559, "10X0"},
        {37560, " 3 "},
        {37561, "FF0"},
        {37571, " 1 "},
        {37572, "LA0"},
        {37731, "LA159"},
        {37732, " 3 "},
        {37733, " 0 "},
        {37736, " 1 "},
        {37763, " 1 "},
        {42532, " 3 "},
        {42533, "trigvoltage"},
        {42534, " 321 "},
        {42535, "laJ313mode"},
        {42536, " 1 "},
        {42537, "triglevel"},
        {42538, "trigseq"},
        {42539, " 0 "},
        {42541, " 7 "},
        {43561, " 499 "},
        {43562, "trigword"},
        {43563, "Trigger word0"},
        {43564, ""},
        {43566, "10X10X11"},
        {43627, "Trigger value"},
        {43637, "Trigger source"},
        {43647, "Trigger rate"},
        {43648, " 0 "},
        {43649, "Trigger word0"},
        {43651, "Trigger word0"},
        {87593, "Trigger rate"},
        {87594, " 11 "},
        {87595, "Triglevelcount"},
        {87596, " 504 "},
        {87605, "trigserialmode"},
        {87607, "trigserialtext"},
        {87608, ""},
        {87611, "trigserialtext"},
        {87612, "S1"},
        {89693, "trigserialbit"},
        {89694, " 9 "},
        {89695, "trigpulseno"},
        {89696, " .3 "},
        {89697, "LVDSMODE"},
        {89698, ""},
        {89699, "pPodMode"},
        {89739, "pPatternMode"},
        {89740, ""},
        {89741, "allmemory"},
        {89742, ""},
        {89743, "bnc"},
        {89744, " 1 "},
        {89751, "trigla_scope"},
        {89752, " 1 "},
        {89753, "spare"},
        {89754, " 0 "},
        {89941, "spare"},
        {89942, " 0 "},
    };
    // The loop below indexes up to the last line without a bounds check, so a file of another
    // length has to end the test here.
    ASSERT_EQ(lines.size(), 89942U);
    for (const MapLine& m : expected) {
        EXPECT_EQ(lines[static_cast<std::size_t>(m.line - 1)], m.text) << "line " << m.line;
    }
}

// The trigger cursor and the trigger delay are written from view 0 into all four view blocks,
// whatever the other views hold.
TEST_F(SettingsFormat, EveryViewBlockCarriesViewZerosTriggerCursors) {
    // The sample gives every view the same 3000 and 8000, which would hide a writer that took each
    // view's own values. These two changes make views 2 and 1 differ from view 0.
    records->cursors.Cursor[2][state::kCursorT] = 77;
    records->cursors.Cursor[1][state::kTrigDelay] = 1;
    lines = Lines(files::SettingsFileText({records.get(), &controls}));
    for (int v = 0; v < 4; ++v) {
        const int block = 172 + 392 * v;
        EXPECT_EQ(lines[static_cast<std::size_t>(block + 12)], " 3000 ") << "view " << v;
        EXPECT_EQ(lines[static_cast<std::size_t>(block + 22)], " 8000 ") << "view " << v;
    }
}

TEST_F(SettingsFormat, TextsLeaveInTheCodePage) {
    // "été €" in Windows-1252: e9 74 e9 20 80.
    // View 2's "Ch_D7" value line.
    const std::string stored = lines[static_cast<std::size_t>(172 + 392 * 2 + 72 + 2 * 7 + 1 - 1)];
    // The line is 172 + 784 + 72 + 14 + 1 = 1043, read at index 1042. Each of the five characters
    // leaves as a single byte. The letter t is no hexadecimal digit, so it ends the escape before
    // it.
    EXPECT_EQ(stored, "\xE9t\xE9 \x80");
}

struct Framing {
    std::string written;
    std::string expected;
};

// A number has a trailing blank and, unless negative, a leading one where the minus sign would
// stand; a zero before the decimal point is dropped. Singles keep seven significant digits and
// turn to an exponent at 1E+07, so 16777216 becomes 1.677722E+07. For doubles the case is 1E+15,
// and 0.1 + 0.2 loses its last-digit error and becomes .3.
TEST(SettingsValues, FrameEachKindOfValue) {
    // A text is quoted when it holds a comma, starts with a quote, blank or tab, or holds control
    // characters such as a bell or line end, which become blanks one for one. Quotes inside are
    // doubled only when the text is quoted, and a tab is kept.
    const Framing cases[] = {
        {files::FrameWhole(0), " 0 "},
        {files::FrameWhole(255), " 255 "},
        {files::FrameWhole(-1), "-1 "},
        {files::FrameWhole(-2147483648LL), "-2147483648 "},
        {files::FrameSingle(1234.5F), " 1234.5 "},
        {files::FrameSingle(0.5F), " .5 "},
        {files::FrameSingle(-0.1F), "-.1 "},
        {files::FrameSingle(0.0F), " 0 "},
        {files::FrameSingle(9999999.0F), " 9999999 "},
        {files::FrameSingle(1.0E7F), " 1E+07 "},
        {files::FrameSingle(16777216.0F), " 1.677722E+07 "},
        {files::FrameSingle(0.0001F), " .0001 "},
        {files::FrameSingle(0.00001F), " 1E-05 "},
        {files::FrameSingle(1.0F / 3.0F), " .3333333 "},
        {files::FrameDouble(100.0), " 100 "},
        {files::FrameDouble(0.1 + 0.2), " .3 "},
        {files::FrameDouble(1.0E15), " 1E+15 "},
        {std::string(files::FrameFlag(true)), "True"},
        {std::string(files::FrameFlag(false)), "False"},
        {files::FrameText(""), ""},
        {files::FrameText("abc"), "abc"},
        {files::FrameText("in \"middle\""), "in \"middle\""},
        {files::FrameText("a,b"), "\"a,b\""},
        {files::FrameText("\"quoted"), "\"\"\"quoted\""},
        {files::FrameText("a,\"b\""), "\"a,\"\"b\"\"\""},
        {files::FrameText("bell\x07\x1F"), "\"bell  \""},
        {files::FrameText(" lead"), "\" lead\""},
        {files::FrameText("\tlead"), "\"\tlead\""},
        {files::FrameText("two\r\nlines"), "\"two  lines\""},
        {files::FrameText("mid\ttab"), "mid\ttab"},
    };
    for (const Framing& c : cases) {
        EXPECT_EQ(c.written, c.expected);
    }
}

// Commas and line ends both end an item, and a blank line is an empty item. Leading blanks and
// tabs are dropped but trailing blanks stay, as in "lead ". What follows a closing quote up to the
// comma is dropped, so " tail" vanishes.
TEST(SettingsValues, ItemReaderSplitsAsTheFileIsRead) {
    const std::string bytes = "a,b\r\n\r\n  \"x,y\" tail,z\r\n\tlead \r\n\"\"\"q\"\",\"\r\n"
                              "\"open\r\nlast";
    files::ItemReader reader(bytes);
    const std::vector<std::pair<std::string, int>> expected = {
        {"a", 1},       {"b", 1},      {"", 2},
        {"x,y", 3},     {"z", 3},      {"lead ", 4},
        {"\"q\",", 5}, {"open\r\nlast", 6}};
    for (const auto& [text, line] : expected) {
        const auto item = reader.NextItem();
        // The item is dereferenced next, so an early end of input must stop the test.
        ASSERT_TRUE(item.has_value()) << text;
        EXPECT_EQ(item->text, text);
        EXPECT_EQ(item->line, line) << text;
    }
    EXPECT_FALSE(reader.NextItem().has_value());
}

// A doubled quote stands for one quote only in a text that closes on its line; a line whose
// doubled quote leaves the text open ends its item at its first closing quote, and the lines
// after it are items of their own.
TEST(SettingsValues, ADoubledQuoteNeverTakesTheLinesAfterIt) {
    struct Case {
        const char* line;
        const char* item;
    };
    // With three quotes, the second and third would be a doubled quote that leaves the text open,
    // so the second closes it and the item is empty. With four, the inner pair is one quote and
    // the fourth closes the text.
    const Case cases[] = {
        {"\"\"\"", ""},
        {"\"a\"\"", "a"},
        {"\"a\"\"b", "a"},
        {"\"\"\"\"", "\""},
        {"\"a\"\"b\"", "a\"b"},
        {"\"\"\"q\"\",\"", "\"q\","},
        {"\"a\"\"\",next", "a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The three following lines are a number, a quoted text and a flag; if the first item ran
        // on, they would be missing from rest or carry other line numbers.
        const std::string bytes = std::string(c.line) + "\r\n 7 \r\n\"x\"\r\nTrue";
        files::ItemReader reader(bytes);
        const auto first = reader.NextItem();
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->text, c.item);
        std::vector<std::pair<std::string, int>> rest;
        while (const auto item = reader.NextItem()) {
            rest.emplace_back(item->text, item->line);
        }
        std::vector<std::pair<std::string, int>> expected = {{"7 ", 2}, {"x", 3}, {"True", 4}};
        if (std::string_view(c.line).ends_with(",next")) {
            expected.insert(expected.begin(), {"next", 1});
        }
        EXPECT_EQ(rest, expected);
    }
}

TEST(SettingsValues, NumbersAndFlagsOfItems) {
    // An empty optional means the item has no such reading, which is distinct from a number 0 or a
    // flag False.
    struct Case {
        const char* item;
        std::optional<double> number;
        std::optional<bool> flag;
    };
    // A number reads as a flag by being nonzero, so "-1 " is true and "0" false. An empty item
    // counts as the number 0 but gives no flag. Digits followed by letters give neither, so a
    // numeric start is not enough.
    const Case cases[] = {
        {" 5 ", 5.0, true},
        {"-1 ", -1.0, true},
        {"", 0.0, std::nullopt},
        {" .5 ", 0.5, true},
        {"1E+07", 1e7, true},
        {"True", std::nullopt, true},
        {"false", std::nullopt, false},
        {"0", 0.0, false},
        {"12abc", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::NumberOf(c.item), c.number) << c.item;
        EXPECT_EQ(files::FlagOf(c.item), c.flag) << c.item;
    }
}

// Comparing bytes alone would pass over a value lost on both ways, so single fields are compared
// with the sample as well.
TEST_F(SettingsFormat, ReadsBackEveryValueAndWritesTheSameBytes) {
    files::ParsedSettings parsed = files::ParseSettings(bytes);
    ASSERT_EQ(parsed.status, files::ParseStatus::Complete) << parsed.message << " " << parsed.line;
    EXPECT_EQ(parsed.AutoSavesetting, 1);
    EXPECT_EQ(parsed.AutoLoadsetting, 7);
    // The parser hands the two flags back beside the records, while the writer takes them from the
    // records' files part; they are copied over before the text is written again.
    parsed.records->files.AutoSavesetting = parsed.AutoSavesetting;
    parsed.records->files.AutoLoadsetting = parsed.AutoLoadsetting;
    EXPECT_EQ(files::SettingsFileText(parsed.Image()), bytes);
    // Each view read view 0's trigger cursor from its own block.
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(parsed.records->cursors.Cursor[static_cast<std::size_t>(v)][state::kCursorT],
                  3000);
    }
    EXPECT_EQ(parsed.records->views.Ch_D[0][5], "a,b");
    EXPECT_EQ(parsed.records->views.Ch_D[1][6], " lead");
    // The code page bytes on the file's line come back as the same text the sample put into the
    // record.
    EXPECT_EQ(parsed.records->views.Ch_D[2][7], "\u00e9t\u00e9 \u20ac");
    EXPECT_EQ(parsed.records->laGroups.UserMnemBytes, records->laGroups.UserMnemBytes);
    EXPECT_EQ(parsed.records->trigProgram.trigword, records->trigProgram.trigword);
    // The sample holds 0.1 + 0.2, which as a double is not 0.3. The file has " .3 ", so reading
    // gives 0.3 exactly and a comparison with the original record would fail, though the bytes
    // written again are equal.
    EXPECT_EQ(parsed.records->serialTrigger.trigpulseno, 0.3);
    EXPECT_EQ(parsed.controls.MainPlace, controls.MainPlace);
    EXPECT_EQ(parsed.controls.ParamPlace, controls.ParamPlace);
}

} // namespace
