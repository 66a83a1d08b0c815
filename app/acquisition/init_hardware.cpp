#include "app/acquisition/init_hardware.h"

#include <string>

#include "app/acquisition/detection_texts.h"
#include "app/acquisition/hardware_token.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/about_box.h"
#include "app/mainwindow/mdi_sdi.h"
#include "app/model/state/program_state.h"
#include "app/setup/form2.h"
#include "dsodriver/api/dsow3.h"
#include "ladriver/api/laj818.h"
#include "platform/sysinfo.h"
#include "toolkit/services.h"

namespace acquisition {

namespace {

constexpr std::uint16_t kUnusedPort = 956; // the logic-analyzer library ignores it
constexpr std::uint8_t kExpansionOff = 0;
constexpr std::uint8_t kExpansionOn = 1;

// The connection line; a code outside the tables keeps the text of the round before.
struct ConnectionTexts {
    std::string port;
    std::string link;

    void Update(int interfaceCode, int linkCode) {
        if (const auto text = PortText(interfaceCode))
            port = *text;
        if (const auto text = LinkText(linkCode))
            link = *text;
    }
    std::string Line() const { return port + link; }
};

// Asks both libraries which boards answer; the caller holds the hardware token.
void FindBoards(state::ProgramState& p) {
    state::DriverParams& d = p.driver;
    CheckWindowsVersion();
    d.DsoShadow[dsow3::shadow::kSecondBankFlag] = 1;
    p.model.HardwareFound =
        dsow3::FindHardware1(d.FoundModel.data(), d.DsoState, d.DsoShadow, d.OsPlatform);
    d.LaSettings[laj818::kSetExpansionMode] = laj818::ExpansionMarker;
    laj818::FindBoard1(kUnusedPort, d.LaPresent.data(), d.LaSlotKind.data(), d.LaSlotInfo.data(),
                       &d.LaProbeByte, d.LaSettings, d.LaStatus, 0, d.LaAux.data(), 0,
                       static_cast<std::int16_t>(d.OsPlatform));
}

// The model record and the logic modes from what the libraries reported; switches the
// oscilloscope's logic mode, so the caller holds the hardware token where a device is open.
void TakeDetection(state::ProgramState& p) {
    state::DriverParams& d = p.driver;
    p.model.HardwareFound = d.FoundModel[0];
    mainwindow::AboutWindow().Label13.SetCaption(
        d.DsoState[dsow3::state::kHardwareVersion] != 0 ? kHardwareVersion2 : kHardwareVersion1);
    p.model.ModelCode = d.FoundModel[0];
    p.model.MemCode = MemCodeFor(p.model.ModelCode);
    SetRecordLength(p.model);
    if (d.LaStatus[laj818::kStaExpansionKind] == 0) {
        p.model.laJ313mode = kExpansionOff;
        d.LaSettings[laj818::kSetExpansionMode] = 0;
        d.LaStatus[laj818::kStaChannelMode] = laj818::kMode8Channels;
    } else {
        p.model.laJ313mode = kExpansionOn;
        d.LaStatus[laj818::kStaChannelMode] = laj818::kMode16Channels;
    }
    dsow3::changeto8la(d.DsoState, d.DsoShadow, p.model.laJ313mode);
    if (IsEightChannelModel(p.model.ModelCode))
        dsow3::changeto8la(d.DsoState, d.DsoShadow, kExpansionOn);
}

// The windows detection prepares: the expansion frame, the one-channel controls, the "&Pod"
// menu and the demo-model boxes (all shown, with the frame, when nothing answered).
void ShowDetection(const state::ProgramState& p) {
    mainwindow::MDI_SDI& dialog = mainwindow::StartupDialog();
    dialog.Frame3.SetVisible(false);
    setup::Form2& form2 = setup::Form2Window();
    form2.Label4.SetVisible(true);
    form2.Combo2.SetVisible(true);
    mainwindow::MainWindow().pod.SetVisible(p.model.laJ313mode == kExpansionOn);
    const bool demo = p.model.ModelCode == 0;
    dialog.Check1.ForEach([demo](int, tk::CheckBox& box) {
        box.SetValue(0);
        box.SetVisible(demo);
    });
    if (demo)
        dialog.Frame3.SetVisible(true);
    const auto box =
        ModelCheckBox(p.model.ModelCode, p.driver.DsoState[dsow3::state::kTriggerLevelCount]);
    if (box && dialog.Check1.Exists(*box))
        dialog.Check1[*box].SetValue(1);
}

} // namespace

void CheckWindowsVersion() {
    state::Program().driver.OsPlatform = PlatformName(platform::GetPlatformId());
}

void InitHardware(SharedInstanceBlock& block) {
    state::ProgramState& p = state::Program();
    const ClaimResult claim = block.ClaimInstanceSlot();
    if (claim.alone)
        mainwindow::MainWindow().runprogram.SetEnabled(true);
    if (block.MemMapView != nullptr && !claim.claimed)
        tk::MsgBox(kAnotherCopyBusy, tk::MsgBoxStyle::OkOnly, "");
    if (!block.HasHardwareLock()) {
        // Nothing would keep another copy off the hardware: this copy asks no library, so none
        // opens a device, and it goes on as after a detection where nothing answered.
        tk::MsgBox(kNoHardwareLock, tk::MsgBoxStyle::OkOnly, "");
        CheckWindowsVersion();
        p.driver.FoundModel[0] = 0;
        p.driver.LaStatus[laj818::kStaExpansionKind] = 0;
        TakeDetection(p);
        ShowDetection(p);
        return;
    }
    if (block.MemMapView == nullptr)
        tk::MsgBox(kBlockNotShared, tk::MsgBoxStyle::OkOnly, "");

    const PlatformTexts platformTexts = PlatformTextsFor(platform::GetPlatformId());
    ConnectionTexts connection;
    for (;;) {
        // Each round talks to the hardware, so each holds the token while it does.
        WaitStartupTurn(block);
        FindBoards(p);
        TakeDetection(p);
        ReleaseHardwareToken(block);
        ShowDetection(p);
        connection.Update(p.driver.DsoShadow[dsow3::shadow::kInterfaceCode],
                          p.driver.DsoShadow[dsow3::shadow::kLinkCode]);
        const std::string report = ReportText(platformTexts, connection.Line());
        if (p.driver.FoundModel[0] != 0) {
            tk::MsgBox(report, tk::MsgBoxStyle::OkOnly, kReportTitle);
            return;
        }
        if (tk::MsgBox(report, tk::MsgBoxStyle::RetryCancel, kReportTitle) !=
            tk::MsgBoxResult::Retry)
            return;
    }
}

void InitHardware() {
    InitHardware(InstanceBlock());
}

} // namespace acquisition
