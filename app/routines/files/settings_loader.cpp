/*
 * Loads a settings file in two stages: the bytes are read and parsed into a separate
 * ParsedSettings, and only then is the program touched. ApplyParsedSettings walks the sections in
 * enum order; for each one CopySection moves the values into the program state and FinishSection
 * runs the routines that depend on them. FinishLoading follows only when no section was cut off by
 * a bad value. The steps share `ui.BusyFlag`, which holds control handlers off while values are
 * put in, and BusyGuard lowers it at the end.
 */
#include "app/routines/files/settings_loader.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/acquisition/trigger_levels.h"
#include "app/files/data_pair_check.h"
#include "app/files/settings_values.h"
#include "app/logic/la_groups.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/routines/files/apply_setting.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/model/record_depth.h"
#include "app/routines/files/settings_windows.h"
#include "app/routines/files/settings_writer.h"
#include "app/routines/model/time_base.h"
#include "app/routines/setup/trigger_routines.h"
#include "app/setup/form2.h"
#include "app/views/arrange_views.h"
#include "app/views/form1.h"
#include "toolkit/services.h"

namespace files {

namespace {

using std::size_t;

// FinishViews puts this into the trigger-delay cursor of every stored view, in place of whatever
// the cursor held before.
constexpr std::int32_t kTrigDelayAfterLoad = 8000;
constexpr std::uint8_t kModelNoDelayA = 28; // models without the trigger-delay mode
constexpr std::uint8_t kModelNoDelayB = 29;
constexpr std::int32_t kLogicWordSource = 4;
constexpr std::int32_t kLogicWordSourceTwoChannel = 2;

size_t At(int i) {
    return static_cast<size_t>(i);
}

// Lowers the busy flag on every way out of a load, so that no handler stays deaf.
struct BusyGuard {
    ~BusyGuard() { state::Program().ui.BusyFlag = 0; }
};

// Copies the rows of one section from the parsed records into the program's.
void CopySection(Section section, ParsedSettings& parsed, size_t rowsRead) {
    SettingsImage from = parsed.Image();
    SettingsControls& controls = parsed.controls;
    // The target pairs the program's records with the parsed controls. Record values therefore
    // reach the program here, while window values stay in `parsed.controls` until the Finish
    // routines put them into the windows.
    SettingsImage to{&state::Program(), &controls};
    const std::vector<SchemaRow>& rows = SettingsSchema();
    // Rows from `rowsRead` on were not parsed, so their cells hold no values from the file and
    // must not be copied.
    for (size_t i = 0; i < rowsRead && i < rows.size(); ++i) {
        const SchemaRow& row = rows[i];
        if (row.section != section || row.cell == nullptr || !row.stored) {
            continue;
        }
        // Both cells come from the same row with the same arguments, so they must hold the same
        // pointer type; std::get below throws std::bad_variant_access if they differ.
        const Cell source = row.cell(from, row.a, row.b, Direction::Read);
        const Cell target = row.cell(to, row.a, row.b, Direction::Read);
        std::visit(
            [&](auto s) {
                using P = decltype(s);
                if constexpr (!std::is_same_v<P, std::monostate>) {
                    *std::get<P>(target) = *s;
                }
            },
            source);
    }
}

// A stored timing-menu text as a flag: "True", or a number other than 0.
bool MenuFlagOf(const std::string& text) {
    // Text that FlagOf cannot read as a flag counts as unchecked.
    return FlagOf(text).value_or(false);
}

void FinishAcquisition(const SettingsControls& controls) {
    state::ProgramState& p = state::Program();
    // The rate list takes the stored choice with its handler held off; it is then refilled for
    // the loaded mode, with the toolbar's rate bar, and selects the loaded rate, so a rate of the
    // file's mode is never checked against the old list.
    p.ui.BusyFlag = state::kBusy;
    setup::Form2Window().Combo1[0].SetListIndex(controls.Rate0);
    model::FillRateList();
    p.ui.BusyFlag = 0;
    model::ApplySampleRate();
    // `BufLen` is the depth counted from the first depth code, as GatherSettingsControls stores
    // it, so it has to be turned back into a code for the current model. This comes before the
    // memory list is filled and the depth applied.
    p.acquisition.Depth = LoadedDepth(controls.BufLen, p.model.ModelCode);
    model::FillMemoryList();
    p.ui.BusyFlag = 0;
    model::ApplyBufDepth();
    if (p.model.ModelCode == kModelNoDelayA || p.model.ModelCode == kModelNoDelayB) {
        p.acquisition.tridelay = 0;
    }
}

void FinishViews(const SettingsControls& controls) {
    state::ProgramState& p = state::Program();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    for (int v = 0; v < kStoredViews; ++v) {
        p.cursors.Cursor[At(v)][state::kTrigDelay] = kTrigDelayAfterLoad;
        ApplyViewBoxes(v, controls);
        views::form1* view = model::ViewWindow(v);
        // The marks tested are the ones standing now; FinishMenus is what sets them from the file.
        // A view is only hidden here, never shown.
        if (view != nullptr && !main.munTiming[v].Checked()) {
            view->Hide();
        }
    }
}

void FinishMenus(const SettingsControls& controls) {
    state::ProgramState& p = state::Program();
    setup::Form2& form2 = setup::Form2Window();
    mainwindow::DsoQ7& main = mainwindow::MainWindow();
    // Raised before the texts and marks are set, so that handlers which check the flag do not take
    // these changes for user input.
    p.ui.BusyFlag = state::kBusy;
    form2.Text1.SetText(p.trigger.TrigWordText0);
    form2.Text2.SetText(p.trigger.TrigWordText1);
    main.Parameter_window[0].SetChecked(controls.menus.ParaTall);
    main.Parameter_window[1].SetChecked(controls.menus.ParaWide);
    if (controls.menus.ParaTall) {
        mainwindow::MainWindow().Parameter_window1(0);
    }
    if (controls.menus.ParaWide) {
        mainwindow::MainWindow().Parameter_window1(1);
    }
    // This sets the two Parameter_window marks once more from the same values, so the file's marks
    // stand after the Parameter_window1 calls above.
    ApplyMarks(controls.menus, controls.Option1);
    for (int v = 0; v < kStoredViews; ++v) {
        // A reference into the program state: an empty entry is stored back as "False", not just
        // read as such.
        std::string& text = p.views.TimingMenuState[At(v)];
        if (text.empty()) {
            text = "False";
        }
        const bool open = MenuFlagOf(text);
        main.munTiming[v].SetChecked(open);
        views::form1* view = model::ViewWindow(v);
        if (open && view != nullptr) {
            // The tag carries the view's index as text, so view 2 gets "2".
            view->SetTag(std::to_string(v));
        }
    }
    CloseStateWindow();
}

void FinishTriggerProgram(const SettingsControls& controls) {
    state::ProgramState& p = state::Program();
    mainwindow::MainWindow().VScroll5.SetValue(controls.trigvoltage);
    // The group formats are set up again only when the file's mode differs from the one the
    // program is in.
    if (controls.laJ313mode != p.model.laJ313mode) {
        logic::InitLaGroupFormats();
    }
    // On a two-channel model the logic word is source 2 instead of 4, so sources 0, 4, 1 become 0,
    // 2, 1. Other models keep the file's numbers.
    if (p.model.AnalogCount == 2) {
        for (std::int32_t& src : p.trigProgram.WordSrc) {
            if (src == kLogicWordSource) {
                src = kLogicWordSourceTwoChannel;
            }
        }
    }
}

// Runs what follows the values of a section.
void FinishSection(Section section, const SettingsControls& controls) {
    switch (section) {
    case Section::Places:
        ApplyWindowPlaces(controls);
        break;
    case Section::Acquisition:
        FinishAcquisition(controls);
        break;
    case Section::Views:
        FinishViews(controls);
        break;
    case Section::Colors:
        // Not lowered in this step. BusyGuard clears it at the latest when ApplyParsedSettings
        // returns, also when the load stops at a later section.
        state::Program().ui.BusyFlag = state::kBusy;
        break;
    case Section::Menus:
        FinishMenus(controls);
        break;
    case Section::LaTables:
        views::ArrangeTimingViews(0);
        break;
    case Section::TriggerProgram:
        FinishTriggerProgram(controls);
        break;
    default:
        break;
    }
}

void FinishLoading() {
    state::ProgramState& p = state::Program();
    acquisition::PrepareTriggerLevels();
    // Replaces the TrigWordText0 that FinishMenus put in the same box. The levels are prepared
    // first, before the text is taken from them.
    setup::Form2Window().Text1.SetText(CurrentLevelLane0());
    ApplyAnalogTriggerSource();
    setup::BuildTriggerBitTable();
    p.pattern.PodFlags[0] = 1;
    p.ui.SettingsChanged = 1;
    logic::SetLaChannelWidth();
    ApplySetting();
    views::RefreshAllViews();
    CloseToolWindows();
}

void Tell(const std::string& path, const LoadOutcome& outcome) {
    std::string text = "The settings file \"" + path + "\" ";
    text += outcome.result == LoadResult::Stopped ? "was loaded only in part" : "was not loaded";
    text += ": " + outcome.message;
    if (outcome.line > 0) {
        text += " (line " + std::to_string(outcome.line) + ")";
    }
    text += ".";
    tk::MsgBox(text, tk::MsgBoxStyle::OkOnly);
}

// The file's bytes, or nullopt when it cannot be read or is too large to be a settings file.
std::optional<std::string> ReadBytes(const std::string& path, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Folders and devices are turned away here, before an attempt to open them.
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        why = "it cannot be read";
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is never taken into memory. A file of exactly
    // the limit is accepted.
    if (size > kMaxSettingsFileBytes) {
        why = "the file is too large to be a settings file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open has its fail bit set and is neither good nor at its end, so it
    // leaves with a reason instead of passing on empty bytes.
    if (!in.good() && !in.eof()) {
        why = "it cannot be read";
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::string DefaultSettingsName() {
    return state::Program().files.SettingsBase + ".ini";
}

LoadOutcome ApplyParsedSettings(const std::string& path, ParsedSettings& parsed) {
    LoadOutcome outcome;
    // Tested first, and shown in the parser's own words without the file name or line that Tell
    // would add.
    if (parsed.status == ParseStatus::WrongModel) {
        tk::MsgBox(parsed.message, tk::MsgBoxStyle::OkOnly);
        outcome.result = LoadResult::WrongModel;
        return outcome;
    }
    if (!parsed.headerRead) {
        outcome = {LoadResult::Refused, parsed.line, parsed.message};
        Tell(path, outcome);
        return outcome;
    }
    // Decided before the Refused test: with auto-save off, the values of the default file are not
    // wanted, so a fault in them neither blocks the flags nor shows a message.
    const bool flagsOnly = path == DefaultSettingsName() && parsed.AutoSavesetting == 0;
    if (!flagsOnly && parsed.status == ParseStatus::Refused) {
        outcome = {LoadResult::Refused, parsed.line, parsed.message};
        Tell(path, outcome);
        return outcome;
    }
    state::ProgramState& p = state::Program();
    p.files.AutoSavesetting = parsed.AutoSavesetting;
    p.files.AutoLoadsetting = parsed.AutoLoadsetting;
    if (p.files.AutoSavesetting == 1) {
        mainwindow::MainWindow().mnuAutoSaveSetting.SetChecked(true);
    }
    if (flagsOnly) {
        outcome.result = LoadResult::FlagsOnly;
        return outcome;
    }
    // Created after the early returns, so those leave the busy flag untouched.
    const BusyGuard busy;
    // A section is applied whole or not at all, so that the routines that follow it always
    // see a complete section.
    const std::vector<SchemaRow>& rows = SettingsSchema();
    // The first unread row names the section that failed. If 40 rows were read and row 40 belongs
    // to Menus, the sections before Menus are applied and Menus is left out, even if some of its
    // rows were read. Without a stop the limit is Spare, which itself is not applied.
    const Section stop = parsed.status == ParseStatus::Stopped && parsed.rowsRead < rows.size()
                             ? rows[parsed.rowsRead].section
                             : Section::Spare;
    // Relies on the enum numbering the sections from 0 without gaps, in the order they must be
    // applied.
    for (int s = 0; s < static_cast<int>(stop); ++s) {
        const auto section = static_cast<Section>(s);
        CopySection(section, parsed, parsed.rowsRead);
        FinishSection(section, parsed.controls);
    }
    if (parsed.status == ParseStatus::Stopped) {
        outcome = {LoadResult::Stopped, parsed.line, parsed.message};
        Tell(path, outcome);
        return outcome;
    }
    FinishLoading();
    outcome.result = LoadResult::Complete;
    return outcome;
}

LoadOutcome LoadSettingFile(const std::string& path) {
    const std::string file = PortablePath(path);
    LoadOutcome outcome;
    std::error_code ec;
    // The error code form does not throw; a path that cannot be examined is treated as missing.
    if (!std::filesystem::exists(file, ec)) {
        if (file != DefaultSettingsName()) {
            outcome = {LoadResult::Missing, 0, "the file does not exist"};
            Tell(file, outcome);
        }
        return outcome;
    }
    std::string why;
    const std::optional<std::string> bytes = ReadBytes(file, why);
    if (!bytes) {
        outcome = {LoadResult::Refused, 0, why};
        Tell(file, outcome);
        return outcome;
    }
    // The whole text is parsed before anything is applied, so a file refused by the parser leaves
    // the program's values alone.
    ParsedSettings parsed = ParseSettings(*bytes);
    return ApplyParsedSettings(file, parsed);
}

} // namespace files
