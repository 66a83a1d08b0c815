// Adopted channel settings reach the controls of the channel pair shown.
#include <gtest/gtest.h>

#include <string>

#include "app/acquisition/received_settings_view.h"
#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"

namespace acquisition_test {
namespace {

// Checks that channel settings written to the program state reach the set-up form and the main
// window's scroll bars. The fixture resets the state and refills the controls, since the windows
// outlive a single test; each test then writes a pair and its values, calls ShowReceivedSettings
// and reads the controls back.
void Fill(tk::ComboBox& list, int count) {
    list.Clear();
    for (int i = 0; i < count; ++i)
        list.AddItem(std::to_string(i));
}

class ReceivedSettingsView : public ::testing::Test {
  protected:
    void SetUp() override {
        state::ResetProgram();
        setup::Form2& f = setup::Form2Window();
        for (tk::ComboBox* probe : {&f.Combo11, &f.Combo15})
            Fill(*probe, 4);
        for (tk::ComboBox* coupling : {&f.Combo8, &f.Combo13})
            Fill(*coupling, 3);
        Fill(f.Combo2, 2);
        // One list per probe setting on each side, with nine entries for Div 0 to 8. All start
        // hidden, so one found visible was shown by the call.
        for (int i = 0; i < 4; ++i) {
            Fill(f.Combo10[i], 9);
            Fill(f.Combo16[i], 9);
            f.Combo10[i].SetVisible(false);
            f.Combo16[i].SetVisible(false);
        }
        for (tk::ScrollBar* bar :
             {&mainwindow::MainWindow().VScroll1, &mainwindow::MainWindow().VScroll2}) {
            bar->SetMin(0);
            bar->SetMax(8);
        }
    }
};

TEST_F(ReceivedSettingsView, ShownPairTakesItsChannelsValues) {
    for (int pair = 0; pair < 4; ++pair) {
        state::ProgramState& p = state::Program();
        p.channels.ChPair = pair;
        p.acquisition.onechannel = pair % 2;
        // Pair 2 gives channels 4 and 5, with probe settings 2 and 1, Div 3 and 6, coupling 2 and
        // 0. The two sides differ in every pass, so swapped sides would fail.
        const int left = 2 * pair, right = left + 1;
        p.channels.P_attn[left] = static_cast<std::uint8_t>(pair);
        p.channels.P_attn[right] = static_cast<std::uint8_t>(3 - pair);
        p.channels.Div[left] = static_cast<std::uint8_t>(pair + 1);
        p.channels.Div[right] = static_cast<std::uint8_t>(8 - pair);
        p.channels.Cp_val[left] = static_cast<std::uint8_t>(pair % 3);
        p.channels.Cp_val[right] = static_cast<std::uint8_t>((pair + 1) % 3);
        acquisition::ShowReceivedSettings();

        const setup::Form2& f = setup::Form2Window();
        const mainwindow::DsoQ7& main = mainwindow::MainWindow();
        SCOPED_TRACE(pair);
        EXPECT_EQ(f.Combo2.ListIndex(), pair % 2);
        EXPECT_EQ(f.Combo11.ListIndex(), pair);
        EXPECT_EQ(f.Combo15.ListIndex(), 3 - pair);
        EXPECT_TRUE(f.Combo10[pair].Visible());
        // The right list follows the right channel's probe setting: pair 0 expects Combo16[3] at
        // index 8.
        EXPECT_TRUE(f.Combo16[3 - pair].Visible());
        EXPECT_EQ(f.Combo10[pair].ListIndex(), pair + 1);
        EXPECT_EQ(f.Combo16[3 - pair].ListIndex(), 8 - pair);
        EXPECT_EQ(main.VScroll1.Value(), pair + 1);
        EXPECT_EQ(main.VScroll2.Value(), 8 - pair);
        EXPECT_EQ(f.Combo8.ListIndex(), pair % 3);
        EXPECT_EQ(f.Combo13.ListIndex(), (pair + 1) % 3);
    }
}

TEST_F(ReceivedSettingsView, PairOutsideTheFourShowsOnlyTheOneChannelChoice) {
    state::ProgramState& p = state::Program();
    // Valid pairs are 0 to 3. Had pair 4 been followed, the probe value 2 could select an entry in
    // Combo11 and show Combo10[2].
    p.channels.ChPair = 4;
    p.acquisition.onechannel = 1;
    p.channels.P_attn.fill(2);
    acquisition::ShowReceivedSettings();
    EXPECT_EQ(setup::Form2Window().Combo2.ListIndex(), 1);
    EXPECT_EQ(setup::Form2Window().Combo11.ListIndex(), -1);
    EXPECT_FALSE(setup::Form2Window().Combo10[2].Visible());
}

} // namespace
} // namespace acquisition_test
