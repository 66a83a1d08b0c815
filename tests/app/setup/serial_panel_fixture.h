// The serial-trigger frame of the real trigger window, with the program's records at their
// start-up values and scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/model/state/program_state.h"
#include "app/routines/setup/serial_trigger_panel.h"
#include "app/routines/mainwindow/windows.h"
#include "app/setup/serial_trigger_settings.h"
#include "app/setup/trig.h"
#include "app/setup/trigger_program.h"
#include "dsodriver/api/records.h"
#include "tests/toolkit/scripted_services.h"
#include "toolkit/form.h"

// Gives each test a fresh trigger window over freshly reset program state. SetUp resets the state,
// applies the channel count and trigger defaults, and only then asks for the window, so the panel
// starts from known values. TearDown destroys the windows before the state they work on is reset.
class SerialPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        p.model.AnalogCount = 4;
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 512;
        setup::SetSerialTriggerDefaults(p.serialTrigger);
        setup::SetTriggerProgramDefaults(p.trigProgram);
        form = &setup::TrigWindow();
        panel = form->serialPanel.get();
    }

    void TearDown() override {
        mainwindow::DestroyWindows();
        state::ResetProgram();
    }

    state::ProgramState& p = state::Program();
    tk::testing::ScriptedServices script;
    // Declared after script, so it is destroyed first and never outlives the object it was given.
    tk::testing::ScopedServices scoped{script};
    setup::trig* form = nullptr;
    setup::SerialTriggerPanel* panel = nullptr;
};
