#pragma once
// The windows fixture for the Parameters window: fresh windows per table row.

#include <string>
#include <vector>

#include <QApplication>

#include "tests/app/windows_fixture.h"

class Form2Test : public WindowsTest {
  protected:
    // The start-up presets of the analog channels: x10 probe, 1 V/div, DC, centred.
    void PresetChannels() {
        for (int k = 0; k < state::kAnalogChannels; ++k) {
            p.channels.P_attn[k] = 1;
            p.channels.Div[k] = 3;
            p.channels.S_val[k] = 7;
            p.channels.Cp_val[k] = 1;
            p.channels.VOffDex[k] = 128;
        }
    }

    // A fresh program and windows for the next row of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    // Closes the Parameters window (creating it first if needed); the next touch creates it anew.
    void CloseForm2() {
        EXPECT_TRUE(F2().Unload());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
