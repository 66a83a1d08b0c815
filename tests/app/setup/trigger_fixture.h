#pragma once
// The windows fixture with the trigger program at its start-up
// values and a chosen instrument model.

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

#include "app/routines/setup/trigger_routines.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/setup/trigger_program.h"
#include "tests/app/windows_fixture.h"
#include "tests/toolkit/scripted_services.h"
#include "toolkit/services.h"

class TriggerTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        setup::SetTriggerProgramDefaults(p.trigProgram);
        for (int k = 0; k < state::kAnalogChannels; ++k) {
            p.channels.P_attn[k] = 1;
            p.channels.Div[k] = 3;
            p.channels.S_val[k] = 7; // 1 V/div: 40000 uV a row
            p.channels.Cp_val[k] = 1;
            p.channels.VOffDex[k] = 128;
        }
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 512;
        UseModel(35, false);
    }

    // Model `code` (2-channel 34/38, 4-channel 35/39, 8-channel 49/50), with or without the
    // 32-channel expansion; the logic channels of the mode enabled.
    void UseModel(std::uint8_t code, bool expansion) {
        p.model.ModelCode = code;
        p.model.AnalogCount = code == 34 || code == 38 ? 2 : code >= 49 ? 8 : 4;
        p.model.laJ313mode = expansion ? 1 : 0;
        p.model.Mode32ch = expansion ? 1 : 0;
        p.trigger.Combo7Sel = p.model.AnalogCount == 2 ? 0 : 1;
        p.laGroups.ChanEnable.fill(0);
        for (int c = 0; c < (expansion ? 32 : 8); ++c) {
            p.laGroups.ChanEnable[static_cast<std::size_t>(c)] = 1;
        }
    }

    setup::trig& Trig() { return setup::TrigWindow(); }

    // A fresh program and windows for the next row of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    static std::vector<std::string> ItemsOf(const tk::ComboBox& box) {
        std::vector<std::string> items;
        for (int i = 0; i < box.ListCount(); ++i) {
            items.push_back(box.List(i));
        }
        return items;
    }

    // A choice made in the list's widget, as the user makes it.
    static void PickInWidget(tk::ComboBox& list, int index) {
        static_cast<QComboBox*>(list.Widget())->setCurrentIndex(index);
    }
    // The bar's widget moved to `value` (the bars here run from 0 up).
    static void MoveWidget(tk::ScrollBar& bar, int value) {
        static_cast<QScrollBar*>(bar.Widget())->setValue(value - bar.Min());
    }

    tk::testing::ScriptedServices services;
    tk::testing::ScopedServices scopedServices{services};
};
