#pragma once
// The windows fixture with the Parameters window's hooks recording each call, in order, with
// the busy flag as the call found it.

#include <string>
#include <vector>

#include <QApplication>

#include "app/setup/setup_services.h"
#include "tests/app/windows_fixture.h"

class Form2Test : public WindowsTest {
  protected:
    struct Call {
        std::string name;
        bool busy;
        bool operator==(const Call&) const = default;
    };

    void SetUp() override {
        WindowsTest::SetUp();
        log.clear();
        setup::Services& h = setup::Hooks();
        h.LayoutChannelRows = Recorder("LayoutChannelRows", true);
        h.ApplyTimingZoom = Recorder("ApplyTimingZoom", false);
        h.ShowPairColors = Recorder("ShowPairColors", false);
        h.SetLaChannelWidth = Recorder("SetLaChannelWidth", false);
        h.ApplySetting = Recorder("ApplySetting", true);
        model::Services& m = model::Hooks();
        m.RefreshAllViews = [this, inner = m.RefreshAllViews] {
            inner();
            Record("RefreshAllViews");
            p.ui.BusyFlag = 0; // the redraw lowers it
        };
        m.BuildTriggerBitTable = [this, inner = m.BuildTriggerBitTable] {
            inner();
            Record("BuildTriggerBitTable");
        };
        m.ApplyTrigSourceColor = [this, inner = m.ApplyTrigSourceColor] {
            inner();
            Record("ApplyTrigSourceColor");
        };
    }

    void TearDown() override {
        setup::Hooks() = {};
        WindowsTest::TearDown();
    }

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

    void Record(const std::string& name) { log.push_back({name, p.ui.BusyFlag == state::kBusy}); }

    // A hook that records its call; `lowers` makes it lower the busy flag as its routine does.
    std::function<void()> Recorder(const std::string& name, bool lowers) {
        return [this, name, lowers] {
            Record(name);
            if (lowers) {
                p.ui.BusyFlag = 0;
            }
        };
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& c : log) {
            names.push_back(c.name);
        }
        return names;
    }

    int Count(const std::string& name) const {
        int n = 0;
        for (const Call& c : log) {
            n += c.name == name ? 1 : 0;
        }
        return n;
    }

    std::vector<Call> log;
};
