#pragma once
// The program with its logic-analyzer defaults for a model, the view hooks the set-up windows
// call recorded, and scripted message boxes.

#include <string>
#include <utility>
#include <vector>

#include "app/logic/la_groups.h"
#include "app/routines/logic/logic_windows.h"
#include "tests/app/windows_fixture.h"
#include "tests/toolkit/scripted_services.h"

struct LogicHardware {
    int modelCode = 44;
    int expansion = 0; // laJ313mode
    int mode32 = 0;
    int oneChannel = 0;
};

class LogicWindowsTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        Configure({});
    }

    void TearDown() override {
        logic::DestroyLogicWindows();
        WindowsTest::TearDown();
    }

    // Start-up's group set-up for the hardware.
    void Configure(const LogicHardware& hw) {
        p.model.ModelCode = static_cast<std::uint8_t>(hw.modelCode);
        p.model.laJ313mode = hw.expansion;
        p.model.Mode32ch = static_cast<std::uint8_t>(hw.mode32);
        p.acquisition.onechannel = hw.oneChannel;
        logic::InitLaGroupWidths();
        logic::InitLaGroupFormats();
        logic::InitUserTables();
        logic::SetLaChannelWidth();
    }

    tk::testing::ScriptedServices dialogs;
    tk::testing::ScopedServices scoped{dialogs};
};
