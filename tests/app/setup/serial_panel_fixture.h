// The serial-trigger frame on a bare form, with the program's records at their start-up values,
// scripted message boxes and the trigger window's hooks recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/model/state/program_state.h"
#include "app/setup/serial_trigger_hooks.h"
#include "app/setup/serial_trigger_panel.h"
#include "app/setup/serial_trigger_settings.h"
#include "dsodriver/api/records.h"
#include "tests/toolkit/scripted_services.h"
#include "toolkit/form.h"

class SerialPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        p.model.AnalogCount = 4;
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 512;
        setup::SetSerialTriggerDefaults(p.serialTrigger);
        p.trigProgram.trigword.fill("XXXXXXXX");
        setup::SerialTriggerHooks& h = setup::SerialHooks();
        h.SelectWord = [this](int n) { calls.push_back("SelectWord " + std::to_string(n)); };
        h.FirstShownLevel = [this] { return firstShownLevel; };
        h.ShowWordSource = [this] { calls.push_back("ShowWordSource"); };
        h.SelectTriggerBoard = [this](int b) {
            calls.push_back("SelectTriggerBoard " + std::to_string(b));
        };
        h.ShowWordLanes = [this] { calls.push_back("ShowWordLanes"); };
        h.ShowLevelRows = [this] { calls.push_back("ShowLevelRows"); };
        h.ClearTriggerLevels = [this] { calls.push_back("ClearTriggerLevels"); };
        form = std::make_unique<tk::Form>(tk::FormKind::Tool);
        form->Move(0, 0, 11000, 3600);
        frame = std::make_unique<tk::Frame>(*form, "Trigger edit for serial");
        frame->Move(300, 120, 9975, 3015);
        frame->SetVisible(false);
        panel = std::make_unique<setup::SerialTriggerPanel>(*frame);
    }

    void TearDown() override {
        panel.reset();
        frame.reset();
        form.reset();
        setup::SerialHooks() = {};
        state::ResetProgram();
    }

    state::ProgramState& p = state::Program();
    tk::testing::ScriptedServices script;
    tk::testing::ScopedServices scoped{script};
    std::unique_ptr<tk::Form> form;
    std::unique_ptr<tk::Frame> frame;
    std::unique_ptr<setup::SerialTriggerPanel> panel;
    std::vector<std::string> calls;
    int firstShownLevel = 0;
};
