/*
 * Lays out the start-up dialog and turns the user's answers into program state. OK settles the
 * model first, taking a demo model only if the model code is still 0, then derives the memory code
 * from it, and then applies the simulated expansion. Closing the window skips all of that. Both
 * ways out set the reply and go through TakeReply, which saves the views box and, while the
 * monitor options are visible, the monitor choice.
 */
#include "app/mainwindow/mdi_sdi.h"

#include <algorithm>
#include <array>

#include "app/mainwindow/dso_q7.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "dsodriver/api/records.h"

namespace mainwindow {

namespace {

struct Place {
    double left, top, width, height; // twips
};

struct DemoBox {
    const char* caption;
    Place place;
    DemoModel model;
};

// A row's position is its Check1 index and the number kept in DemoModelChoice, so reordering rows
// changes what kDefaultDemoModel selects. Fewer than kDemoModelBoxes rows would still compile,
// leaving the rest with null captions.
constexpr std::array<DemoBox, kDemoModelBoxes> kDemoBoxes{{
    {"DSO-Q702A_M2", {240, 120, 1695, 255}, {38, 2}},
    {"DSO-Q702A_M512", {240, 360, 1695, 255}, {38, 512}},
    {"DSO-Q702A_G2", {240, 600, 1575, 255}, {34, 2}},
    {"DSO-Q702A_G512", {240, 840, 1812, 255}, {34, 512}},
    {"DSO-Q704A_M2", {2160, 120, 1572, 255}, {39, 2}},
    {"DSO-Q704A_M512", {2160, 360, 1692, 255}, {39, 512}},
    {"DSO-Q704A_G2", {2160, 600, 1572, 255}, {35, 2}},
    {"DSO-Q704A_G512", {2160, 840, 1692, 255}, {35, 512}},
    {"DSO-Q704B_G512", {2160, 1080, 1692, 255}, {47, 512}},
    {"DSO-Q708A_G512", {3960, 120, 1692, 255}, {49, 512}},
    {"DSO-Q708B_G512", {3960, 360, 1692, 255}, {50, 512}},
}};

// The model the OK button takes when nothing answered, before the chosen box is looked up.
constexpr DemoModel kFallbackDemoModel{35, 512};

struct MemCodeRow {
    std::uint8_t modelCode;
    std::uint8_t memCode;
};
constexpr std::array<MemCodeRow, 11> kOkMemCodes{{
    {38, 17},
    {34, 18},
    {35, 18},
    {39, 18},
    {49, 18},
    {44, 21},
    {45, 21},
    {46, 21},
    {47, 21},
    {50, 21},
    {0, 0}, // end mark, never matched: model 0 keeps its code
}};

constexpr double kInnerWidth = 7152;
constexpr double kInnerHeight = 5472;
constexpr Place kFrame3{120, 1320, 3972, 732};
constexpr Place kOption4{120, 360, 3612, 252}; // inside Frame3
constexpr Place kOneMonitor{240, 2160, 2472, 432};
constexpr Place kMoreMonitors{240, 2520, 2172, 432};
constexpr Place kLabel1{240, 3000, 4452, 252};
constexpr Place kLabel4{240, 3360, 4452, 252};
constexpr Place kLabel2{240, 3720, 4572, 372};
constexpr Place kLabel3{240, 4200, 4572, 612};
constexpr Place kCheck2{240, 4920, 4455, 255};
constexpr Place kCommand1{5880, 480, 1152, 492};
constexpr std::uint8_t kOneMonitorTrue = 255;

// The dialog ends when the user closes it; its views box is kept for the waiting caller.
bool viewsBoxTicked = false;

void MoveTo(tk::Control& control, const Place& p) {
    control.Move(p.left, p.top, p.width, p.height);
}

} // namespace

bool ViewsBoxTickedAtReply() {
    return viewsBoxTicked;
}

std::optional<DemoModel> DemoModelOfBox(int box) {
    // Guards the array access, as the index comes from stored state: -1 and 11 both give no model.
    if (box < 0 || box >= kDemoModelBoxes) {
        return std::nullopt;
    }
    return kDemoBoxes[static_cast<std::size_t>(box)].model;
}

std::optional<std::uint8_t> OkMemCode(std::uint8_t modelCode) {
    // The search stops before the end mark and uses that position as "not found". Model 44 gives
    // 21, while model 0 gives nothing although the mark itself holds 0.
    const auto* row = std::find_if(kOkMemCodes.begin(), kOkMemCodes.end() - 1,
                                   [&](const MemCodeRow& r) { return r.modelCode == modelCode; });
    if (row == kOkMemCodes.end() - 1) {
        return std::nullopt;
    }
    return row->memCode;
}

MDI_SDI::MDI_SDI()
    : tk::Form(tk::FormKind::Dialog), Frame3(*this, "Expand to 32 channels LA"),
      Label1(*this, "Label1"), Label4(*this, "Label4"), Label2(*this, "Label2"),
      Label3(*this, "Label3"), Check2(*this, "Open two timings when available memory is less"),
      Command1(*this, "OK") {
    SetCaption("MDI_SDI selection");
    Move(Left(), Top(), kInnerWidth, kInnerHeight);
    for (int i = 0; i < kDemoModelBoxes; ++i) {
        const DemoBox& d = kDemoBoxes[static_cast<std::size_t>(i)];
        // Load creates the box under index i, so Check1's indexes match the rows of kDemoBoxes.
        tk::CheckBox& box = Check1.Load(i, *this, d.caption);
        MoveTo(box, d.place);
        box.SetVisible(false);
    }
    MoveTo(Frame3, kFrame3);
    MoveTo(Option4.Load(0, Frame3, "Attach LAJ818(32 channels logic analyzer)"), kOption4);
    MoveTo(Option1.Load(0, *this, "One monitor."), kOneMonitor);
    MoveTo(Option1.Load(1, *this, "More than one monitor."), kMoreMonitors);
    // One monitor is the preset answer, so TakeReply stores kOneMonitorTrue unless the user picks
    // the other option.
    Option1[0].SetValue(true);
    MoveTo(Label1, kLabel1);
    MoveTo(Label4, kLabel4);
    MoveTo(Label2, kLabel2);
    MoveTo(Label3, kLabel3);
    MoveTo(Check2, kCheck2);
    MoveTo(Command1, kCommand1);
    Check1.Wire(&tk::CheckBox::Click, [this](int i) { Check1_Click(i); });
    Command1.Click = [this] { Command1_Click(); };
}

void MDI_SDI::Check1_Click(int index) {
    // Only the index is noted here; the model is not touched until OK is pressed.
    state::Program().ui.DemoModelChoice = index;
}

void MDI_SDI::Command1_Click() {
    state::ProgramState& p = state::Program();
    bool anyTicked = false;
    Check1.ForEach([&](int, tk::CheckBox& box) { anyTicked = anyTicked || box.Value() == 1; });
    // With no box ticked, an index left from an earlier click must not count, so the default
    // replaces it.
    if (!anyTicked) {
        p.ui.DemoModelChoice = kDefaultDemoModel;
    }
    std::int32_t& levels = p.driver.DsoState[dsow3::state::kTriggerLevelCount];
    // Model code 0 means no model is set yet; a code already present is kept along with its
    // trigger levels. With no box ticked, choice 7 gives model 35 and 512 levels, and the lookup
    // below then gives memory code 18.
    if (p.model.ModelCode == 0) {
        const DemoModel demo = DemoModelOfBox(p.ui.DemoModelChoice).value_or(kFallbackDemoModel);
        p.model.ModelCode = demo.modelCode;
        levels = demo.triggerLevels;
        setup::Form2& form2 = setup::Form2Window();
        form2.Label4.SetVisible(true);
        form2.Combo2.SetVisible(true);
    }
    // Has to follow the demo choice, since it reads the model code that may just have been set. A
    // model without a row keeps its present memory code.
    if (const auto memCode = OkMemCode(p.model.ModelCode)) {
        p.model.MemCode = *memCode;
    }
    // An unticked box clears nothing, so an expansion already recorded stays on and still shows
    // the pod item below.
    if (Option4[0].Value()) {
        p.model.laJ313mode = 1;
        p.driver.LaPresent[0] = 1;
    }
    MainWindow().pod.SetVisible(p.model.laJ313mode != 0);
    p.ui.MdiSdiReply = kReplyOk;
    TakeReply();
}

// Closing counts as a reply too, which lets the waiting caller go on, but the model, memory code
// and expansion keep their values. Cancel is left as passed in.
void MDI_SDI::Form_Unload(int& Cancel) {
    (void)Cancel;
    state::Program().ui.MdiSdiReply = kReplyOk;
    TakeReply();
}

void MDI_SDI::HideStartupChoices() {
    Option1.ForEach([](int, tk::OptionButton& option) { option.SetVisible(false); });
    for (tk::Label* label : {&Label1, &Label2, &Label3, &Label4}) {
        label->SetVisible(false);
    }
    Check2.SetVisible(false);
}

void MDI_SDI::TakeReply() {
    viewsBoxTicked = Check2.Value() == 1;
    // After HideStartupChoices the monitor options are hidden and were not asked about, so the
    // stored OneMonitor is kept.
    if (Option1[0].Visible()) {
        state::Program().views.OneMonitor = Option1[0].Value() ? kOneMonitorTrue : 0;
    }
}

} // namespace mainwindow
