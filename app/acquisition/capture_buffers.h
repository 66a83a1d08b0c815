#pragma once
// Creating the capture buffer and the raw buffer for the attached (or demo) model and the
// number of timing views, and the start-up values of the acquisition records.

#include "app/model/state/program_state.h"

namespace acquisition {

// The start-up values of the acquisition records: depth code 7, zoom limit 12, 8192 samples,
// capture mode Auto, a completed capture, 512 trigger levels.
void SetAcquisitionDefaults(state::ProgramState& p);

// Creates DataBuf and RawBuf anew, zeroed, sized by ModelCode and WinLast, and sets DepthK.
// Returns false when the memory cannot be had: the buffers and DepthK then stay as they were
// (no buffer at all at start-up, where every row address is refused), for the caller to report.
bool CreateCaptureBuffers(state::ProgramState& p);

} // namespace acquisition
