/*
 * Writes the starting values into the shared program state, partly directly and partly through the
 * default routines of the acquisition, rate list and trigger code. The helpers cover the trigger
 * records and the timing view tracks, and the current directory is read once and kept as StartDir.
 * Some records are written both here and by those routines, so the order of the calls decides
 * which value stays.
 */
#include "app/startup/first_defaults.h"

#include <filesystem>
#include <system_error>

#include "app/acquisition/capture_buffers.h"
#include "app/model/rate_lists.h"
#include "app/setup/serial_trigger_settings.h"
#include "app/setup/trigger_program.h"
#include "dsodriver/api/records.h"

namespace startup {

namespace {

constexpr int kPods = 20;                // pPodMode(0..19); element 20 stays 0
constexpr std::uint8_t kPodAnalyzer = 1; // "Logic analyzer" ("Pattern gen." is 0)
constexpr double kFirstSamplePeriod = 1.0;
constexpr const char* kAnyLane = "XXXXXXXX";
constexpr int kGroupTracksDefault = 6;         // tracks 0..5 show groups 0..5
constexpr std::uint8_t kChannelTrackCode = 24; // track t >= 6 shows channel t - 6: code t + 24
constexpr std::uint8_t kGroupTrackHeight = 2;
constexpr std::int16_t kSixDigits = 1;
constexpr std::int16_t kOneRun = 1;
constexpr std::int32_t kDefaultDemoModel = 7;

// The trigger program and the serial trigger from their owners' defaults, with what start-up
// adds: the Parameters window's two trigger bytes and the sample period.
void SetTriggerDefaults(state::ProgramState& p) {
    // Also fills both level banks alike, which fits the first board that SetFirstDefaults selects
    // before this call.
    setup::SetTriggerProgramDefaults(p.trigProgram);
    setup::SetSerialTriggerDefaults(p.serialTrigger);
    p.trigger.TrigWordText0 = kAnyLane;
    p.trigger.TrigWordText1 = kAnyLane;
    p.timebase.SmpPeriod = kFirstSamplePeriod;
}

void SetTrackDefaults(state::TimingWindowTable& v) {
    for (int view = 0; view < state::kMaxViews; ++view) {
        const auto w = static_cast<std::size_t>(view);
        for (int t = 0; t < state::kMaxTracks; ++t) {
            const auto k = static_cast<std::size_t>(t);
            const bool group = t < kGroupTracksDefault;
            // Tracks 0 to 5 hold their own number as group code. Track 6 gets 6 + 24 = 30, the
            // code of channel 0, so channel codes start well above the group codes.
            v.RowCode[w][k] = static_cast<std::uint8_t>(group ? t : t + kChannelTrackCode);
            // Channel tracks start with height 0 although RowHidden is 0 for them as well.
            v.RowHeight[w][k] = group ? kGroupTrackHeight : 0;
            v.RowHidden[w][k] = 0;
        }
        v.CHA[w].fill(1);
    }
}

} // namespace

std::string CurrentDirectory() {
    std::error_code error;
    // The error_code overload reports a failure through `error` instead of throwing, which lets
    // the next line fall back to ".".
    const std::filesystem::path dir = std::filesystem::current_path(error);
    return error || dir.empty() ? std::string(".") : dir.generic_string();
}

void SetFirstDefaults(state::ProgramState& p) {
    p.serialTrigger.trigla_scope = 0;
    p.pattern.PodFlags[0] = 0;
    for (int pod = 0; pod < kPods; ++pod) {
        p.driver.pPodMode[static_cast<std::size_t>(pod)] = kPodAnalyzer;
    }
    p.trigger.trigboardsource = 0;
    p.acquisition.ClockSrc = 0;
    p.trigger.bnc = 0;
    // Depth 7, MemSel 12, RecLen 8192 and 512 trigger levels, as the acquisition records start.
    acquisition::SetAcquisitionDefaults(p);
    model::FillDefaultTables(p.rateLists, p.memLists);
    SetTriggerDefaults(p);
    p.acquisition.SaveCount = 0;
    p.measure.JitterRef = {1.0, 1.0};
    p.ui.DemoModelChoice = kDefaultDemoModel;
    p.views.Persist = 0;
    p.laGroups.EditView = 0;
    p.acquisition.SoftCaptureRunning = 0;
    p.laGroups.EditChan = 0;
    SetTrackDefaults(p.views);
    p.files.StartDir = CurrentDirectory();

    // Elements 0 and 1 are left out because they start at 1, set below.
    for (std::size_t ch = 2; ch <= 5; ++ch) {
        p.counter.CountAvg[ch] = 0;
    }
    p.counter.CountOn[0] = 0;
    p.counter.CountOn[1] = 0;
    p.counter.CountAvg[0] = kSixDigits;
    p.counter.CountAvg[1] = kOneRun;
    p.counter.PpmIdx = state::kPpmIdxDefault;
    p.files.ExcelBank = 0;
    for (std::size_t i = 0; i < state::kAnalogChannels; ++i) {
        p.channels.VdivText[i].clear();
    }
}

} // namespace startup
