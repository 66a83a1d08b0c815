/*
 * Turns one row of the current view's capture slot into text lines and writes them to a file.
 * Savetxt picks the slot and row and prepares a table of 256 value texts, one per byte value;
 * WriteChannelText then looks each sample up in it, so a value is formatted once and not again for
 * each sample that has it. Lines are gathered in memory and handed to the AtomicFile in large
 * chunks, and the export counts as done only when Commit succeeds.
 */
#include "app/routines/files/channel_text_export.h"

#include <algorithm>
#include <optional>

#include "app/files/atomic_file.h"
#include "app/files/file_dialogs.h"
#include "app/model/channel_scale.h"
#include "app/model/readout_format.h"
#include "app/model/state/program_state.h"
#include "app/routines/files/settings_writer.h"
#include "render/api/drawing.h"
#include "toolkit/services.h"
#include "toolkit/text/conversions.h"
#include "toolkit/text/number_picture.h"

namespace files {

namespace {

// In menu order, so the position in the table is the menu index. The channel of a logic item is
// not used.
constexpr std::array<ExportItem, kExportItems> kItems{{
    {5, true, 0},  // A1
    {6, true, 1},  // A2
    {7, true, 2},  // A3
    {8, true, 3},  // A4
    {0, false, 0}, // D0-7
    {1, false, 0}, // D8-15
    {2, false, 0}, // D16-23
    {3, false, 0}, // D24-31
}};

// The time ladder: below `limit` picoseconds the time is divided by `divisor` and written with
// `picture` and `unit`.
struct TimeStep {
    double limit;
    double divisor;
    const char* picture;
    const char* unit;
};
// Limits must rise, since the first one above the time wins: 2,500,000 pS passes the first two and
// is written as 2.5 uS. From seconds on the divisor stays the same and only the picture changes.
constexpr std::array<TimeStep, 7> kTimeSteps{{
    {999.9, 1, "###.##", "pS"},
    {9.999e5, 1e3, "#####.##", "nS"},
    {9.999e8, 1e6, "#####.##", "uS"},
    {9.999e11, 1e9, "#####.##", "mS"},
    {9.999e14, 1e12, "#####.##", "S"},
    {9.999e17, 1e12, "########", "S"},
    {9.999e20, 1e12, "##########", "S"},
}};

constexpr int kNumberDigits = 6; // "00000#"
constexpr const char* kValueUnit = "mv";
constexpr double kMicroPerMilli = 1000;

constexpr const char* kTitle = "Save Ch Data(text format) As";
constexpr const char* kFilter = "txt File (*.txt)|*.txt";
// 1 MiB of text is gathered before each write.
constexpr std::size_t kWriteChunk = 1 << 20;

} // namespace

ExportItem ExportItemOf(int index) {
    return kItems[static_cast<std::size_t>(std::clamp(index, 0, kExportItems - 1))];
}

std::string SampleNumberText(std::int64_t i) {
    // The "#" of the picture shows nothing for 0, so sample 0 has five digits while sample 1 is
    // "000001". Numbers over six digits are written in full.
    if (i == 0) {
        return std::string(kNumberDigits - 1, '0');
    }
    std::string digits = std::to_string(i);
    if (digits.size() < kNumberDigits) {
        digits.insert(0, kNumberDigits - digits.size(), '0');
    }
    return digits;
}

std::string SampleTimeText(double ps) {
    // The search leaves out the last step, so a time above the other limits ends on that step and
    // the result can always be dereferenced.
    const auto step = std::find_if(kTimeSteps.begin(), kTimeSteps.end() - 1,
                                   [&](const TimeStep& s) { return ps < s.limit; });
    return tk::FormatNumber(ps / step->divisor, step->picture) + step->unit;
}

std::string AnalogValueText(double millivolts) {
    std::string text = views::CalStrMV(millivolts);
    // A text such as "12." becomes "12 ", which gives "12 mv" once the unit is added.
    if (!text.empty() && text.back() == '.') {
        text.back() = ' ';
    }
    // Tests the number and not the text, so a tiny value that merely rounds to zero does not get
    // the extra digit.
    if (millivolts == 0) {
        text.insert(text.begin(), '0');
    }
    return text + kValueUnit;
}

std::string LogicValueText(std::uint8_t value) {
    return tk::Hex(value);
}

// Byte values are pixel rows counted downwards, so a byte below positionRow is a positive voltage.
// With position 128 and 2000 uV per pixel, byte 100 gives 28 * 2000 / 1000 = 56 mv and byte 138
// gives -20 mv.
ValueTexts AnalogValueTexts(std::int32_t positionRow, double uvPerPixel) {
    ValueTexts texts;
    for (int b = 0; b < static_cast<int>(texts.size()); ++b) {
        texts[static_cast<std::size_t>(b)] =
            AnalogValueText((positionRow - b) * uvPerPixel / kMicroPerMilli);
    }
    return texts;
}

ValueTexts LogicValueTexts() {
    ValueTexts texts;
    for (int b = 0; b < static_cast<int>(texts.size()); ++b) {
        texts[static_cast<std::size_t>(b)] = LogicValueText(static_cast<std::uint8_t>(b));
    }
    return texts;
}

void WriteChannelText(const std::function<void(const std::string&)>& out,
                      std::span<const std::uint8_t> row, std::int64_t start, std::int32_t recLen,
                      double periodPs, const ValueTexts& values) {
    static constexpr char kLineEnd[] = "\r\n";
    static constexpr char kAfterNumber[] = "       "; // seven blanks
    static constexpr char kAfterTime[] = "     ";     // five blanks
    out(std::string("Position") + kLineEnd);
    const auto rowLen = static_cast<std::int64_t>(row.size());
    // An empty row yields the heading alone; leaving here also keeps the remainder below from
    // dividing by zero.
    if (rowLen == 0) {
        return;
    }
    // A position past the row's end is taken from the row's start again, for every item, so a
    // stored time offset never reaches outside the row.
    std::int64_t p = ((start % rowLen) + rowLen) % rowLen;
    std::string line;
    for (std::int32_t i = 0; i < recLen; ++i) {
        line = SampleNumberText(i);
        line += kAfterNumber;
        line += SampleTimeText(static_cast<double>(i) * periodPs);
        line += kAfterTime;
        // The table has an entry for each possible byte, so the sample needs no range check.
        line += values[row[static_cast<std::size_t>(p)]];
        line += kLineEnd;
        out(line);
        p = p + 1 == rowLen ? 0 : p + 1;
    }
}

bool Savetxt(const std::string& file, int index) {
    // Checked before ExportItemOf, which would clamp a bad index and export the wrong item.
    if (index < 0 || index >= kExportItems) {
        return false;
    }
    state::ProgramState& p = state::Program();
    const ExportItem item = ExportItemOf(index);
    const int view = std::clamp(p.views.WinIdx, 0, static_cast<int>(p.data.DataSlot.size()) - 1);
    const int slot = p.data.DataSlot[static_cast<std::size_t>(view)];
    const std::uint8_t* row = state::RowForReading(p.data, item.row, slot);
    // Leaves before the output file is opened, so a slot without data does not touch an existing
    // file.
    if (row == nullptr) {
        return false;
    }
    ValueTexts values;
    if (item.analog) {
        int channel = item.channel;
        // Leaves its result in the shared UvPerPixel, so it must run for this channel before the
        // table is built from that field.
        model::CalUvPerPixel(channel);
        values = AnalogValueTexts(p.channels.VOffDex[static_cast<std::size_t>(channel)],
                                  p.channels.UvPerPixel);
    } else {
        values = LogicValueTexts();
    }
    const std::int64_t start =
        p.data.Adjaddr[static_cast<std::size_t>(slot)][outr5::kSlotTimeOffset];
    AtomicFile out(file);
    std::string pending;
    // The spare 256 bytes take the line that crosses the chunk size, so the buffer need not grow.
    pending.reserve(kWriteChunk + 256);
    WriteChannelText(
        [&](const std::string& line) {
            pending += line;
            if (pending.size() >= kWriteChunk) {
                out.Write(pending);
                pending.clear();
            }
        },
        {row, p.data.geometry.SamplesPerRow()}, start, p.acquisition.RecLen, p.timebase.PeriodPs,
        values);
    // Writes what is left since the last full chunk; a short export is written entirely here.
    out.Write(pending);
    return out.Commit();
}

void mnuSaveTxtCh_Click(int index) {
    const std::optional<std::string> chosen = tk::ShowSave(FileRequest(kTitle, kFilter));
    if (!chosen || chosen->empty()) {
        return;
    }
    // A reference into the program state: the chosen path stays remembered as DataFileName even if
    // the overwrite is declined or the export fails.
    std::string& name = state::Program().files.DataFileName;
    name = PortablePath(*chosen);
    if (!MayOverwrite(name)) {
        return;
    }
    if (!Savetxt(name, index)) {
        tk::MsgBox("The text file \"" + name + "\" could not be written.", tk::MsgBoxStyle::OkOnly);
    }
}

} // namespace files
