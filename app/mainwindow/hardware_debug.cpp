/*
 * Carries the user's choices in the hardware-debug window into the program state and into bytes of
 * DsoShadow. Fill goes the other way and copies the stored choices and code into the controls. The
 * flag filling_ ties the two directions together: while it is raised, the handlers leave the
 * stored modes and the driver bytes alone. The test list also depends on the access code, which
 * Text1_Change stores on every edit and Combo1_Click checks again.
 */
#include "app/mainwindow/hardware_debug.h"

#include <array>

#include "app/mainwindow/form_font.h"

#include "app/model/state/program_state.h"

namespace mainwindow {

namespace {

constexpr double kWidth = 5832, kHeight = 4404;
constexpr std::array<const char*, 7> kTests{
    "AD u60,u57,u29,u34", "AD u46,u52,u37,u39", "RAM u12", "RAM u49", "RAM All", "U52", "NO"};
constexpr std::array<const char*, 2> kAmplifier{"Amplify adjust", "Amplify not adjust"};
constexpr int kFirstRamTest = 2, kLastRamTest = 4; // the RAM tests end the trigger waits
constexpr int kAmplifyNotAdjust = 1;

// Keeps a flag raised for a scope.
class Raised {
  public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    // Lowers the flag outright instead of restoring its earlier value, so two of these must not be
    // nested on one flag.
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

  private:
    bool& flag_;
};

} // namespace

testhardware::testhardware()
    : tk::Form(tk::FormKind::Free), Label1(*this, "Pass word"), Text1(*this, "XXXX"),
      Command1(*this, "OK"), Label2(*this, "Comment1"), Combo1(*this), Label3(*this, "comment2"),
      Combo2(*this) {
    SetCaption("Hardware debug for exclusive agent only");
    UseFormFont(*Window());
    Move(0, 0, kWidth, kHeight);
    Label1.Move(360, 600, 1095, 285);
    Text1.Move(1560, 600, 2055, 285);
    Command1.Move(3840, 600, 1215, 375);
    Label2.Move(360, 1320, 1095, 285);
    Combo1.Move(1560, 1320, 3495, 315);
    Label3.Move(360, 2040, 1095, 285);
    Combo2.Move(1560, 2160, 3495, 315);
    for (const char* text : kTests) {
        Combo1.AddItem(text);
    }
    for (const char* text : kAmplifier) {
        Combo2.AddItem(text);
    }
    // Connected last, so filling the lists above cannot run the handlers.
    Text1.Change = [this] { Text1_Change(); };
    Combo1.Click = [this] { Combo1_Click(); };
    Combo2.Click = [this] { Combo2_Click(); };
}

void testhardware::Fill() {
    const state::HardwareTest& t = state::Program().hardwareTest;
    // Must come before the first setter, because a setter that raises Click or Change would
    // otherwise write back into the state being shown.
    const Raised filling(filling_);
    Combo1.SetListIndex(t.TestMode);
    Combo2.SetListIndex(t.TestMode2);
    Text1.SetText(t.TestCodeText);
}

// Leaving the access code also ends a chosen test, so that what the list shows ("NO") is what
// the hardware does.
void testhardware::Text1_Change() {
    state::ProgramState& p = state::Program();
    p.hardwareTest.TestCodeText = Text1.Text();
    if (state::TestCodeAccepted(p.hardwareTest.TestCodeText)) {
        return;
    }
    // The refused code is already stored, so a Click raised by this line returns early in
    // Combo1_Click. That is why the mode and the driver byte are reset separately below.
    Combo1.SetListIndex(state::kTestNone);
    if (!filling_) {
        p.hardwareTest.TestMode = state::kTestNone;
        p.driver.DsoShadow[dsow3::shadow::kTestMode] = state::kTestNone;
    }
}

void testhardware::Combo1_Click() {
    state::ProgramState& p = state::Program();
    const int index = Combo1.ListIndex();
    // An index below 0 means no row is selected, and it must not reach the unsigned byte casts
    // below.
    if (filling_ || index < 0 || !state::TestCodeAccepted(p.hardwareTest.TestCodeText)) {
        return;
    }
    p.hardwareTest.TestMode = static_cast<std::uint8_t>(index);
    if (index >= kFirstRamTest && index <= kLastRamTest) {
        p.ui.SettingsChanged = 1;
    }
    p.driver.DsoShadow[dsow3::shadow::kTestMode] = static_cast<std::uint8_t>(index);
}

void testhardware::Combo2_Click() {
    state::ProgramState& p = state::Program();
    const int index = Combo2.ListIndex();
    if (filling_ || index < 0) {
        return;
    }
    p.hardwareTest.TestMode2 = static_cast<std::uint8_t>(index);
    // The byte is the reverse of the row number: row 0, "Amplify adjust", writes 1 and row 1
    // writes 0. The access code plays no part here.
    p.driver.DsoShadow[dsow3::shadow::kDetected] = index == kAmplifyNotAdjust ? 0 : 1;
}

} // namespace mainwindow
