/*
 * Carries values between the capture code and the main window's controls and keeps no state of its
 * own. The functions fetch the window through Main() at the time of the call, except
 * AddToolbarButtons, which fills the window it is given. Lookups of a button give a pointer that
 * is tested before use, so a press on a missing button has no effect.
 */
#include "app/acquisition/toolbar_ui.h"

#include <string>

#include "app/acquisition/toolbar_icons.h"
#include "app/mainwindow/dso_q7.h"

namespace acquisition {

namespace {

mainwindow::DsoQ7& Main() {
    return mainwindow::MainWindow();
}

tk::ToolbarButton* ButtonOf(std::string_view key) {
    return Main().Toolbar1.ButtonByKey(std::string(key));
}

} // namespace

void AddToolbarButtons(mainwindow::DsoQ7& main) {
    tk::Toolbar& bar = main.Toolbar1;
    // A bar that already has buttons is left alone, so a second call adds no duplicates.
    if (bar.ButtonCount() > 0) {
        return;
    }
    for (const ToolbarKey& k : kToolbarKeys) {
        // The gap still takes up position 5, which keeps "Forcetrig" at position 6.
        if (k.key.empty()) {
            bar.AddButton({}, {}, tk::ButtonStyle::Placeholder);
            continue;
        }
        // The key names the button for the reader of the tip and for assistive tools; the
        // program's own tip follows it.
        const std::string key(k.key);
        tk::ToolbarButton& b = bar.AddButton(key, key + ": " + std::string(k.toolTip));
        b.SetImage(ToolbarIcon(k.key));
        b.SetAccessibleName(key);
    }
}

void ShowStatus(std::string_view text) {
    Main().Text21.SetText(std::string(text));
}

void ShowCount(std::int32_t count) {
    ShowCountText(std::to_string(count));
}

void ShowCountText(std::string_view text) {
    Main().Text22.SetText(std::string(text));
}

void SetGoPressed(bool pressed) {
    if (tk::ToolbarButton* go = ButtonOf(kKeyGo)) {
        go->SetValue(pressed);
    }
}

void SetStopPressed(bool pressed) {
    if (tk::ToolbarButton* stop = Main().Toolbar1.Button(kStopButton)) {
        stop->SetValue(pressed);
    }
}

bool AutoRoutingChecked() {
    return Main().data2timingbyauto.Checked();
}

bool PointRoutingChecked() {
    return Main().data2timing.Checked();
}

bool FilterChecked() {
    return Main().interpolatefilter.Checked();
}

bool SoftwareCaptureChecked() {
    return Main().instantshow.Checked();
}

bool TimingItemChecked(int view) {
    // Exists is asked first, so a view number without a menu item reads as unchecked and the array
    // is not indexed with it.
    return Main().munTiming.Exists(view) && Main().munTiming[view].Checked();
}

bool AnyRepeatSaveChecked() {
    bool any = false;
    Main().menutime.ForEach([&](int, tk::MenuItem& item) { any = any || item.Checked(); });
    return any;
}

void UncheckRepeatSave() {
    Main().menutime.ForEach([](int, tk::MenuItem& item) { item.SetChecked(false); });
}

} // namespace acquisition
