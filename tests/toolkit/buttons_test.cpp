/*
 * Tests when check boxes, option buttons and command buttons run their Click handlers, and what
 * state they end in. One form holds all the controls, and its handlers append to a shared log, so
 * comparing the log checks the number and order of handler runs together. Changes from code go
 * through SetValue, while user actions are imitated by calling click() on the underlying Qt
 * widget.
 */
#include "toolkit/buttons.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "toolkit/form.h"
#include "toolkit/label.h"

namespace {

class ButtonForm : public tk::Form {
  public:
    ButtonForm() : tk::Form(tk::FormKind::Free) {
        Check1.Click = [this] { log.push_back("Check1 " + std::to_string(Check1.Value())); };
        Check2.Click = [this] {
            log.push_back("Check2 " + std::to_string(Check2.Value()));
            // Paired boxes keep each other exclusive through their handlers.
            if (Check2.Value() == 1) {
                // Runs Check1's handler before this one returns, but only if Check1 was set;
                // clearing an already clear box logs nothing.
                Check1.SetValue(0);
            }
        };
        for (auto* o : {&Option1, &Option2, &Option3}) {
            // The pointer is captured by value, since the loop variable is gone by the time a
            // click arrives.
            o->Click = [this, o] { log.push_back(o->Caption()); };
        }
        Option4.Click = [this] { log.push_back("Option4"); };
        Command1.Click = [this] { log.push_back("Command1"); };
    }
    tk::CheckBox Check1{*this, "A"};
    tk::CheckBox Check2{*this, "B"};
    tk::OptionButton Option1{*this, "One"};
    tk::OptionButton Option2{*this, "Two"};
    tk::OptionButton Option3{*this, "Three"};
    tk::Frame Frame3{*this, "Expand"};
    // Its parent is the frame, not the form, which puts it in a separate option group. The frame
    // must be declared first because members are constructed in declaration order.
    tk::OptionButton Option4{Frame3, "Alone"};
    tk::CommandButton Command1{*this, "OK"};
    std::vector<std::string> log;
};

TEST(CheckBox, CodeAndUserChangesRunClickOnce) {
    ButtonForm f;
    EXPECT_TRUE(f.Check1.SetValue(1));
    EXPECT_TRUE(f.Check1.SetValue(1)); // the same: nothing
    // The return value tells whether the value was accepted, not whether it changed: repeating 1
    // gives true, while 2 is refused and leaves the log alone.
    EXPECT_FALSE(f.Check1.SetValue(2));
    EXPECT_EQ(f.log, (std::vector<std::string>{"Check1 1"}));
    EXPECT_TRUE(f.Check1.Box()->isChecked());

    f.Check1.Box()->click(); // the user clears it
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Check1 1", "Check1 0"}));
}

TEST(CheckBox, NestedHandlerKeepsAPairExclusive) {
    ButtonForm f;
    f.Check1.SetValue(1);
    f.log.clear();
    f.Check2.SetValue(1);
    // Check2 logs before it clears Check1, so the nested entry comes second.
    EXPECT_EQ(f.log, (std::vector<std::string>{"Check2 1", "Check1 0"}));
    EXPECT_EQ(f.Check1.Value(), 0);
}

TEST(OptionButton, SelectingOneClearsItsGroupWithoutTheirHandlers) {
    ButtonForm f;
    f.Option1.SetValue(true);
    f.Option4.SetValue(true); // another container: its own group
    f.Option2.SetValue(true);
    f.Option2.SetValue(true); // the same: nothing
    // Four calls leave three entries: the repeated selection adds none, and neither does Option1
    // when Option2 displaces it.
    EXPECT_EQ(f.log, (std::vector<std::string>{"One", "Option4", "Two"}));
    EXPECT_FALSE(f.Option1.Value());
    EXPECT_FALSE(f.Option1.Button()->isChecked());
    EXPECT_TRUE(f.Option2.Value());
    EXPECT_TRUE(f.Option4.Value());
}

TEST(OptionButton, UserClicksSelectButNeverClear) {
    ButtonForm f;
    f.Option3.Button()->click();
    f.Option3.Button()->click(); // on the selected one: stays selected, nothing runs
    EXPECT_EQ(f.log, (std::vector<std::string>{"Three"}));
    EXPECT_TRUE(f.Option3.Value());
    EXPECT_TRUE(f.Option3.Button()->isChecked());

    f.Option1.Button()->click();
    EXPECT_FALSE(f.Option3.Value());
    EXPECT_FALSE(f.Option3.Button()->isChecked());
}

TEST(OptionButton, CodeMayClearTheSelectedOneWithoutClick) {
    ButtonForm f;
    f.Option1.SetValue(true);
    // Drops the entry from selecting Option1, so the empty log at the end speaks for the clearing
    // alone.
    f.log.clear();
    f.Option1.SetValue(false);
    EXPECT_FALSE(f.Option1.Value());
    EXPECT_FALSE(f.Option1.Button()->isChecked());
    EXPECT_TRUE(f.log.empty());
}

TEST(CommandButton, UserPressRunsClick) {
    ButtonForm f;
    f.Command1.Button()->click();
    EXPECT_EQ(f.log, (std::vector<std::string>{"Command1"}));
    f.Command1.SetCaption("&Cancel");
    EXPECT_EQ(f.Command1.Caption(), "&Cancel");
}

} // namespace
