// The serial-trigger frame as a person sees it: in a real window under Xvfb, saved as
// serial_trigger_panel.png among the screenshots; skipped offscreen.
#include "app/setup/serial_compiler.h"
#include "tests/app/screenshot.h"
#include "tests/app/setup/serial_panel_fixture.h"

namespace {

using SerialPanelScreenshot = SerialPanelTest;

TEST_F(SerialPanelScreenshot, UartFrame) {
    DSO_SKIP_WITHOUT_DISPLAY();
    state::SerialTrigger& s = p.serialTrigger;
    s.trigserialmode = static_cast<std::uint8_t>(setup::SerialMode::Uart);
    s.SerialBaudIndex = 6; // 9600
    s.trigserialtext[0] = "C4";
    s.trigserialtext[1] = "5A";
    s.triggroupword = 16;
    panel->ShowSettings();
    panel->Frame2.SetVisible(true);
    form->SetCaption("trigger");
    form->Show();
    SaveScreenshot(form->Window(), "serial_trigger_panel");
}

TEST_F(SerialPanelScreenshot, I2cFrame) {
    DSO_SKIP_WITHOUT_DISPLAY();
    p.serialTrigger.trigserialmode = static_cast<std::uint8_t>(setup::SerialMode::I2c);
    p.serialTrigger.trigserialtext[0] = "50";
    panel->ShowSettings();
    panel->Frame2.SetVisible(true);
    form->SetCaption("trigger");
    form->Show();
    SaveScreenshot(form->Window(), "serial_trigger_panel_i2c");
}

} // namespace
