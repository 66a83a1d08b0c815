#pragma once
// A fresh program for each test: zeroed records with the default tables, new windows, two
// timing views (view 0 open, view 1 closed) and hooks that count their calls.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/windows.h"
#include "app/model/rate_lists.h"
#include "app/model/services.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"

class WindowsTest : public ::testing::Test {
  protected:
    struct Calls {
        int refreshAllViews = 0;
        int refreshCursorReadouts = 0;
        int calcTrigLevel = 0;
        int applyTrigSourceColor = 0;
        int setTrigSlope = 0;
        int buildTriggerBitTable = 0;
    };

    void SetUp() override {
        state::ResetProgram();
        calls = {};
        model::FillDefaultTables(p.rateLists, p.memLists);
        model::Services& h = model::Hooks();
        h.RefreshAllViews = [this] { ++calls.refreshAllViews; };
        h.RefreshCursorReadouts = [this] { ++calls.refreshCursorReadouts; };
        h.CalcTrigLevel = [this] { ++calls.calcTrigLevel; };
        h.ApplyTrigSourceColor = [this] { ++calls.applyTrigSourceColor; };
        h.SetTrigSlope = [this] { ++calls.setTrigSlope; };
        h.BuildTriggerBitTable = [this] { ++calls.buildTriggerBitTable; };
        p.views.WinLast = 1;
        for (int v = 0; v < 2; ++v) {
            views_[v] = std::make_unique<views::form1>(mainwindow::MainWindow());
            p.views.Wins[v] = views_[v].get();
            for (int i = 0; i < 15; ++i) {
                views_[v]->Combo2.AddItem("zoom " + std::to_string(i));
            }
        }
        mainwindow::MainWindow().munTiming[0].SetChecked(true);
        mainwindow::MainWindow().munTiming[1].SetChecked(false);
    }

    void TearDown() override {
        p.views.Wins = {};
        for (auto& view : views_) {
            view.reset();
        }
        model::Hooks() = {};
        mainwindow::DestroyWindows();
    }

    views::form1& View(int v) { return *views_[v]; }
    mainwindow::DsoQ7& Main() { return mainwindow::MainWindow(); }
    setup::Form2& F2() { return setup::Form2Window(); }

    state::ProgramState& p = state::Program();
    Calls calls;

  private:
    std::array<std::unique_ptr<views::form1>, 2> views_;
};
