// One QApplication for a whole test program of the app folder; the program's windows end
// before it does.
#include <memory>

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "app/routines/mainwindow/windows.h"

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        mainwindow::DestroyWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
    }

  private:
    int argc_ = 1;
    char name_[16] = "app_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
