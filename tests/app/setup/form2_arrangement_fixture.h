#pragma once
// The Parameters window laid out in one of its arrangements as the program leaves it after
// start-up (arranged, the trigger source applied, shown), and its controls by name.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/routines/setup/arrange_parameters.h"
#include "app/routines/model/trigger_source.h"
#include "tests/app/setup/form2_fixture.h"

struct ArrangementCase {
    const char* name;
    bool tall;
    std::uint8_t model;
    int expansion;
    std::uint8_t trigCh; // an analog channel, or 8 for the logic source
};

// Two-, four- and eight-channel models, an analog and the logic source, the 32-channel expansion.
inline const ArrangementCase kArrangements[] = {
    {"tall two-channel", true, 38, 0, 0},    {"tall four-channel logic", true, 35, 0, 8},
    {"tall eight-channel", true, 49, 0, 1},  {"tall expansion", true, 35, 1, 0},
    {"wide two-channel", false, 38, 0, 8},   {"wide four-channel", false, 35, 0, 0},
    {"wide eight-channel", false, 49, 0, 2}, {"wide expansion", false, 35, 1, 8},
};

class Form2ArrangementTest : public Form2Test {
  protected:
    static constexpr int kTallItem = 0; // "&Tall Parameters window"
    static constexpr int kWideItem = 1; // "&Wide Parameters window"

    // Arranged twice, as when the window is shown again after start-up: the wide arrangement
    // places its trigger column by the channel count the previous arrangement left, so the
    // first one on an eight-channel model puts the trigger-board list over the source list.
    setup::Form2& Arrange(const ArrangementCase& c) {
        Main().Parameter_window[kTallItem].SetChecked(c.tall);
        Main().Parameter_window[kWideItem].SetChecked(!c.tall);
        p.model.ModelCode = c.model;
        p.model.laJ313mode = c.expansion;
        p.trigger.TrigCh = c.trigCh;
        p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 512;
        model::ArrangeParameterWindow();
        model::ArrangeParameterWindow();
        model::SetTriggerSource();
        F2().Show();
        QApplication::processEvents();
        return F2();
    }

    using Named = std::pair<std::string, const tk::Control*>;

    static std::vector<Named> Controls(const setup::Form2& f) {
        std::vector<Named> all = {
            {"HScroll1", &f.HScroll1}, {"Label29", &f.Label29},     {"Label13", &f.Label13},
            {"Label15", &f.Label15},   {"Label14", &f.Label14},     {"Combo11", &f.Combo11},
            {"Combo15", &f.Combo15},   {"Combo8", &f.Combo8},       {"Combo13", &f.Combo13},
            {"Label9", &f.Label9},     {"Label17", &f.Label17},     {"Label4", &f.Label4},
            {"Combo2", &f.Combo2},     {"Label7", &f.Label7},       {"Combo9", &f.Combo9},
            {"Label19", &f.Label19},   {"Combo14", &f.Combo14},     {"Label31", &f.Label31},
            {"Label32", &f.Label32},   {"Label33", &f.Label33},     {"Label34", &f.Label34},
            {"Label35", &f.Label35},   {"Label21", &f.Label21},     {"VScroll6", &f.VScroll6},
            {"Combo5", &f.Combo5},     {"Text1", &f.Text1},         {"Text2", &f.Text2},
            {"Combo4", &f.Combo4},     {"Label2", &f.Label2},       {"Combo3(0)", &f.Combo3[0]},
            {"Label5", &f.Label5},     {"Combo1(0)", &f.Combo1[0]}, {"Command1", &f.Command1},
        };
        for (int i = 0; i < 2; ++i) {
            const std::string n = "(" + std::to_string(i) + ")";
            all.push_back({"Label3" + n, &f.Label3[i]});
            all.push_back({"VScroll1" + n, &f.VScroll1[i]});
            all.push_back({"Combo7" + n, &f.Combo7[i]});
            all.push_back({"Label1" + n, &f.Label1[i]});
            all.push_back({"VScroll2" + n, &f.VScroll2[i]});
        }
        for (int i = 0; i < 4; ++i) {
            const std::string n = "(" + std::to_string(i) + ")";
            all.push_back({"Combo10" + n, &f.Combo10[i]});
            all.push_back({"Combo16" + n, &f.Combo16[i]});
        }
        return all;
    }

    static std::vector<Named> VisibleControls(const setup::Form2& f) {
        std::vector<Named> shown;
        for (const Named& c : Controls(f)) {
            if (c.second->Visible()) {
                shown.push_back(c);
            }
        }
        return shown;
    }
};
