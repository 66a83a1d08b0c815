/*
 * Puts the acquisition records into their start-up state and creates the sample memory for the
 * current model and view count, keeping the model record's DepthK in step with the geometry used.
 */
#include "app/acquisition/capture_buffers.h"

namespace acquisition {

namespace {

constexpr std::uint8_t kStartDepth = 7;
constexpr std::uint8_t kStartMemSel = 12;
constexpr std::int32_t kStartRecLen = 8192;
constexpr std::uint8_t kCaptureAuto = 2;
constexpr std::int32_t kStartTriggerLevels = 512;

} // namespace

void SetAcquisitionDefaults(state::ProgramState& p) {
    state::AcquisitionSettings& a = p.acquisition;
    a.Depth = kStartDepth;
    a.MemSel = kStartMemSel;
    a.RecLen = kStartRecLen;
    a.BlockLen = state::kBlockSamples;
    a.Capture = kCaptureAuto;
    a.CapDone = 1;
    p.driver.DsoState[dsow3::state::kTriggerLevelCount] = kStartTriggerLevels;
}

bool CreateCaptureBuffers(state::ProgramState& p) {
    const state::DataBufGeometry geometry =
        state::DataBufGeometryFor(p.model.ModelCode, p.views.WinLast);
    if (!state::CreateDataBuffers(p.data, geometry, p.model.ModelCode)) {
        return false;
    }
    // Copied only once the buffers exist, so after a failure DepthK still describes the memory in
    // place.
    p.model.DepthK = geometry.depthK;
    return true;
}

} // namespace acquisition
