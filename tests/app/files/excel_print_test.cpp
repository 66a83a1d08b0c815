// The spreadsheet transfer's layout, the workbook read back from its file, the transfer window's
// pages and range, printing to PDF and the print preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/files/data_output_sheet.h"
#include "app/files/frm_excel.h"
#include "app/files/frm_print.h"
#include "app/files/frm_print_preview.h"
#include "app/files/xlsx_sink.h"
#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/mainwindow/windows.h"
#include "app/views/form1.h"
#include "tests/app/screenshot.h"
#include "tests/toolkit/scripted_services.h"
#include "toolkit/services.h"

namespace {

using files::Cell;

// Keeps the last value written to a cell, so a second write to the same place replaces the first,
// which the test of blocks without formats relies on. Write returns true throughout, so this sink
// never gives the sheet writer a reason to stop.
struct RecordingSink final : files::CellSink {
    std::map<std::pair<int, int>, std::variant<double, std::string>> cells;
    bool Write(const Cell& c) override {
        cells[{c.row, c.column}] = c.value;
        return true;
    }
    std::string Text(int row, int col) const {
        const auto it = cells.find({row, col});
        return it == cells.end() ? "<none>" : std::get<std::string>(it->second);
    }
    // at() throws for a cell that was not written, where operator[] would quietly add one, which a
    // const map forbids anyway.
    double Number(int row, int col) const { return std::get<double>(cells.at({row, col})); }
};

// A row whose byte at position p is p mod 251.
std::vector<std::uint8_t> Ramp(std::size_t n) {
    std::vector<std::uint8_t> r(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Below position 251 the byte equals its position, so a value found in the sheet tells
        // directly which sample was read: 6 is sample 6.
        r[i] = static_cast<std::uint8_t>(i % 251);
    }
    return r;
}

// The blocks keep plain pointers into the three vectors, so the caller's vectors must outlive the
// request and must not be resized before the sheet is written. The range 0 to 100 includes both
// ends and gives 101 data rows.
files::SheetRequest DefaultRequest(const std::vector<std::uint8_t>& a1,
                                   const std::vector<std::uint8_t>& a2,
                                   const std::vector<std::uint8_t>& logic) {
    files::SheetRequest r;
    r.rateCaption = "100MHz";
    r.from = 0;
    r.to = 100;
    const std::array<const std::vector<std::uint8_t>*, 3> rows{&a1, &a2, &logic};
    const std::array<const char*, 3> headers{"A1", "A2", "D7-D0"};
    for (std::size_t b = 0; b < 3; ++b) {
        auto& block = r.blocks[b];
        block.on = true;
        block.header = headers[b];
        block.row = rows[b]->data();
        block.rowLength = static_cast<std::int64_t>(rows[b]->size());
        // Index j of the sheet reads sample firstSample + j, so index 0 is sample 6 for A1 and A2
        // and sample 8 for the logic row.
        block.firstSample = b < 2 ? 5 + 1 : 5 + 3; // slot offset 5
        block.position = 128;
        block.uvPerPixel = 40000;
    }
    // The four flags choose, in order, the decimal, hexadecimal, character and millivolt columns.
    // Here A1 is decimal, and A2 and the logic row are hexadecimal.
    r.blocks[0].formats = {true, false, false, false};
    r.blocks[1].formats = {false, true, false, false};
    r.blocks[2].formats = {false, true, false, false};
    return r;
}

// Row 1 holds the captions, row 2 the format names, and the data start at row 3. Column 0 carries
// the index, so index j stands in row 3 + j.
TEST(DataOutputSheet, DefaultLayout) {
    const auto a1 = Ramp(4096), a2 = Ramp(4096), logic = Ramp(4096);
    RecordingSink sink;
    const files::SheetResult result =
        files::WriteDataOutputSheet(DefaultRequest(a1, a2, logic), sink, [] { return true; });
    ASSERT_TRUE(result.complete);
    EXPECT_EQ(sink.Text(1, 0), "100MHz");
    EXPECT_EQ(sink.Text(2, 0), "Buffer( )");
    EXPECT_EQ(sink.Text(1, 1), "A1");
    EXPECT_EQ(sink.Text(2, 1), "Decimal");
    EXPECT_EQ(sink.Text(1, 2), "A2");
    EXPECT_EQ(sink.Text(2, 2), "HexDecimal");
    EXPECT_EQ(sink.Text(1, 3), "D7-D0");
    EXPECT_EQ(sink.Text(2, 3), "HexDecimal");
    EXPECT_EQ(sink.Number(3, 0), 0);
    EXPECT_EQ(sink.Number(103, 0), 100);
    EXPECT_EQ(sink.Number(3, 1), 6);    // p = j + o + 1
    // Row 13 is index 10, which reads sample 10 + 6 = 16.
    EXPECT_EQ(sink.Text(13, 2), "10");  // 16 in hexadecimal
    EXPECT_EQ(sink.Text(103, 3), "6C"); // p = 100 + 5 + 3 = 108
    // Row 104 would be index 101, one past the inclusive end of the range.
    EXPECT_EQ(sink.cells.count({104, 0}), 0u);
}

// A block that is off takes no column, and one that is on without a format writes its header but
// does not move on to the next column. A block with several formats uses one column for each of
// them.
TEST(DataOutputSheet, BlocksWithoutFormatsInverseAsciiAndUnit) {
    const auto a1 = Ramp(4096), a2 = Ramp(4096), logic = Ramp(4096);
    auto request = DefaultRequest(a1, a2, logic);
    request.to = 2;
    request.blocks[0].on = false;                             // column A by the next block
    request.blocks[1].formats = {false, false, false, false}; // header only
    request.blocks[2].formats = {true, false, true, false};
    request.blocks[2].inverse = false;
    RecordingSink sink;
    ASSERT_TRUE(files::WriteDataOutputSheet(request, sink, [] { return true; }).complete);
    EXPECT_EQ(sink.Text(1, 1), "D7-D0"); // written over the header "A2" in the same cell
    EXPECT_EQ(sink.Number(3, 0), 0);
    // The logic row starts at sample 8, which gives the number 8 in the decimal column and, in the
    // character column beside it, the character with code 8, a backspace.
    EXPECT_EQ(sink.Number(3, 1), 8);
    EXPECT_EQ(sink.Text(3, 2), "\b");

    // The same request is used again, so its range still ends at index 2. With the logic block
    // off, A2 becomes the first block with columns: decimal in column 1 and millivolts in column
    // 2.
    request.blocks[2].on = false;
    request.blocks[1].formats = {true, false, false, true};
    // Inverse turns a sample v into 255 - v, and the millivolt column starts from the turned
    // value: sample 6 becomes 249, and (128 - 249) x 40 is -4840. The text ends in a bare decimal
    // point.
    request.blocks[1].inverse = true;
    RecordingSink second;
    ASSERT_TRUE(files::WriteDataOutputSheet(request, second, [] { return true; }).complete);
    EXPECT_EQ(second.Number(3, 1), 255 - 6);
    EXPECT_EQ(second.Text(2, 2), "Unit(mv)");
    EXPECT_EQ(second.Text(3, 2), "-4840."); // (128 - 249) x 40 mV
}

TEST(DataOutputSheet, RangeLimitsAndSamplesOutsideTheRow) {
    // 65543 is 10 + 65533, so at most 65534 samples are taken. Placed from row 3 on, that many end
    // at row 65536.
    EXPECT_EQ(files::LimitSheetRange(10, 100000, 1 << 20), 65543);
    // A record of 4096 samples ends at index 4095, and a range that already fits, as in the next
    // check, stays as it is.
    EXPECT_EQ(files::LimitSheetRange(0, 100000, 4096), 4095);
    EXPECT_EQ(files::LimitSheetRange(0, 100, 4096), 100);
    const auto a1 = Ramp(50), a2 = Ramp(50), logic = Ramp(50);
    RecordingSink sink;
    // Index 44 of A1 reads sample 44 + 5 + 1, the first past the row's 50.
    const files::SheetResult result =
        files::WriteDataOutputSheet(DefaultRequest(a1, a2, logic), sink, [] { return true; });
    // The row holds samples 0 to 49. Index 43 reads sample 43 + 6 = 49, the last one, and is
    // written to row 46; index 44 would read sample 50, so the transfer ends there and names the
    // block and index. Cells written before that stay in the sink.
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.outside);
    EXPECT_EQ(result.header, "A1");
    EXPECT_EQ(result.index, 44);
    EXPECT_EQ(sink.cells.count({3 + 43, 1}), 1u);
    EXPECT_EQ(sink.cells.count({3 + 44, 1}), 0u);
}

// The callback is asked once for a data row, and its false answer on the fifth call ends the
// transfer. Row 7, the fifth data row, is still written and row 8 is not. Column 2 being empty
// even at row 3 shows that a block is written down to its end before the next one begins.
TEST(DataOutputSheet, AbortEndsAfterTheRowThatFollows) {
    const auto a1 = Ramp(4096), a2 = Ramp(4096), logic = Ramp(4096);
    RecordingSink sink;
    int rows = 0;
    files::WriteDataOutputSheet(DefaultRequest(a1, a2, logic), sink, [&] { return ++rows < 5; });
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(sink.cells.count({7, 1}), 1u);
    EXPECT_EQ(sink.cells.count({8, 1}), 0u);
    EXPECT_EQ(sink.cells.count({3, 2}), 0u); // no later block
}

// Returns one entry of the zip archive, which unzip -p sends to its standard output. The result is
// empty when the command cannot be started or finds nothing, so a check that some text is absent
// means little unless another check has found text in the same entry.
std::string Unzip(const std::string& file, const std::string& entry) {
    const std::string cmd = "unzip -p '" + file + "' " + entry;
    std::string out;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            // The buffer has no terminating zero, so the count that fread returned sets how much
            // is appended.
            out.append(buf, n);
        }
        ::pclose(f);
    }
    return out;
}

TEST(XlsxSink, WorkbookReadsBackCellForCell) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Book1.xlsx").toStdString();
    {
        // The inner block limits the sink's life, so the file is read back only after the sink has
        // been closed and destroyed.
        files::XlsxSink sink(path);
        ASSERT_TRUE(sink.Ok());
        ASSERT_TRUE(sink.Write({1, 0, std::string("100MHz")}));
        // A cell's row counts from 1 and its column from 0, so {3, 1} is B3 in the workbook.
        ASSERT_TRUE(sink.Write({3, 1, 42.0}));
        ASSERT_TRUE(sink.Write({3, 2, std::string("FF")}));
        ASSERT_TRUE(sink.Close());
    }
    // After a successful Close the ".part" file beside the workbook must be gone.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    const std::string sheet = Unzip(path, "xl/worksheets/sheet1.xml");
    const std::string strings = Unzip(path, "xl/sharedStrings.xml");
    EXPECT_NE(sheet.find(R"(<c r="B3"><v>42</v></c>)"), std::string::npos) << sheet;
    // With t="s" the value is not the text but its place in the shared strings: "100MHz" was
    // written first and is 0, "FF" is 1. The order check on the strings entry below confirms the
    // same numbering.
    EXPECT_NE(sheet.find(R"(<c r="A1" t="s"><v>0</v></c>)"), std::string::npos);
    EXPECT_NE(sheet.find(R"(<c r="C3" t="s"><v>1</v></c>)"), std::string::npos);
    EXPECT_NE(strings.find("<t>100MHz</t>"), std::string::npos);
    EXPECT_LT(strings.find("<t>100MHz</t>"), strings.find("<t>FF</t>"));
}

TEST(XlsxSink, UnwritableFolderLeavesNoFile) {
    // The /proc file system lets no user create folders or files in it, not even root, so the
    // failure does not depend on who runs the tests. Write's answer is ignored here; it is Close
    // that must report the failure.
    files::XlsxSink sink("/proc/no-such-folder/Book1.xlsx");
    sink.Write({1, 0, 1.0});
    EXPECT_FALSE(sink.Close());
    EXPECT_FALSE(std::filesystem::exists("/proc/no-such-folder/Book1.xlsx.part"));
}

// Gives the transfer window a four-channel model with a 4096-sample record and sends its workbook
// to a temporary folder. Message boxes and requests to open a document are recorded by the
// scripted services instead of reaching the user.
class ExcelWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        auto& p = state::Program();
        p.model.ModelCode = 40;
        p.model.AnalogCount = 4;
        p.acquisition.RecLen = 4096;
        state::CreateDataBuffers(p.data, state::DataBufGeometryFor(40, 1), 40);
        p.files.StartDir = dir.path().toStdString();
    }
    // TearDown runs before the fixture's members are destroyed, so the windows go while the
    // scripted services and the folder still exist.
    void TearDown() override { mainwindow::DestroyWindows(); }
    QTemporaryDir dir;
    tk::testing::ScriptedServices services;
    // Declared after the services it is built from: members are destroyed in reverse order, so the
    // scope ends before they do.
    tk::testing::ScopedServices scoped{services};
};

// Four channels give two pages and eight give four, after which the button returns to A1-2. The
// channel count is read at the click, so changing it while the window is open takes effect on the
// next one.
TEST_F(ExcelWindowTest, PagesCycleByTheChannelCount) {
    files::OpenExcelWindow();
    files::frmExcel& w = files::ExcelWindow();
    EXPECT_EQ(w.Command1.Caption(), "A1-2");
    w.Command1_Click();
    EXPECT_EQ(w.Command1.Caption(), "A3-4");
    EXPECT_EQ(w.ChkCh[0].Caption(), "A3");
    w.Command1_Click();
    EXPECT_EQ(w.Command1.Caption(), "A1-2");
    state::Program().model.AnalogCount = 8;
    for (const char* page : {"A3-4", "A5-6", "A7-8", "A1-2"}) {
        w.Command1_Click();
        EXPECT_EQ(w.Command1.Caption(), page);
    }
    // Opening the window again reads the page from ExcelBank, even though it was not closed
    // before. On page 1 the logic box stands for D15-D8.
    state::Program().files.ExcelBank = 1;
    files::OpenExcelWindow();
    EXPECT_EQ(w.ChkCh[2].Caption(), "D15-D8");
}

// Reopened on page 2 or 3 the window offers A3 and A4 with D15-D8, and its blocks hold exactly
// those; the page button goes on from the page kept. The window is modal: while it is open, and
// so while a transfer runs, the main window takes no input.
TEST_F(ExcelWindowTest, ReopenedOnALaterPageOffersAndTransfersA3AndA4) {
    auto& p = state::Program();
    p.model.AnalogCount = 8;
    const int slot = p.data.DataSlot[0];
    // A row is filled with one value of its own, so any sample in the sheet tells which row it
    // came from: row 7 gives 0x37 = 55, and row 9 would give 57.
    for (int row = 0; row <= 12; ++row) {
        std::uint8_t* r = state::RowAddress(p.data, row, slot);
        ASSERT_NE(r, nullptr);
        std::fill_n(r, 64, static_cast<std::uint8_t>(0x30 + row)); // row 7 (A3) holds 55
    }
    for (const int page : {2, 3}) {
        SCOPED_TRACE(page);
        p.files.ExcelBank = page;
        files::OpenExcelWindow();
        files::frmExcel& w = files::ExcelWindow();
        EXPECT_EQ(w.Command1.Caption(), "A3-4");
        EXPECT_EQ(w.ChkCh[0].Caption(), "A3");
        EXPECT_EQ(w.ChkCh[1].Caption(), "A4");
        EXPECT_EQ(w.ChkCh[2].Caption(), "D15-D8");
        EXPECT_EQ(QApplication::activeModalWidget(), w.Outer());
        bool modalWhileRunning = true;
        // The callback refers to a variable of this loop pass, so it must be taken off again
        // before the pass ends. One moment without modality is enough to leave the flag false.
        services.onDoEvents = [&](int) {
            modalWhileRunning = modalWhileRunning && QApplication::activeModalWidget() == w.Outer();
        };
        w.TxtAdds[1].SetText("3");
        w.cmdOk_Click();
        services.onDoEvents = nullptr;
        EXPECT_TRUE(modalWhileRunning);
        ASSERT_FALSE(services.documents.empty());
        // Each pass adds a document to the same list, so the last one belongs to this page.
        const std::string sheet = Unzip(services.documents.back(), "xl/worksheets/sheet1.xml");
        EXPECT_NE(sheet.find(R"(<c r="B3"><v>55</v></c>)"), std::string::npos) << sheet; // A3
        // This check has weight only because the one before it has found a cell in the same sheet
        // text.
        EXPECT_EQ(sheet.find(R"(<v>57</v>)"), std::string::npos);  // never A5
        w.Command1_Click();
        // The captions fall back to A3-4, but the kept page does not: from page 2 the button goes
        // on to page 3, A7-8, and from page 3 it wraps to A1-2.
        EXPECT_EQ(w.Command1.Caption(), page == 2 ? "A7-8" : "A1-2");
        w.Hide();
    }
}

// The end of the range is cut to the record's last index, 4095, and the cut value is shown in the
// box. Index 4095 stands in row 3 + 4095 = 4098, with column A holding the index itself.
TEST_F(ExcelWindowTest, OkWritesTheWorkbookCutsTheRangeAndOpensIt) {
    files::OpenExcelWindow();
    files::frmExcel& w = files::ExcelWindow();
    w.TxtAdds[1].SetText("100000");
    w.cmdOk_Click();
    EXPECT_EQ(w.TxtAdds[1].Text(), "4095");
    const std::string book = dir.filePath("Book1.xlsx").toStdString();
    ASSERT_EQ(services.documents.size(), 1u);
    EXPECT_EQ(services.documents[0], book);
    EXPECT_NE(Unzip(book, "xl/worksheets/sheet1.xml").find(R"(<c r="A4098"><v>4095</v></c>)"),
              std::string::npos);
    // The user is told where the workbook went.
    ASSERT_EQ(services.msgBoxes.size(), 1u);
    EXPECT_EQ(services.msgBoxes[0].prompt, "The data were written to " + book + ".");
    // "1x" is not a number: a second message appears, and the document count stays at the one from
    // the first transfer.
    w.TxtAdds[0].SetText("1x");
    w.cmdOk_Click();
    EXPECT_EQ(services.msgBoxes.size(), 2u);
    EXPECT_EQ(services.documents.size(), 1u); // nothing sent
}

TEST_F(ExcelWindowTest, AWorkbookNoProgramOpensIsReportedWithItsPlace) {
    // Makes the request to open a document fail. The workbook is complete by then, so it must stay
    // on the disk and the message must say where it is.
    services.documentResult = false;
    files::OpenExcelWindow();
    files::ExcelWindow().cmdOk_Click();
    const std::string book = dir.filePath("Book1.xlsx").toStdString();
    EXPECT_TRUE(std::filesystem::exists(book));
    ASSERT_EQ(services.msgBoxes.size(), 1u);
    EXPECT_EQ(services.msgBoxes[0].prompt,
              "The data were written to " + book + ", but no program could be started to open it.");
}

// When the workbook cannot be written there is a single message, and no attempt is made to open a
// document.
TEST_F(ExcelWindowTest, ReadOnlyFolderEndsWithAMessage) {
    state::Program().files.StartDir = "/proc";
    files::OpenExcelWindow();
    files::ExcelWindow().cmdOk_Click();
    ASSERT_EQ(services.msgBoxes.size(), 1u);
    EXPECT_NE(services.msgBoxes[0].prompt.find("could not be written"), std::string::npos);
    EXPECT_TRUE(services.documents.empty());
}

// Read in binary mode, since a PDF mixes text with compressed bytes. A file that cannot be opened
// gives an empty string, which the callers check before searching it.
std::string ReadAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A picture wider than it is tall turns the page to landscape, while a square one leaves it
// upright. The printer gets only the A4 size here, so the orientation comes from
// PrintPictureToFitPage.
TEST(Printing, PictureFitsThePageInItsOrientation) {
    QTemporaryDir dir;
    for (const auto& [w, h, landscape] :
         {std::tuple{800, 300, true}, std::tuple{300, 300, false}}) {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The picture's width is part of the name, so the two passes write page800.pdf and
        // page300.pdf and neither reads the other's output.
        const QString file = dir.filePath(QString("page%1.pdf").arg(w));
        printer.setOutputFileName(file);
        files::PrintPictureToFitPage(printer, picture, "Title");
        const std::string pdf = ReadAll(file);
        ASSERT_FALSE(pdf.empty());
        EXPECT_NE(pdf.find("/Image"), std::string::npos);
        // MediaBox gives the page's lower left corner and then its width and height, so the first
        // captured number exceeds the second just when the page is landscape.
        const std::regex box(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(pdf, m, box));
        EXPECT_EQ(std::stod(m[1]) > std::stod(m[2]), landscape) << w << "x" << h;
    }
}

class PrintWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { state::ResetProgram(); }
    void TearDown() override {
        // Wins holds a plain pointer to the view, so it is cleared before the view is deleted. The
        // view was built on the main window and therefore goes before the windows are destroyed.
        state::Program().views.Wins = {};
        view.reset();
        mainwindow::DestroyWindows();
    }
    std::unique_ptr<views::form1> view;
};

TEST_F(PrintWindowTest, CapturesAViewAndPreviewsIt) {
    view = std::make_unique<views::form1>(mainwindow::MainWindow());
    state::Program().views.Wins[0] = view.get();
    view->Show();
    view->Picture1.Cls();
    view->Picture1.Line(0, 0, 2000, 2000, 0x0000FF);
    // With nothing captured there is no picture and no preview is loaded either, so the preview
    // found after the next call comes from that call.
    files::PrintMenuItem(1); // the FFT window is closed: nothing
    EXPECT_TRUE(files::PrintWindow().Picture1.isNull());
    EXPECT_EQ(files::PrintPreviewIfLoaded(), nullptr);
    files::PrintMenuItem(2);
    const QImage& picture = files::PrintWindow().Picture1;
    ASSERT_FALSE(picture.isNull());
    // The capture has the size of the view's whole window, not just of the picture box drawn on
    // above.
    EXPECT_EQ(picture.size(), view->Outer()->size());
    files::frmPrintPreview& preview = files::PrintPreviewWindow();
    EXPECT_EQ(preview.Text1.Text(), mainwindow::MainWindow().Caption());
    // The page outline at 10 mm and the picture from 20 mm inside the page, in twips.
    EXPECT_EQ(preview.picPreview.Point(150, 1000), 0u);
    EXPECT_NE(preview.picPreview.Point(600, 600), preview.picPreview.Point(4000, 3000));
}

// Where a picture of `width` x `height` pixels lands on the preview's page: the bounds of its
// green pixels, in the page area's pixels.
QRect DrawnOnPage(int width, int height) {
    // This is a reference, so the assignment below replaces the picture that the preview draws. A
    // caller that measures several shapes unloads the preview in between, so that the next call
    // starts with a new one.
    QImage& picture = files::PrintWindow().Picture1;
    picture = QImage(width, height, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    files::frmPrintPreview& preview = files::PrintPreviewWindow();
    preview.Show();
    const QImage page = preview.picPreview.Image();
    const QRgb green = qRgb(0, 200, 0);
    // Starts as a null rectangle, which the union ignores, so the first green pixel sets the
    // bounds. If no pixel matches, the result stays null with width 0.
    QRect drawn;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Only the exact colour counts. Edge pixels blended by the scaling are left out, so
            // the bounds can be a little smaller than the picture, and the callers allow a pixel
            // or two.
            if (page.pixel(x, y) == green) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    return drawn;
}

// The page area is an A4 sheet turned to landscape at 15 twips a millimetre, 4455 x 3150 twips,
// whatever the screen.
TEST_F(PrintWindowTest, PreviewPageIsTheLandscapeSheetInTwips) {
    files::PrintWindow().Picture1 = QImage(640, 400, QImage::Format_RGB32);
    files::frmPrintPreview& preview = files::PrintPreviewWindow();
    preview.Show();
    // An A4 sheet is 297 x 210 mm, and times 15 that is 4455 x 3150 twips.
    EXPECT_EQ(preview.picPreview.Widget()->size(),
              QSize(tk::TwipsToPixels(4455), tk::TwipsToPixels(3150)));
    EXPECT_EQ(preview.picPreview.Widget()->pos(),
              QPoint(tk::TwipsToPixels(250), tk::TwipsToPixels(250)));
}

// The picture fills the page's width inside the margins (300 twips from each side), its height
// scaled by the same factor; a tall picture runs past the page's lower edge and is cut there.
TEST_F(PrintWindowTest, PreviewScalesThePictureToThePageWidthAndCutsATallOne) {
    // The width left is 4455 - 600 = 3855 twips, and below the top margin 2850 twips remain to the
    // page's edge. A 640 x 400 picture becomes about 2409 high and fits; 1280 x 1024 becomes 3084
    // and 400 x 800 becomes 7710, so both are cut.
    struct Shape {
        int width;
        int height;
        bool cut;
    };
    const double pixelsPerTwip = 1.0 / tk::kTwipsPerPixel;
    const double inset = 300 * pixelsPerTwip;
    const double room = (4455 - 600) * pixelsPerTwip;
    for (const Shape s : {Shape{640, 400, false}, Shape{1000, 50, false}, Shape{1280, 1024, true},
                          Shape{400, 800, true}}) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        const QRect drawn = DrawnOnPage(s.width, s.height);
        EXPECT_NEAR(drawn.left(), inset, 1.0);
        EXPECT_NEAR(drawn.top(), inset, 1.0);
        EXPECT_NEAR(drawn.width(), room, 2.0) << "the page's width inside the margins";
        const double scaledHeight = room * s.height / s.width;
        if (s.cut) {
            // QRect::bottom() is the last row inside the rectangle, not the one after it, hence
            // the height less one.
            const int pageBottom = files::PrintPreviewWindow().picPreview.Image().height() - 1;
            EXPECT_EQ(drawn.bottom(), pageBottom) << "cut at the page's lower edge";
        } else {
            EXPECT_NEAR(drawn.height(), scaledHeight, 2.0) << "its aspect kept";
        }
        // Unloaded so that the next shape is drawn by a newly loaded preview rather than measured
        // on this one.
        files::PrintPreviewWindow().Unload();
    }
}

// However long the main window's caption, the title box shows the whole title at its font's
// height, and the window stays inside the screen.
TEST_F(PrintWindowTest, PreviewTitleCanBeReadWhole) {
    // The preview takes its title from the main window's caption, so the long caption is set
    // before the preview is first asked for.
    mainwindow::MainWindow().SetCaption("DSOQ704A_G512 , 512 trigger levels ,  2mega memory");
    files::PrintWindow().Picture1 = QImage(640, 400, QImage::Format_RGB32);
    files::frmPrintPreview& preview = files::PrintPreviewWindow();
    preview.Show();
    // Lets pending layout and resize events run, so that the geometry read below is the final one.
    QApplication::processEvents();
    const QWidget* title = preview.Text1.Widget();
    const QFontMetrics fm = title->fontMetrics();
    // Widget() gives a plain QWidget, so the text is read through its Qt property. The box must be
    // at least 8 pixels wider than the text.
    EXPECT_GE(title->width(), fm.horizontalAdvance(title->property("text").toString()) + 8);
    EXPECT_GE(title->height(), fm.height());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(preview.Outer()->width(), area.width());
    EXPECT_LE(preview.Outer()->height(), area.height());
    for (const tk::Control* c : std::initializer_list<const tk::Control*>{
             &preview.picPreview, &preview.Text1, &preview.Command1, &preview.cmdExit}) {
        // geometry() is in the parent's coordinates and rect() starts at 0, 0, so this comparison
        // holds for controls that sit directly in the outer widget.
        EXPECT_TRUE(preview.Outer()->rect().contains(c->Widget()->geometry()))
            << "inside the window";
    }
    EXPECT_FALSE(preview.Command1.Widget()->geometry().intersects(title->geometry()));
    EXPECT_FALSE(preview.picPreview.Widget()->geometry().intersects(title->geometry()));
}

std::string ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts the page objects in the PDF's text. The page tree's own node is "/Type /Pages", and the
// lookahead keeps it out: a file with that node and one "/Type /Page" gives 1.
int PdfPageCount(const std::string& pdf) {
    const std::regex page(R"(/Type\s*/Page(?!s))");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Printing without a printer set up: the picture goes to a PDF file whose name is asked for
// (".pdf" added when missing); a file that cannot be written is reported and leaves the next
// print working; Cancel prints nothing; a file chosen in the printer set-up is used as it is.
TEST_F(PrintWindowTest, WithoutAPrinterThePagePrintsToAPdfFile) {
    // With a printer installed the print would not ask for a file, and nothing below would apply.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        GTEST_SKIP() << "this machine has a printer set up";
    }
    QTemporaryDir dir;
    tk::testing::ScriptedServices services;
    tk::testing::ScopedServices scoped{services};
    tk::ResetPrinter();
    QImage& picture = files::PrintWindow().Picture1;
    picture = QImage(800, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);

    // The answers are queued before the click, and a save dialog uses up one of them.
    services.fileAnswers.push_back(std::string("/proc/no-such-folder/page.pdf"));
    files::PrintWindow().cmdPrint_Click();
    ASSERT_EQ(services.saveDialogs.size(), 1u);
    EXPECT_EQ(services.saveDialogs[0].filter, "PDF File (*.pdf)|*.pdf");
    ASSERT_EQ(services.msgBoxes.size(), 1u);
    EXPECT_EQ(services.msgBoxes[0].prompt,
              "The picture could not be printed to /proc/no-such-folder/page.pdf.");

    const std::string first = dir.filePath("first").toStdString();
    // The answer has no extension, and the page is then looked for in "first.pdf". The message
    // count staying at 1 means that only the earlier failure was reported.
    services.fileAnswers.push_back(first);
    files::PrintWindow().cmdPrint_Click();
    EXPECT_EQ(services.msgBoxes.size(), 1u) << services.msgBoxes.back().prompt;
    const std::string pdf = ReadAllText(first + ".pdf");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const std::regex box(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf, m, box));
    // The paper's longer side is compared with the page's width and the shorter with its height,
    // so the check needs no fixed paper size and holds however the printer's own layout is turned.
    const QSizeF paper = tk::Printer().pageLayout().pageSize().size(QPageSize::Point);
    EXPECT_NEAR(std::stod(m[1]), std::max(paper.width(), paper.height()), 1.0) << "landscape";
    EXPECT_NEAR(std::stod(m[2]), std::min(paper.width(), paper.height()), 1.0);

    // Each print without a printer asks again; Cancel prints nothing and says nothing.
    services.fileAnswers.push_back(std::nullopt);
    files::PrintWindow().cmdPrint_Click();
    EXPECT_EQ(services.saveDialogs.size(), 3u);
    EXPECT_EQ(services.msgBoxes.size(), 1u);

    // A file chosen in "Print Setup..." takes the page without a question.
    const std::string chosen = dir.filePath("chosen.pdf").toStdString();
    // With a file name already set no dialog opens, so the dialog count stays at 3.
    tk::Printer().setOutputFileName(QString::fromStdString(chosen));
    EXPECT_EQ(tk::Printer().outputFileName().toStdString(), chosen) << "the printer is not stuck";
    files::PrintWindow().cmdPrint_Click();
    EXPECT_EQ(services.saveDialogs.size(), 3u);
    EXPECT_EQ(PdfPageCount(ReadAllText(chosen)), 1);
    tk::ResetPrinter();
    // The printer is shared and outlives the test. If the name stayed, a later print would go to a
    // file in this deleted folder without asking.
    tk::Printer().setOutputFileName({});
}

// What "Print Setup..." chose outlives a print that could not start: the printer Qt leaves stuck
// is replaced by one with the same file, copies and colour mode (a PDF file holds no duplex, which
// only a real printer shows).
TEST_F(PrintWindowTest, PrintSetupChoicesOutliveAFailedPrint) {
    tk::testing::ScriptedServices services;
    tk::testing::ScopedServices scoped{services};
    tk::ResetPrinter();
    QImage& picture = files::PrintWindow().Picture1;
    picture = QImage(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString unwritable = "/proc/no-such-folder/setup.pdf";
    // The name is set beforehand, so the failing print asks nothing and needs no queued answer.
    // Two copies and greyscale differ from the values put back at the end, so a replacement
    // printer with plain defaults would fail the checks.
    tk::Printer().setOutputFileName(unwritable);
    tk::Printer().setCopyCount(2);
    tk::Printer().setColorMode(QPrinter::GrayScale);

    files::PrintWindow().cmdPrint_Click();
    ASSERT_EQ(services.msgBoxes.size(), 1u);
    EXPECT_EQ(tk::Printer().outputFileName(), unwritable);
    EXPECT_EQ(tk::Printer().copyCount(), 2);
    EXPECT_EQ(tk::Printer().colorMode(), QPrinter::GrayScale);

    // Puts the shared printer back for whatever prints after this test.
    tk::Printer().setOutputFileName({});
    tk::Printer().setCopyCount(1);
    tk::Printer().setColorMode(QPrinter::Color);
}

// "Print Screen" chosen from the open menus captures the screen once they have closed: the
// place where the File menu stood shows the main window, not the menu.
TEST_F(PrintWindowTest, ScreenshotPrintScreenLeavesTheMenusOut) {
    DSO_SKIP_WITHOUT_DISPLAY();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    main.Move(0, 0, 12000, 9000);
    main.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.Outer()));
    QMenu* file = main.menufile.Action()->menu<QMenu*>();
    ASSERT_NE(file, nullptr);
    // popup() returns at once, whereas exec() would wait here until the menu closed.
    file->popup(main.Outer()->mapToGlobal(QPoint(20, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::qWait(100);
    // The menu's place and look are taken while it is open, because the print command closes it.
    // For a popup the geometry is in screen coordinates, which serve below as pixel positions in
    // the capture.
    const QRect menuArea = file->geometry();
    // Both images are brought to the same format, so that equal colours compare as equal pixel
    // values.
    const QImage menu = file->grab().toImage().convertToFormat(QImage::Format_RGB32);
    files::PrintMenuItem(0);
    EXPECT_FALSE(file->isVisible());
    const QImage screen = files::PrintWindow().Picture1.convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull());
    const QImage underMenu = screen.copy(menuArea);
    int same = 0;
    for (int y = 0; y < menu.height(); ++y) {
        for (int x = 0; x < menu.width(); ++x) {
            same += menu.pixel(x, y) == underMenu.pixel(x, y) ? 1 : 0;
        }
    }
    // Some pixels may agree by chance, such as a background of the same colour, so the limit is
    // half the menu's area: for a menu of 200 x 300 pixels fewer than 30000 may match.
    EXPECT_LT(same, menu.width() * menu.height() / 2) << "the capture still shows the menu";
    screen.save(ScreenshotDir() + "/print_screen_capture.png");
    SaveScreenshot(files::PrintPreviewWindow().Outer(), "print_preview_of_screen");
}

// Produces pictures for viewing and compares nothing in its own body.
TEST_F(PrintWindowTest, Screenshot) {
    DSO_SKIP_WITHOUT_DISPLAY();
    files::PrintWindow().Picture1 = QImage(640, 400, QImage::Format_RGB32);
    files::PrintWindow().Picture1.fill(Qt::darkCyan);
    files::PrintPreviewWindow().Show();
    SaveScreenshot(files::PrintPreviewWindow().Outer(), "print_preview");
    // The transfer window needs a channel count for its pages, and this fixture sets none, so it
    // is set after the reset and before the window opens.
    state::ResetProgram();
    state::Program().model.AnalogCount = 4;
    files::OpenExcelWindow();
    SaveScreenshot(files::ExcelWindow().Outer(), "excel_transfer");
}

} // namespace
