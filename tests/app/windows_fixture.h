#pragma once
// A fresh program for each test: zeroed records with the default tables, new windows, two
// timing views (view 0 open, view 1 closed), and a count of the views' redraws.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/mainwindow/dso_q7.h"
#include "app/model/rate_lists.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/central_redraw.h"
#include "app/routines/mainwindow/windows.h"
#include "app/setup/form2.h"
#include "app/views/form1.h"

class WindowsTest : public ::testing::Test {
  protected:
    // How many times the views were redrawn since the test began (or since ResetRedraws).
    int Redraws() const { return views::RedrawCount() - redrawBase_; }
    void ResetRedraws() { redrawBase_ = views::RedrawCount(); }

    void SetUp() override {
        state::ResetProgram();
        ResetRedraws();
        model::FillDefaultTables(p.rateLists, p.memLists);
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
        mainwindow::DestroyWindows();
    }

    views::form1& View(int v) { return *views_[v]; }
    mainwindow::DsoQ7& Main() { return mainwindow::MainWindow(); }
    setup::Form2& F2() { return setup::Form2Window(); }

    state::ProgramState& p = state::Program();

  private:
    std::array<std::unique_ptr<views::form1>, 2> views_;
    int redrawBase_ = 0;
};
