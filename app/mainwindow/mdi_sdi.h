#pragma once
// The start-up dialog: the memory report, the offer of more timing views, one monitor or
// several, and, when nothing answered the detection, the demo model and the simulated
// 32-channel expansion. It is not modal: the caller shows it and runs window events until
// MdiSdiReply reads "OK", which its OK button and its closing both set.

#include <cstdint>
#include <optional>

#include "toolkit/buttons.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

namespace mainwindow {

inline constexpr int kDemoModelBoxes = 11;    // Check1(0..10)
inline constexpr int kDefaultDemoModel = 7;   // "DSO-Q704A_G512"
inline constexpr const char* kReplyOk = "OK"; // MdiSdiReply once the user has left the dialog

// What a demo-model box stands for.
struct DemoModel {
    std::uint8_t modelCode;
    std::int32_t triggerLevels;
};
// The model of box 0..10; none for another index.
std::optional<DemoModel> DemoModelOfBox(int box);
// The memory code the OK button gives a model; none where the detection's code stays.
std::optional<std::uint8_t> OkMemCode(std::uint8_t modelCode);

class MDI_SDI : public tk::Form {
  public:
    MDI_SDI();

    tk::ControlArray<tk::CheckBox> Check1;      // (0..10) demo models; hidden as designed
    tk::Frame Frame3;                           // "Expand to 32 channels LA"
    tk::ControlArray<tk::OptionButton> Option4; // (0) inside Frame3: the simulated expansion
    tk::ControlArray<tk::OptionButton> Option1; // (0) one monitor, (1) more than one
    tk::Label Label1, Label4, Label2, Label3;   // memory report and the views offer
    tk::CheckBox Check2;                        // more timing views
    tk::CommandButton Command1;                 // "OK"

    void Check1_Click(int index);
    void Command1_Click();
    void Form_Unload(int& Cancel) override;

    // The dialog of "&Reset": only the demo-model boxes, the expansion frame and OK remain.
    void HideStartupChoices();

  private:
    // OneMonitor from the monitor options while they are shown, and the views box.
    void TakeReply();
};

// Whether the views box Check2 was ticked when the user last left the dialog (OK or close).
bool ViewsBoxTickedAtReply();

// The start-up dialog, created hidden and loaded the first time it is touched
// (app/mainwindow/windows.cpp).
MDI_SDI& StartupDialog();
// The dialog when it exists; never creates it.
MDI_SDI* StartupDialogIfLoaded();

} // namespace mainwindow
