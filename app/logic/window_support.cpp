/*
 * Places set-up windows at a fixed screen spot and turns back typed text that the single-byte code
 * page cannot hold, restoring the caller's earlier text.
 */
#include "app/logic/window_support.h"

#include "app/mainwindow/tool_placement.h"
#include "toolkit/form.h"
#include "toolkit/services.h"
#include "toolkit/text/code_page.h"
#include "toolkit/text_box.h"

namespace logic {

namespace {

constexpr int kSetupLeft = 100; // screen pixels
constexpr int kSetupTop = 120;
constexpr char kRefusedText[] =
    "This text holds a character that cannot be stored. Use the printable characters of the "
    "Western European (Windows-1252) code page.";

} // namespace

void ShowSetupWindow(tk::Form& form) {
    views::ShowOnTop(form, kSetupLeft, kSetupTop, true);
    form.Show();
}

bool AcceptTyped(tk::TextBox& box, const std::string& previous) {
    if (tk::IsStorableText(box.Text())) {
        return true;
    }
    tk::MsgBox(kRefusedText, tk::MsgBoxStyle::OkOnly);
    // `previous` should itself be storable: setting it runs the box's handler, which may check the
    // text again.
    box.SetText(previous);
    return false;
}

} // namespace logic
