// One QApplication for a whole test program, made before the first test and ended after the
// last. Link the `toolkit_qt_app` object library into a test to get it.
#include <memory>

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

class QtAppEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // A fixed locale, so that no test depends on the machine's settings.
        QLocale::setDefault(QLocale::c());
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
    }

  private:
    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtApp =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

} // namespace
