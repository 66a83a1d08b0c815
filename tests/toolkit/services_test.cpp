#include "toolkit/services.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/toolkit/scripted_services.h"
#include "toolkit/file_filter.h"
#include "toolkit/qt_services.h"

namespace {

using tk::MsgBoxResult;
using tk::MsgBoxStyle;

TEST(Services, FormsReachTheInstalledServicesThroughOneSeam) {
    // Declared outside the scope so that its records can still be read once it is uninstalled, and
    // so that it outlives its installation.
    tk::testing::ScriptedServices script;
    {
        tk::testing::ScopedServices scope(script);
        // Answers leave from the front, so the first box gets Retry and the second Cancel.
        script.msgBoxAnswers = {MsgBoxResult::Retry, MsgBoxResult::Cancel};
        EXPECT_EQ(tk::MsgBox("No instrument", MsgBoxStyle::RetryCancel, "Reset Hardware"),
                  MsgBoxResult::Retry);
        EXPECT_EQ(tk::MsgBox("No instrument", MsgBoxStyle::RetryCancel, "Reset Hardware"),
                  MsgBoxResult::Cancel);
        script.inputAnswers = {"1250"};
        EXPECT_EQ(tk::InputBox("Current period :", "A1 Time interval jitter", "1"), "1250");
        // Both file dialogs draw on this one queue: the open dialog takes the cancel and the save
        // dialog the path.
        script.fileAnswers = {std::nullopt, std::string("/tmp/a.Dso")};
        EXPECT_EQ(tk::ShowOpen({"Open", "/tmp", "Dso Files (*.Dso)|*.Dso", "", 1}), std::nullopt);
        EXPECT_EQ(tk::ShowSave({"Save Data As", "/tmp", "Dso File (*.Dso)|*.Dso", "", 1}),
                  "/tmp/a.Dso");
        script.colorAnswers = {tk::OleColor{0x00FF0000}};
        EXPECT_EQ(tk::ShowColor(0x000000FF), tk::OleColor{0x00FF0000});
        script.printerAnswers = {true};
        EXPECT_TRUE(tk::ShowPrinter(tk::Printer()));
        EXPECT_TRUE(tk::StartProcess("/usr/bin/dsoR5xx", {}));
        EXPECT_TRUE(tk::OpenDocument("/start/manual.htm"));
        tk::DoEvents();
    }
    // Must hold before the elements are indexed below.
    ASSERT_EQ(script.msgBoxes.size(), 2u);
    EXPECT_EQ(script.msgBoxes[0].title, "Reset Hardware");
    EXPECT_EQ(script.msgBoxes[0].buttons, MsgBoxStyle::RetryCancel);
    EXPECT_EQ(script.openDialogs.at(0).filter, "Dso Files (*.Dso)|*.Dso");
    EXPECT_EQ(script.saveDialogs.at(0).title, "Save Data As");
    EXPECT_EQ(script.colorDialogs.at(0), 0x000000FFu);
    EXPECT_EQ(script.printerDialogs, 1);
    EXPECT_EQ(script.processes.at(0).program, "/usr/bin/dsoR5xx");
    EXPECT_EQ(script.documents.at(0), "/start/manual.htm");
    EXPECT_EQ(script.doEventsCalls, 1);
    // Every question found its scripted answer, so none fell back to a default.
    EXPECT_EQ(script.unscripted, 0);
    // Uninstalled again: the Qt implementation serves.
    EXPECT_NE(dynamic_cast<tk::QtServices*>(&tk::CurrentServices()), nullptr);
}

struct UnscriptedCase {
    MsgBoxStyle buttons;
    MsgBoxResult answer;
};

void PrintTo(const UnscriptedCase& c, std::ostream* os) {
    *os << "style " << static_cast<int>(c.buttons);
}

class UnscriptedAnswers : public ::testing::TestWithParam<UnscriptedCase> {};

// The queue is left empty on purpose, so each style must give its default answer and count exactly
// one unscripted call.
TEST_P(UnscriptedAnswers, AreTheSetsCancelLikeAnswerAndCounted) {
    tk::testing::ScriptedServices script;
    tk::testing::ScopedServices scope(script);
    EXPECT_EQ(tk::MsgBox("?", GetParam().buttons), GetParam().answer);
    EXPECT_EQ(script.unscripted, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnscriptedAnswers,
    ::testing::Values(UnscriptedCase{MsgBoxStyle::OkOnly, MsgBoxResult::Ok},
                      UnscriptedCase{MsgBoxStyle::OkCancel, MsgBoxResult::Cancel},
                      UnscriptedCase{MsgBoxStyle::AbortRetryIgnore, MsgBoxResult::Abort},
                      UnscriptedCase{MsgBoxStyle::YesNoCancel, MsgBoxResult::Cancel},
                      UnscriptedCase{MsgBoxStyle::YesNo, MsgBoxResult::No},
                      UnscriptedCase{MsgBoxStyle::RetryCancel, MsgBoxResult::Cancel}));

TEST(Services, ScriptedEventPumpRunsNestedWork) {
    tk::testing::ScriptedServices script;
    tk::testing::ScopedServices scope(script);
    bool stop = false;
    // The hook runs inside DoEvents, so the loop sees the flag right after the call that set it:
    // calls 0 and 1 leave it false and call 2 ends the loop after three passes.
    script.onDoEvents = [&](int call) { stop = call == 2; }; // "stop" pressed on the third pass
    int passes = 0;
    while (!stop) {
        ++passes;
        tk::DoEvents();
    }
    EXPECT_EQ(passes, 3);
}

struct ButtonSetCase {
    MsgBoxStyle style;
    QMessageBox::StandardButtons buttons;
};

void PrintTo(const ButtonSetCase& c, std::ostream* os) {
    *os << "style " << static_cast<int>(c.style);
}

class QtButtonSets : public ::testing::TestWithParam<ButtonSetCase> {};

// Compares the whole flag set, so an extra button fails as surely as a missing one.
TEST_P(QtButtonSets, OfferExactlyTheSetsButtons) {
    EXPECT_EQ(tk::ButtonsOf(GetParam().style), GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QtButtonSets,
    ::testing::Values(ButtonSetCase{MsgBoxStyle::OkOnly, QMessageBox::Ok},
                      ButtonSetCase{MsgBoxStyle::OkCancel, QMessageBox::Ok | QMessageBox::Cancel},
                      ButtonSetCase{MsgBoxStyle::AbortRetryIgnore,
                                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
                      ButtonSetCase{MsgBoxStyle::YesNoCancel,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
                      ButtonSetCase{MsgBoxStyle::YesNo, QMessageBox::Yes | QMessageBox::No},
                      ButtonSetCase{MsgBoxStyle::RetryCancel,
                                    QMessageBox::Retry | QMessageBox::Cancel}));

// NoButton stands for a box closed without a choice. The answer then depends on the style: Yes/No
// gives No, and a lone Ok button still gives Ok.
TEST(QtServices, AnswersAreTheButtonPressedOrTheSetsCloseAnswer) {
    EXPECT_EQ(tk::AnswerOf(QMessageBox::Yes, MsgBoxStyle::YesNo), MsgBoxResult::Yes);
    EXPECT_EQ(tk::AnswerOf(QMessageBox::Retry, MsgBoxStyle::RetryCancel), MsgBoxResult::Retry);
    EXPECT_EQ(tk::AnswerOf(QMessageBox::Ignore, MsgBoxStyle::AbortRetryIgnore),
              MsgBoxResult::Ignore);
    // Closed with the window's close box or Escape.
    EXPECT_EQ(tk::AnswerOf(QMessageBox::NoButton, MsgBoxStyle::YesNo), MsgBoxResult::No);
    EXPECT_EQ(tk::AnswerOf(QMessageBox::NoButton, MsgBoxStyle::OkOnly), MsgBoxResult::Ok);
    EXPECT_EQ(tk::AnswerOf(QMessageBox::NoButton, MsgBoxStyle::RetryCancel), MsgBoxResult::Cancel);
}

TEST(FileFilter, ParsesDescriptionAndPatternPairs) {
    // The bars cut this into five pieces: two pairs of description and patterns, and a last
    // description without patterns, which is dropped. Semicolons split the second pair's patterns
    // in two.
    const auto entries = tk::ParseFileFilter("Cfg File (*.ini)|*.ini|All|*.dso;*.cfg|Dangling");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].description, "Cfg File (*.ini)");
    EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.ini"}));
    EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.dso", "*.cfg"}));
    // A description that already shows its pattern is passed on as it is, while "All" gets its
    // patterns appended in brackets, parted by a blank.
    EXPECT_EQ(tk::QtNameFilters(entries), (QStringList{"Cfg File (*.ini)", "All (*.dso *.cfg)"}));
    EXPECT_TRUE(tk::ParseFileFilter("").empty());
}

TEST(FileDialog, FiltersMatchNamesWhateverTheirCase) {
    // Removes the directory and the files made in it when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"DsoW3xx.ini", "capture.DSO", "notes.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The filter number counts from 1, so 2 preselects the Dso entry. The last argument chooses
    // between opening, false, and saving, true.
    const auto dialog =
        tk::MakeFileDialog({"Load Setting", dir.path().toStdString(),
                            "Cfg File (*.INI)|*.INI|Dso Files (*.dso)|*.dso", "", 2},
                           false);
    EXPECT_FALSE(dialog->filter() & QDir::CaseSensitive);
    EXPECT_EQ(dialog->selectedNameFilter(), "Dso Files (*.dso)");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // The dialog is never shown, so its filter flags are applied to a plain directory listing.
    // Without the case flag *.INI finds DsoW3xx.ini and *.dso finds capture.DSO, even on a file
    // system that tells cases apart.
    const QDir d(dir.path());
    EXPECT_EQ(d.entryList({"*.INI"}, dialog->filter()), QStringList{"DsoW3xx.ini"});
    EXPECT_EQ(d.entryList({"*.dso"}, dialog->filter()), QStringList{"capture.DSO"});

    const auto save = tk::MakeFileDialog(
        {"Save Setting As", dir.path().toStdString(), "Cfg File (*.ini)|*.ini", "Default", 1},
        true);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    // With this option set, the Qt dialog does not ask before an existing file is chosen.
    EXPECT_TRUE(save->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save->windowTitle(), "Save Setting As");
}

TEST(QtServices, StartProcessPassesArgumentsWithoutAShell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A shell would split this name and run the part after ";".
    const std::string name = dir.filePath("a b;touch injected").toStdString();
    tk::QtServices qt;
    ASSERT_TRUE(qt.StartProcess("/usr/bin/touch", {name}));
    QElapsedTimer t;
    t.start();
    // A successful start does not mean the program has done its work, so the test polls for the
    // file for up to five seconds.
    while (!QFile::exists(QString::fromStdString(name)) && t.elapsed() < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(name)));
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
    // A program that cannot be started is reported through the return value.
    EXPECT_FALSE(qt.StartProcess("/nonexistent/program", {}));
}

TEST(QtServices, DoEventsRunsPendingEvents) {
    tk::QtServices qt;
    bool ran = false;
    // A zero timer fires only when events are processed, so the flag can turn true only inside
    // DoEvents.
    QTimer::singleShot(0, [&] { ran = true; });
    qt.DoEvents();
    EXPECT_TRUE(ran);
}

TEST(QtServices, WaitEventsReturnsWhenNothingArrives) {
    tk::QtServices qt;
    bool ran = false;
    // The pending timer must be served by the waiting call itself, even with a limit of one
    // millisecond.
    QTimer::singleShot(0, [&] { ran = true; });
    qt.WaitEvents(1);
    EXPECT_TRUE(ran);
    qt.WaitEvents(1); // nothing pending: bounded by its own wake-up
}

TEST(Services, PrinterIsOneObjectForTheWholeRun) {
    QPrinter& p = tk::Printer();
    // The setting must be visible through a second call, which shows that callers share one
    // printer and its state. It also stays set for later code in the same program.
    p.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_EQ(&tk::Printer(), &p);
    EXPECT_EQ(tk::Printer().outputFormat(), QPrinter::PdfFormat);
}

} // namespace
