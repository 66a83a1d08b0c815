#pragma once
// The program-wide records, one instance each, reached through Program().
//
// Every subsystem reads and writes the records directly, on the window thread only:
//   state::Program().model.ModelCode, state::Program().timebase.RateIdx, ...
// Each record's owning subsystem gives it its start-up values. ResetProgram() replaces every
// record by a fresh zeroed one; tests use it to start from a known state.

#include "app/model/state/acquisition_settings.h"
#include "app/model/state/analysis_records.h"
#include "app/model/state/channel_settings.h"
#include "app/model/state/data_buffer.h"
#include "app/model/state/driver_params.h"
#include "app/model/state/file_names.h"
#include "app/model/state/la_records.h"
#include "app/model/state/list_tables.h"
#include "app/model/state/model_record.h"
#include "app/model/state/timebase_state.h"
#include "app/model/state/timing_window_table.h"
#include "app/model/state/trigger_records.h"
#include "app/model/state/ui_records.h"

namespace state {

struct ProgramState {
    ModelRecord model;
    RateListTable rateLists;
    MemListTable memLists;
    TimebaseState timebase;
    AcquisitionSettings acquisition;
    DataBuffer data;
    TimingWindowTable views;
    CursorTable cursors;
    ChannelSettings channels;
    TriggerSetup trigger;
    TriggerProgram trigProgram;
    SerialTrigger serialTrigger;
    LaGroupTable laGroups;
    ColorTable colors;
    DriverParams driver;
    MeasureState measure;
    CounterState counter;
    SearchState search;
    FftState fft;
    MathState math;
    PatternState pattern;
    UiState ui;
    HardwareTest hardwareTest;
    FileNames files;
};

ProgramState& Program();
void ResetProgram();

} // namespace state
