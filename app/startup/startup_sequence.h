#pragma once
// The program's start-up, the load of the main window: the first defaults, the hardware
// detection with the start-up dialog, the capture buffer and the view windows, then the
// presets, the default settings file and the initialisation chain. It returns when the user
// can work; the main window is shown part-way.

#include <string>

#include "app/model/state/program_state.h"

namespace mainwindow {
class MDI_SDI;
}

namespace startup {

inline constexpr const char* kSettingsBase = "DsoW3xx";
inline constexpr const char* kNoCaptureBuffer =
    "Not enough memory for the capture buffer: the views stay empty.";

void RunStartUp();

// The stretch from hardware detection to the trigger bit table.
void DetectAndBuildWindows(state::ProgramState& p);

// Runs window events until the dialog has been confirmed or closed (MdiSdiReply "OK"), and
// returns whether its views box was ticked when the user left it.
bool WaitForDialogReply(state::ProgramState& p);

// The capture buffer by model and number of views; a refused allocation is told to the user
// and leaves every row address refused, so nothing reads or writes past a buffer.
void CreateBuffersOrTell(state::ProgramState& p);

} // namespace startup
