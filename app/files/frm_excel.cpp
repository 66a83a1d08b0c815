/*
 * Lets the user pick channels, number formats and a buffer range, then writes them into a new
 * workbook and opens it. The channel page is kept in the program state, while the captions of the
 * boxes decide which rows are read. OK turns the controls into a SheetRequest and hands it to
 * WriteDataOutputSheet with a callback that lets events run between rows. ExcelRunning links the
 * two sides: OK sets it, Abort or unloading clears it during those events, and the callback then
 * ends the transfer.
 */
#include "app/files/frm_excel.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include <QWidget>

#include "app/files/data_output_sheet.h"
#include "app/files/xlsx_sink.h"
#include "app/mainwindow/tool_placement.h"
#include "app/model/channel_scale.h"
#include "app/model/model_table.h"
#include "app/model/state/program_state.h"
#include "toolkit/services.h"
#include "toolkit/text/conversions.h"

namespace files {

namespace {

constexpr std::array<const char*, 4> kPageCaptions{"A1-2", "A3-4", "A5-6", "A7-8"};
constexpr std::array<const char*, 4> kFormatCaptions{"Decimal", "HexDecimal", "Ascii", "Unit(v)"};
// Index of "Inverse data" in ChkA1 and ChkA2, directly after the four format boxes.
constexpr int kInverseBox = 4;
// In ChkLA this index holds "Binary", where the analog arrays hold "Unit(v)".
constexpr int kBinaryBox = 3;
constexpr int kLastPage = 3;
constexpr int kEightChannelPage = 2;
constexpr int kFirstAnalogRow = 5; // "A1" .. "A8" are rows 5 .. 12
constexpr int kAnalogSampleShift = 1;
constexpr int kLogicSampleShift = 3;
constexpr double kWidth = 4932;
constexpr double kHeight = 2820;
constexpr int kLeftPixels = 400;
constexpr int kTopPixels = 200;

std::string LogicCaption(int page) {
    return page == 0 ? "D7-D0" : "D15-D8";
}

// The channel code an analog box's caption names: "A1" .. "A8" are codes 0 .. 7.
int AnalogCodeOf(const std::string& caption) {
    // The digit is counted from '1', so "A3" gives 2. A caption of another form, or a digit
    // outside 1..8, falls back to code 0.
    constexpr int kLastCode = 7;
    const int n = caption.size() == 2 && caption[0] == 'A' ? caption[1] - '1' : -1;
    return n >= 0 && n <= kLastCode ? n : 0;
}

// A whole number typed into a range box: optional blanks and sign, then digits.
std::optional<std::int32_t> WholeNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    // A sign is stepped over but not counted as a digit, so a lone "-" fails the check below.
    std::size_t digits = i < text.size() && (text[i] == '-' || text[i] == '+') ? i + 1 : i;
    const std::size_t first = digits;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0) {
        ++digits;
    }
    std::size_t end = digits;
    while (end < text.size() && text[end] == ' ') {
        ++end;
    }
    // The text must end after the number and its trailing blanks. At most nine digits are taken,
    // so the largest value, 999999999, fits 32 bits; leading zeros count towards the nine.
    if (digits == first || end != text.size() || digits - first > 9) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(tk::Val(text));
}

// The next "BookN.xlsx" that does not exist yet in the start directory.
std::string NextWorkbookPath() {
    const std::filesystem::path dir = state::Program().files.StartDir.empty()
                                          ? std::filesystem::current_path()
                                          : std::filesystem::path(state::Program().files.StartDir);
    // Counts up from 1 and takes the first free name: with Book1.xlsx and Book2.xlsx present it
    // returns Book3.xlsx.
    for (int n = 1;; ++n) {
        const auto path = dir / ("Book" + std::to_string(n) + ".xlsx");
        if (!std::filesystem::exists(path)) {
            return path.string();
        }
    }
}

// What the user is told after a transfer into the workbook at `path`.
std::string TransferMessage(const std::string& path, const SheetResult& result, bool opened) {
    // A complete transfer, aborted ones included, gets the plain message. Otherwise the text names
    // the buffer index and block where a sample was missing, or the refused cell.
    if (result.complete) {
        return opened ? "The data were written to " + path + "."
                      : "The data were written to " + path +
                            ", but no program could be started to open it.";
    }
    std::string text = "Not all the data were written to " + path + ": ";
    text += result.outside
                ? "the transfer stopped at buffer index " + std::to_string(result.index) + " of " +
                      result.header + ", whose sample lies outside the captured record."
                : "a cell could not be written.";
    return opened ? text : text + " No program could be started to open it.";
}

} // namespace

frmExcel::frmExcel()
    : tk::Form(tk::FormKind::Dialog), Frame1(*this, "Buffer"), Command1(*this, "A1-2"),
      cmdAbort(*this, "Abort"), cmdOk(*this, "OK") {
    SetScaleMode(tk::ScaleMode::Pixels);
    Frame1.SetScaleMode(tk::ScaleMode::Pixels);
    SetCaption("Data Output Option");
    const std::array<const char*, 3> channels{"A1", "A2", "D7-D0"};
    const std::array<tk::ControlArray<tk::CheckBox>*, 3> formats{&ChkA1, &ChkA2, &ChkLA};
    for (int b = 0; b < 3; ++b) {
        // The three block columns start at 8, 113 and 218 pixels.
        const int left = 8 + 105 * b;
        ChkCh.Load(b, *this, channels[static_cast<std::size_t>(b)]).Move(left, 6, 100, 20);
        // Analog blocks have four formats and the inverse box; the logic block has four boxes and
        // no inverse.
        const int boxes = b < 2 ? 5 : 4;
        for (int f = 0; f < boxes; ++f) {
            const bool inverse = b < 2 && f == kInverseBox;
            const char* text = inverse ? "Inverse data"
                               : (b == 2 && f == kBinaryBox)
                                   ? "Binary"
                                   : kFormatCaptions[static_cast<std::size_t>(f)];
            formats[static_cast<std::size_t>(b)]
                ->Load(f, *this, text)
                .Move(left + 12, 28 + 19 * f, 95, 18);
        }
    }
    // The box is loaded but hidden, and cmdOk_Click leaves index 3 of the logic block out of the
    // request.
    ChkLA[kBinaryBox].SetVisible(false);
    Frame1.Move(8, 128, 190, 50);
    Label1.Load(0, Frame1, "From").Move(6, 20, 34, 18);
    TxtAdds.Load(0, Frame1, "0").Move(40, 18, 50, 22);
    Label1.Load(1, Frame1, "to").Move(98, 20, 20, 18);
    TxtAdds.Load(1, Frame1, "100").Move(120, 18, 60, 22);
    Command1.Move(206, 134, 36, 24);
    cmdAbort.Move(246, 134, 40, 24);
    cmdOk.Move(290, 134, 34, 24);
    Command1.Click = [this] { Command1_Click(); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdAbort.Click = [this] { cmdAbort_Click(); };
    for (int b = 0; b < 3; ++b) {
        ChkCh[b].SetValue(1);
    }
    // Preselected formats: Decimal for the first analog block, HexDecimal for the second and for
    // the logic block.
    ChkA1[0].SetValue(1);
    ChkA2[1].SetValue(1);
    ChkLA[1].SetValue(1);
    Move(0, 0, kWidth, kHeight);
    // Modal: while it is open, and so while a transfer runs, no other window takes input.
    Outer()->setWindowModality(Qt::ApplicationModal);
}

// Each page covers two channels: page 2 gives "A5-6", "A5" and "A6". The page must be 0..3, as it
// indexes kPageCaptions unchecked. The logic box is left alone; OpenExcelWindow sets its caption.
void frmExcel::ShowPage(int page) {
    Command1.SetCaption(kPageCaptions[static_cast<std::size_t>(page)]);
    ChkCh[0].SetCaption("A" + std::to_string(2 * page + 1));
    ChkCh[1].SetCaption("A" + std::to_string(2 * page + 2));
}

void OpenExcelWindow() {
    auto& p = state::Program();
    frmExcel& w = ExcelWindow();
    w.Command1.SetVisible(!model::IsSmallModel(p.model.ModelCode));
    // The kept page later indexes the caption table through Command1_Click, so a value outside
    // 0..3 restarts at 0.
    if (p.files.ExcelBank < 0 || p.files.ExcelBank > kLastPage) {
        p.files.ExcelBank = 0;
    }
    // The window opens on the first page or, for any other page kept from before, on the
    // second; the page button then goes on from the page kept.
    w.ShowPage(p.files.ExcelBank == 0 ? 0 : 1);
    w.ChkCh[2].SetCaption(LogicCaption(p.files.ExcelBank));
    views::ShowOnTop(w, kLeftPixels, kTopPixels, true);
    w.Show();
}

void frmExcel::Command1_Click() {
    auto& p = state::Program();
    int page = p.files.ExcelBank + 1;
    // With eight analog channels the button cycles through pages 0, 1, 2, 3 and back to 0; with
    // another count it returns to 0 after page 1.
    if (page > kLastPage || (p.model.AnalogCount != 8 && page == kEightChannelPage)) {
        page = 0;
    }
    p.files.ExcelBank = page;
    ShowPage(page);
}

void frmExcel::cmdAbort_Click() {
    // This just clears the flag; the running transfer sees it the next time its callback is
    // called.
    ExcelRunning = 0;
}

void frmExcel::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Closing the window ends a running transfer the same way as Abort.
    ExcelRunning = 0;
}

void frmExcel::cmdOk_Click() {
    if (ExcelRunning != 0) {
        return; // a transfer is running: OK again would start one inside it
    }
    auto& p = state::Program();
    const auto from = WholeNumber(TxtAdds[0].Text());
    const auto to = WholeNumber(TxtAdds[1].Text());
    if (!from || !to) {
        tk::MsgBox("The buffer range must be two whole numbers.");
        return;
    }
    SheetRequest request;
    request.rateCaption = p.timebase.RateCaption;
    request.from = *from;
    // The upper limit is cut to what the sheet and the record can hold, and the box then shows the
    // value really used.
    request.to = LimitSheetRange(*from, *to, p.acquisition.RecLen);
    TxtAdds[1].SetText(std::to_string(request.to));

    const int view = p.views.WinIdx;
    // A view index outside the slot table gives slot -1, and a slot outside the valid range gives
    // offset 0, so neither array is read out of bounds.
    const int slot = view >= 0 && view < static_cast<int>(p.data.DataSlot.size())
                         ? p.data.DataSlot[static_cast<std::size_t>(view)]
                         : -1;
    const std::int64_t offset = slot >= 0 && slot < state::kMaxDataSlots
                                    ? p.data.Adjaddr[static_cast<std::size_t>(slot)][0]
                                    : 0;
    const auto rowLen = static_cast<std::int64_t>(p.data.geometry.SamplesPerRow());
    const std::array<tk::ControlArray<tk::CheckBox>*, 3> formats{&ChkA1, &ChkA2, &ChkLA};
    for (int b = 0; b < 3; ++b) {
        SheetBlock& block = request.blocks[static_cast<std::size_t>(b)];
        block.on = ChkCh[b].Value() == 1;
        block.header = ChkCh[b].Caption();
        block.rowLength = rowLen;
        for (int f = 0; f < kSheetFormats; ++f) {
            const bool offered = b < 2 || f != kUnit;
            block.formats[static_cast<std::size_t>(f)] =
                offered && (*formats[static_cast<std::size_t>(b)])[f].Value() == 1;
        }
        if (b < 2) {
            // The block holds the channel its box names.
            int code = AnalogCodeOf(block.header);
            block.inverse = (*formats[static_cast<std::size_t>(b)])[kInverseBox].Value() == 1;
            // Analog rows follow the channel code: "A3" is code 2 and so row 7.
            block.row = state::RowForReading(p.data, kFirstAnalogRow + code, slot);
            block.firstSample = offset + kAnalogSampleShift;
            block.position = p.channels.VOffDex[static_cast<std::size_t>(code)];
            // UvPerPixel is one field without a channel index, so it is read right after the
            // calculation for this code, before the next block's calculation runs.
            model::CalUvPerPixel(code);
            block.uvPerPixel = p.channels.UvPerPixel;
        } else {
            // The logic byte comes from row 0 for D7-D0 and from row 1 for D15-D8.
            block.row = state::RowForReading(p.data, block.header == "D7-D0" ? 0 : 1, slot);
            block.firstSample = offset + kLogicSampleShift;
        }
    }

    const std::string path = NextWorkbookPath();
    XlsxSink sink(path);
    bool written = sink.Ok();
    SheetResult result;
    const bool anyBlock = request.blocks[0].on || request.blocks[1].on || request.blocks[2].on;
    // With no block checked the transfer is skipped and the result keeps its default, complete.
    if (written && anyBlock) {
        ExcelRunning = 1;
        const std::string caption = tk::Form::Caption();
        // Widened to 64 bits before subtracting, so that a far negative start cannot overflow.
        // From 0 to 100 gives 101 rows.
        const std::int64_t rows = std::int64_t{request.to} - request.from + 1;
        std::int64_t done = 0;
        result = WriteDataOutputSheet(request, sink, [&] {
            // A flag cleared during DoEvents is noticed at the next call, so one more row is
            // written before the transfer ends.
            if (ExcelRunning == 0) {
                return false;
            }
            // The caption changes once per 1024 rows, which keeps repainting rare: at row 4096 of
            // 10000 it shows 40%.
            if (++done % 1024 == 0 && rows > 0) {
                SetCaption(caption + " " + std::to_string(100 * (done % rows) / rows) + "%");
            }
            // Without this call a click on Abort would not be handled until the transfer had
            // ended.
            tk::CurrentServices().DoEvents();
            return true;
        });
        SetCaption(caption);
        ExcelRunning = 0;
    }
    // Close stands first so that it runs even when the sink was not usable from the start; a
    // failure at either end counts as not written.
    written = sink.Close() && written;
    if (!written) {
        tk::MsgBox("The workbook " + path + " could not be written.");
        return;
    }
    // The workbook lands in the start folder under a name the user did not choose: say where,
    // what of the data it lacks, and when no program took it (the desktop's opener reports that
    // nowhere else). What was written stays in the workbook and is shown.
    const bool opened = tk::CurrentServices().OpenDocument(path);
    tk::MsgBox(TransferMessage(path, result, opened), tk::MsgBoxStyle::OkOnly, "Data Output");
}

} // namespace files
