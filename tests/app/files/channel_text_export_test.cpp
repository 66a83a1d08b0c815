// The channel text export: the pieces of a line, and the exact file of a small slot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/routines/files/channel_text_export.h"
#include "settings_sample.h"
#include "tests/app/windows_fixture.h"
#include "tests/toolkit/scripted_services.h"

namespace {

namespace fs = std::filesystem;
using files::testing::ReadAll;

// Checks the text export from its smallest pieces up to whole files: number, time and value texts,
// then the lines made from one row, then the menu command with its dialogs. The fixture puts known
// samples in slot 1 and makes view 0 show that slot, so the expected lines can be worked out by
// hand. Scripted services answer the file and message boxes, so answers must be set before the
// command runs.
TEST(ChannelTextPieces, NumbersTimesAndValuesReadAsTheFormatSays) {
    struct Number {
        std::int64_t i;
        const char* text;
    };
    // Numbers are padded to six digits and longer ones are not cut, but zero has only five.
    for (const Number c : {Number{0, "00000"}, Number{1, "000001"}, Number{2000, "002000"},
                           Number{999999, "999999"}, Number{1000000, "1000000"}}) {
        EXPECT_EQ(files::SampleNumberText(c.i), c.text) << c.i;
    }
    struct Time {
        double ps;
        const char* text;
    };
    // The unit changes at 999.9, not at 1000: 999.8 stays in pS, while 999.9 becomes "1.nS". A
    // whole value keeps its point, as in "500.pS", except in seconds from 1000 up, where 1234.56 s
    // reads "1235S".
    for (const Time c : {Time{0, ".pS"}, Time{500, "500.pS"}, Time{12.5, "12.5pS"},
                         Time{999.8, "999.8pS"}, Time{999.9, "1.nS"}, Time{1000, "1.nS"},
                         Time{123456, "123.46nS"}, Time{2e6, "2.uS"}, Time{2.5e9, "2.5mS"},
                         Time{3e12, "3.S"}, Time{1.23456e15, "1235S"}, Time{2e18, "2000000S"}}) {
        EXPECT_EQ(files::SampleTimeText(c.ps), c.text) << c.ps;
    }
    struct Value {
        std::int32_t position;
        double uvPerPixel;
        int byte;
        const char* text;
    };
    // A value is (position - byte) * uvPerPixel, shown in mV. Position 128 and byte 126 at 400
    // give 2 * 400 = 800 uV, "0.8mv"; byte 129 gives "-.4mv". A smaller byte therefore means a
    // higher voltage.
    for (const Value c : {Value{128, 400, 128, "00 mv"}, Value{128, 400, 126, "0.8mv"},
                          Value{128, 400, 129, "-.4mv"}, Value{128, 1000, 126, "2 mv"},
                          Value{128, 1000, 130, "-2 mv"}, Value{200, 400, 0, "80 mv"},
                          Value{0, 40000, 255, "-10200 mv"}}) {
        EXPECT_EQ(
            files::AnalogValueTexts(c.position, c.uvPerPixel)[static_cast<std::size_t>(c.byte)],
            c.text)
            << c.position << " " << c.uvPerPixel << " " << c.byte;
    }
    const files::ValueTexts logic = files::LogicValueTexts();
    EXPECT_EQ(logic[0x0A], "A");
    EXPECT_EQ(logic[0], "0");
    EXPECT_EQ(logic[0x5F], "5F");
    EXPECT_EQ(logic[0xFF], "FF");
}

TEST(ChannelTextLines, PositionsPastTheRowEndComeFromItsStart) {
    const std::vector<std::uint8_t> row{1, 2, 3, 4};
    std::vector<std::string> lines;
    const auto collect = [&](const std::string& line) { lines.push_back(line); };
    const files::ValueTexts values = files::LogicValueTexts();
    struct Case {
        std::int64_t start;
        std::vector<const char*> values;
    };
    // The start is taken round the row of four in both directions: 9 lands on index 1, value 2,
    // and -1 on index 3, value 4.
    for (const Case& c :
         {Case{0, {"1", "2", "3", "4", "1", "2"}}, Case{3, {"4", "1", "2", "3", "4", "1"}},
          Case{9, {"2", "3", "4", "1", "2", "3"}}, Case{-1, {"4", "1", "2", "3", "4", "1"}}}) {
        lines.clear();
        files::WriteChannelText(collect, row, c.start, 6, 1000, values);
        // The heading and six samples, which is why sample i is looked up at lines[i + 1].
        ASSERT_EQ(lines.size(), 7U);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const std::string& line = lines[i + 1];
            EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
            // Cutting at the last space works because logic values hold none; an analog text such
            // as "00 mv" would be split.
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::string(c.values[i]) + "\r\n")
                << "start " << c.start << " sample " << i;
        }
    }
}

class ChannelTextExport : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("channel_text_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        p.files.StartDir = dir.string();
        // One block per row, two slots; view 0 shows slot 1.
        ASSERT_TRUE(state::CreateDataBuffers(p.data, state::DataBufGeometry{0, 12, 1}, 45));
        p.acquisition.RecLen = 1024;
        p.timebase.PeriodPs = 1000;
        p.views.WinIdx = 0;
        p.data.DataSlot[0] = 1;
        p.channels.S_val[0] = 0; // 10 mV/div: 0.4 mV per row
        // Byte 128 becomes zero volts, so the bytes 128, 127 and 126 written below read 0, 0.4 and
        // 0.8 mV.
        p.channels.VOffDex[0] = 128;
        std::uint8_t* a1 = state::RowAddress(p.data, 5, 1);
        std::uint8_t* logic = state::RowAddress(p.data, 0, 1);
        for (int i = 0; i < 1024; ++i) {
            a1[i] = static_cast<std::uint8_t>(128 - (i % 3)); // 0, 0.4, 0.8 mV
            // The cast keeps the low byte, so the logic row counts 0 to 255 four times over the
            // 1024 samples.
            logic[i] = static_cast<std::uint8_t>(i);
        }
    }
    void TearDown() override {
        fs::remove_all(dir);
        WindowsTest::TearDown();
    }
    fs::path dir;
    // Must stay above scope: members are destroyed in reverse order, so the script outlives the
    // scope that refers to it.
    tk::testing::ScriptedServices script;
    tk::testing::ScopedServices scope{script};
};

TEST_F(ChannelTextExport, TheFileHoldsALineForEverySampleOfTheViewsSlot) {
    const fs::path file = dir / "a1.txt";
    script.fileAnswers = {file.string()};
    files::mnuSaveTxtCh_Click(0);
    ASSERT_EQ(script.saveDialogs.size(), 1U);
    EXPECT_EQ(script.saveDialogs[0].title, "Save Ch Data(text format) As");
    EXPECT_EQ(script.saveDialogs[0].filter, "txt File (*.txt)|*.txt");
    EXPECT_TRUE(script.msgBoxes.empty());
    EXPECT_EQ(p.files.DataFileName, file.string());
    const std::vector<std::string> lines = files::testing::Lines(ReadAll(file));
    ASSERT_EQ(lines.size(), 1025U);
    EXPECT_EQ(lines[0], "Position");
    EXPECT_EQ(lines[1], "00000       .pS     00 mv");
    EXPECT_EQ(lines[2], "000001       1.nS     0.4mv");
    EXPECT_EQ(lines[3], "000002       2.nS     0.8mv");
    // Sample 1023 at 1000 ps is 1.023 uS, cut to two decimals. 1023 divides by 3, so its value is
    // zero again.
    EXPECT_EQ(lines[1024], "001023       1.02uS     00 mv");
}

TEST_F(ChannelTextExport, LogicBytesAreHexAndTheSlotOffsetShiftsTheStart) {
    // Slot 1 now starts at position 1020, whose low byte is 252, or FC. Samples 0 to 3 use up the
    // row, sample 4 is back at position 0, and sample 14 reads position 10, hex A.
    p.data.Adjaddr[1][0] = 1020;
    const fs::path file = dir / "d.txt";
    ASSERT_TRUE(files::Savetxt(file.string(), 4));
    const std::vector<std::string> lines = files::testing::Lines(ReadAll(file));
    ASSERT_EQ(lines.size(), 1025U);
    EXPECT_EQ(lines[1], "00000       .pS     FC");
    EXPECT_EQ(lines[4], "000003       3.nS     FF");
    EXPECT_EQ(lines[5], "000004       4.nS     0"); // past the row's end: its start again
    EXPECT_EQ(lines[15], "000014       14.nS     A");
}

TEST_F(ChannelTextExport, AnExistingFileIsKeptUnlessTheUserSaysYes) {
    const fs::path file = dir / "keep.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command looks for the file.
    std::ofstream(file, std::ios::binary) << "mine";
    script.fileAnswers = {file.string()};
    script.msgBoxAnswers = {tk::MsgBoxResult::No};
    files::mnuSaveTxtCh_Click(1);
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_EQ(script.msgBoxes[0].prompt, "This file already exists. Overwrite File?");
    EXPECT_EQ(ReadAll(file), "mine");
    // A folder that does not exist: told, nothing left behind.
    script.msgBoxes.clear();
    script.fileAnswers = {(dir / "missing" / "x.txt").string()};
    files::mnuSaveTxtCh_Click(1);
    ASSERT_EQ(script.msgBoxes.size(), 1U);
    EXPECT_NE(script.msgBoxes[0].prompt.find("x.txt"), std::string::npos);
    // Cancel writes and asks nothing.
    script.msgBoxes.clear();
    script.fileAnswers = {std::nullopt};
    files::mnuSaveTxtCh_Click(1);
    EXPECT_TRUE(script.msgBoxes.empty());
}

} // namespace
