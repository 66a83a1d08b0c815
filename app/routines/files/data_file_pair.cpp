/*
 * Saves and loads a capture as two files, the samples in one and the settings in a companion named
 * after it. Saving writes the settings first and leaves the samples out if that fails. Loading
 * applies the settings first too, because the record length, channel count and current slot decide
 * which rows are read and where they go. The menu commands and LoadDataPair tell the user what
 * went wrong, while SaveDataPair and SaveDataFile report failure through their result.
 */
#include "app/routines/files/data_file_pair.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "app/files/atomic_file.h"
#include "app/files/data_pair_check.h"
#include "app/files/file_dialogs.h"
#include "app/mainwindow/dso_q7.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/files/settings_loader.h"
#include "app/routines/files/settings_writer.h"
#include "render/api/measure.h"
#include "toolkit/services.h"

namespace files {

namespace {

namespace fs = std::filesystem;

// Characters dropped from the end of the data name, the length of an extension without its point.
constexpr std::size_t kCompanionCut = 3;
constexpr const char* kCompanionEnd = "cfg";

constexpr const char* kSaveTitle = "Save Data As";
constexpr const char* kSaveFilter = "Dso File (*.Dso)|*.Dso";
constexpr const char* kOpenTitle = "Open";
constexpr const char* kOpenFilter = "Dso Files (*.Dso)|*.Dso";

// Must not be a valid row number; 0 is the row of D0-D7.
constexpr int kNotLoaded = -1;
// Row of each load item on models with 2, 4 and 8 analog channels.
struct LoadItemRows {
    int two, four, eight;
};
// The index is the item number of the mnuLoaddata menu. The math rows come after the last analog
// row, so M1 is row 9 with up to four channels, but row 13 with eight, where rows 9 to 12 hold A5
// to A8.
constexpr std::array<LoadItemRows, kLoadItems> kLoadItemRows{{
    {5, 5, 5},                    // A1
    {6, 6, 6},                    // A2
    {0, 0, 0},                    // D0-D7
    {kNotLoaded, 7, 7},           // A3
    {kNotLoaded, 8, 8},           // A4
    {kNotLoaded, 1, 1},           // D8-D15
    {kNotLoaded, kNotLoaded, 9},  // A5
    {kNotLoaded, kNotLoaded, 10}, // A6
    {kNotLoaded, kNotLoaded, 2},  // D16-D23
    {kNotLoaded, kNotLoaded, 11}, // A7
    {kNotLoaded, kNotLoaded, 12}, // A8
    {kNotLoaded, kNotLoaded, 3},  // D24-D31
    {9, 9, 13},                   // M1
    {10, 10, 14},                 // M2
    {11, 11, 15},                 // M3
    {12, 12, 16},                 // M4
}};
constexpr int kFourChannels = 4;
constexpr int kEightChannels = 8;

void Refuse(const std::string& text) {
    tk::MsgBox(text, tk::MsgBoxStyle::OkOnly);
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

} // namespace

// Cuts by length without looking for a point: "wave.dso" gives "wave.cfg", but "data" gives
// "dcfg", and a name of three characters or fewer gives just "cfg". A name that already ends in
// "cfg" comes back unchanged, so callers compare the two names before using both files.
std::string CompanionName(const std::string& dataName) {
    const std::size_t keep = dataName.size() > kCompanionCut ? dataName.size() - kCompanionCut : 0;
    return dataName.substr(0, keep) + kCompanionEnd;
}

std::optional<int> LoadItemRow(int item, int analogCount) {
    if (item < 0 || item >= kLoadItems) {
        return std::nullopt;
    }
    const LoadItemRows& rows = kLoadItemRows[static_cast<std::size_t>(item)];
    // Counts between the listed models use the next lower column: item 12 gives row 9 for 4 to 7
    // channels and row 13 from 8 on. Item 3 has no row below 4 channels.
    const int row = analogCount >= kEightChannels  ? rows.eight
                    : analogCount >= kFourChannels ? rows.four
                                                   : rows.two;
    return row == kNotLoaded ? std::nullopt : std::optional<int>(row);
}

std::vector<int> RowsToLoad(int analogCount, const std::array<bool, kLoadItems>& checked) {
    // Items in index order give the load order: A1, A2, D0-D7, then A3, A4, D8-D15, then the
    // second board's items, then the math rows.
    std::vector<int> rows;
    for (int item = 0; item < kLoadItems; ++item) {
        const std::optional<int> row = LoadItemRow(item, analogCount);
        // A checked item that the model lacks is skipped silently. With two channels and A1, D0-D7
        // and A3 checked, the result is rows 5 and 0.
        if (row && checked[static_cast<std::size_t>(item)]) {
            rows.push_back(*row);
        }
    }
    return rows;
}

// Writes recLen samples of each row of one slot through the library, whose result 0 means success.
// The rows are handed over in place when the slot has enough of them, otherwise through a padded
// copy.
bool SaveDataFile(const std::string& name, int slot) {
    state::ProgramState& p = state::Program();
    const state::DataBufGeometry& g = p.data.geometry;
    const std::int32_t recLen = p.acquisition.RecLen;
    const std::uint8_t* row0 = state::RowForReading(p.data, state::kRowLogic0, slot);
    // The record must fit in a row, otherwise reading recLen samples would run on into the next
    // row.
    if (row0 == nullptr || recLen <= 0 || static_cast<std::size_t>(recLen) > g.SamplesPerRow()) {
        return false;
    }
    const auto rowLen = static_cast<std::int32_t>(g.SamplesPerRow());
    const int fileRows = DataFileRows(p.model.ModelCode);
    if (static_cast<std::size_t>(fileRows) <= g.RowsPerSlot()) {
        // The library reads only this slot's rows.
        const auto slotBytes = static_cast<std::int64_t>(g.RowsPerSlot() * g.SamplesPerRow());
        // Rows lie a full buffer row apart here, so the row distance passed is rowLen, although
        // only recLen samples of each are wanted.
        return outr5::vc_savedata(p.model.ModelCode, row0, recLen, name.c_str(), rowLen,
                                  slotBytes) == 0;
    }
    // The file has more rows than the slot (model 48): the slot's rows are gathered, and the
    // rows it lacks are written as zeros, so no other slot's samples go into the file.
    const std::size_t bytes = static_cast<std::size_t>(fileRows) * static_cast<std::size_t>(recLen);
    // The trailing parentheses zero the buffer, which the padding rows depend on. A failed
    // allocation gives null and ends in a false result, not an exception.
    std::unique_ptr<std::uint8_t[]> staged(new (std::nothrow) std::uint8_t[bytes]());
    if (!staged) {
        return false;
    }
    for (int r = 0; r < static_cast<int>(g.RowsPerSlot()); ++r) {
        const std::uint8_t* row = state::RowForReading(p.data, r, slot);
        // Rows are packed recLen apart, without the unused tail of the buffer row. With 4 rows in
        // the slot, 6 in the file and 1000 samples, the copies fill 4000 bytes and the last 2000
        // stay zero.
        std::copy_n(row, recLen, staged.get() + static_cast<std::size_t>(r) * recLen);
    }
    // The row distance is recLen this time, to match the packed copy.
    return outr5::vc_savedata(p.model.ModelCode, staged.get(), recLen, name.c_str(), recLen,
                              static_cast<std::int64_t>(bytes)) == 0;
}

bool SaveDataPair(const std::string& dataName, int slot) {
    state::FileNames& names = state::Program().files;
    names.DataFileName = dataName;
    names.CfgFileName = CompanionName(dataName);
    // Equal names would make the samples overwrite the settings just written, so this is tested
    // first and nothing is written in that case.
    if (names.CfgFileName == names.DataFileName || !SaveSettingFile(names.CfgFileName)) {
        return false;
    }
    return SaveDataFile(names.DataFileName, slot);
}

RowsLoaded LoadDataFile(const std::string& name) {
    state::ProgramState& p = state::Program();
    // Starts all false, so an item number without a menu entry counts as unchecked.
    std::array<bool, kLoadItems> checked{};
    mainwindow::MainWindow().mnuLoaddata.ForEach(
        [&](int i, tk::MenuItem& item) { checked[static_cast<std::size_t>(i)] = item.Checked(); });
    // The slot of the current view as it stands after the companion was applied.
    const int view = std::clamp(p.views.WinIdx, 0, static_cast<int>(p.data.DataSlot.size()) - 1);
    const std::vector<int> rows = RowsToLoad(p.model.AnalogCount, checked);
    const RowsLoaded done = LoadRows(p.data, p.data.DataSlot[static_cast<std::size_t>(view)], rows,
                                     p.acquisition.RecLen, name);
    // Redraws even after a partial or refused load, since the companion's settings may have
    // changed what the views show.
    views::RefreshAllViews();
    return done;
}

bool LoadDataPair(const std::string& dataName) {
    std::error_code ec;
    // The error code form reports an unreadable path as false instead of throwing.
    if (!fs::is_regular_file(dataName, ec)) {
        Refuse("The data file " + Quoted(dataName) + " does not exist or cannot be read.");
        return false;
    }
    // The companion's settings first; the reader tells its own faults, and the rows are loaded
    // all the same, as they are without a companion.
    const std::string cfgName = CompanionName(dataName);
    // A data name that is its own companion must not be read as settings. A missing companion is
    // no error; the current settings then apply.
    if (cfgName != dataName && fs::exists(cfgName, ec)) {
        LoadSettingFile(cfgName);
    }
    const RowsLoaded done = LoadDataFile(dataName);
    // Comes before the row count check, so that a record length that does not fit is named as the
    // cause.
    if (!done.recordFits) {
        Refuse("The data file " + Quoted(dataName) + " was not loaded: the record length " +
               std::to_string(state::Program().acquisition.RecLen) +
               " does not fit the capture buffer.");
        return false;
    }
    // The rows that were found stay loaded and are already on screen; false only says that the set
    // is incomplete.
    if (done.loaded < done.asked) {
        Refuse("The data file " + Quoted(dataName) + " holds " + std::to_string(done.fileBytes) +
               " bytes, " + std::to_string(done.fileRows) + " whole rows of " +
               std::to_string(state::Program().acquisition.RecLen) +
               " samples: " + std::to_string(done.loaded) + " of the " +
               std::to_string(done.asked) + " rows asked for were loaded.");
        return false;
    }
    return true;
}

void mnuFileSaveAs_Click() {
    // First, so that choosing the command ends a running repeat save even when cancelled.
    mainwindow::MainWindow().menutime.ForEach(
        [](int, tk::MenuItem& item) { item.SetChecked(false); });
    const std::optional<std::string> chosen = tk::ShowSave(FileRequest(kSaveTitle, kSaveFilter));
    if (!chosen || chosen->empty()) {
        return;
    }
    state::FileNames& names = state::Program().files;
    // Both names are stored before the checks below, so they remain set when the save is refused
    // or declined.
    names.DataFileName = PortablePath(*chosen);
    names.CfgFileName = CompanionName(names.DataFileName);
    if (names.CfgFileName == names.DataFileName) {
        Refuse("The data file " + Quoted(names.DataFileName) +
               " would be its own settings file. Choose a name ending in \".dso\".");
        return;
    }
    // Asks about the companion, whose name was derived and not chosen by the user.
    if (!MayOverwrite(names.CfgFileName)) {
        return;
    }
    if (!SaveSettingFile(names.CfgFileName)) {
        Refuse(SaveFailureText("The settings file", names.CfgFileName) +
               " The data file was not saved.");
        return;
    }
    // When this fails, the settings file written just before stays on disk.
    if (!SaveDataFile(names.DataFileName)) {
        Refuse(SaveFailureText("The data file", names.DataFileName));
    }
}

void mnuFileOpen_Click() {
    const std::optional<std::string> chosen = tk::ShowOpen(FileRequest(kOpenTitle, kOpenFilter));
    if (!chosen || chosen->empty()) {
        return;
    }
    state::FileNames& names = state::Program().files;
    names.DataFileName = PortablePath(*chosen);
    names.CfgFileName = CompanionName(names.DataFileName);
    // The result can be dropped, because LoadDataPair has already told the user about a failure.
    LoadDataPair(names.DataFileName);
}

// Only flips the mark. Nothing is loaded until the next LoadDataFile reads the marks.
void mnuLoaddata_Click(int item) {
    tk::MenuItem& menu = mainwindow::MainWindow().mnuLoaddata[item];
    menu.SetChecked(!menu.Checked());
}

} // namespace files
