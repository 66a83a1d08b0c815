#pragma once
// A fresh program with n timing views of one variant (views 0..n-1 in use, each with its view
// number in its Tag), a main window of known width, and each view's repaints recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/routines/mainwindow/windows.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"

class ViewsTest : public ::testing::Test {
  protected:
    static constexpr double kMainWidth = 15000; // twips

    void SetUp() override { state::ResetProgram(); }

    // Creates `count` view windows, views 0..winLast in use, the first `open` of them open.
    void MakeViews(int count, int winLast, int open, bool oneMonitor = true) {
        p.views.WinLast = winLast;
        p.views.OneMonitor = oneMonitor ? 255 : 0;
        Main().Move(0, 0, kMainWidth, 9000);
        for (int v = 0; v < count; ++v) {
            views_.push_back(views::MakeTimingView(oneMonitor));
            views_.back()->SetTag(std::to_string(v)); // as the Timing menu gives it
            p.views.Wins[static_cast<std::size_t>(v)] = views_.back().get();
        }
        for (int v = 0; v < mainwindow::kTimingItems; ++v) {
            Main().munTiming[v].SetChecked(v < open);
        }
        for (int v = 0; v < count; ++v) {
            View(v).Painted = [this, v] { painted.push_back(v); };
        }
    }

    void TearDown() override {
        p.views.Wins = {};
        views_.clear();
        mainwindow::DestroyWindows();
    }

    views::form1& View(int v) { return *views_[static_cast<std::size_t>(v)]; }
    mainwindow::DsoQ7& Main() { return mainwindow::MainWindow(); }
    setup::Form2& F2() { return setup::Form2Window(); }
    void Open(int v, bool open) { Main().munTiming[v].SetChecked(open); }
    // Sets controls as earlier code left them, their handlers held off by the busy flag.
    template <class F> void Quietly(F set) {
        p.ui.BusyFlag = state::kBusy;
        set();
        p.ui.BusyFlag = 0;
    }

    state::ProgramState& p = state::Program();
    std::vector<int> painted; // the view of each repaint
    // The two routing items of the Timing menu.
    void SetPointRouting(bool on) { Main().data2timing.SetChecked(on); }
    void SetAutoRouting(bool on) { Main().data2timingbyauto.SetChecked(on); }

  private:
    std::vector<std::unique_ptr<views::form1>> views_;
};
