// The trigger window's count boxes in the running program: a count the level cannot take as
// typed is corrected without a word, when the box is left and when "Update" is pressed; the one
// message the Update may show is the two-level one.

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "app/setup/trig.h"
#include "dsodriver/api/dsow3.h"
#include "tests/app/program/program_fixture.h"

namespace program_test {
namespace {

constexpr const char* kTwoLevelsOnly = "Hardware only support 2 trigger levels.";

class TriggerCounts : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnTheDemoModel();
        Main().mnutrigger.Action()->trigger();
        services_.msgBoxes.clear();
    }

    setup::trig& Trig() { return setup::TrigWindow(); }

    // Row `row` waits for Word0, its count typed as a person types it and the box left.
    void TypeCount(int row, const std::string& text) {
        Trig().Combo2[row].SetListIndex(1);
        QLineEdit* box = Trig().Text3[row].Edit();
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(text));
        ASSERT_EQ(Trig().Text3[row].Text(), text);
        QFocusEvent left(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &left);
    }

    void PressUpdate() { static_cast<QPushButton*>(Trig().Command1.Widget())->click(); }

    const state::TriggerProgram& t = p.trigProgram;
};

TEST_F(TriggerCounts, CountsOutsideTheLimitsAreCorrectedWithoutAWord) {
    struct Row {
        const char* typed;
        std::int32_t count;
        const char* shown;
    };
    const Row rows[] = {{"5000", 4095, " 4095"}, {"abc", 1, " 1"}, {"0", 1, " 1"},
                        {"12.5", 12, " 12"},     {"-3", 1, " 1"},  {"250", 250, " 250"}};
    const int first = Trig().VScroll2.Value();
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        SCOPED_TRACE(rows[r].typed);
        TypeCount(r, rows[r].typed);
        // Left, the box keeps the text; the level holds the count it stands for.
        EXPECT_EQ(Trig().Text3[r].Text(), rows[r].typed);
        EXPECT_EQ(t.LvCount[static_cast<std::size_t>(first + r)], rows[r].count);
    }
    PressUpdate();
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        SCOPED_TRACE(rows[r].typed);
        EXPECT_EQ(Trig().Text3[r].Text(), rows[r].shown);
        EXPECT_EQ(t.LvCount[static_cast<std::size_t>(first + r)], rows[r].count);
    }
    EXPECT_TRUE(services_.msgBoxes.empty());
}

// On a board with two trigger levels the Update clears the levels past 1 and says so once,
// with nothing about the counts it corrected.
TEST_F(TriggerCounts, TheTwoLevelMessageIsTheOnlyOne) {
    p.driver.DsoState[dsow3::state::kTriggerLevelCount] = 2;
    TypeCount(0, "9999");
    TypeCount(3, "abc");
    PressUpdate();
    EXPECT_EQ(t.trigseq[static_cast<std::size_t>(Trig().VScroll2.Value() + 3)], 0);
    EXPECT_EQ(Trig().Text3[0].Text(), " 4095");
    ASSERT_EQ(services_.msgBoxes.size(), 1u);
    EXPECT_EQ(services_.msgBoxes[0].prompt, kTwoLevelsOnly);
}

} // namespace
} // namespace program_test
