#pragma once
// What the logic-analyzer windows share: the busy test, placing a window on top, and the
// single-byte code page check of typed names.

#include <cstdint>
#include <string>

#include "app/model/state/program_state.h"

namespace tk {
class Form;
class TextBox;
} // namespace tk

namespace logic {

// The channel window holds this value while it loads a track into its controls.
inline constexpr std::uint8_t kLoadingTrack = 44;

inline bool Busy() {
    return ::state::Program().ui.BusyFlag != 0;
}

// Places `form` topmost with its upper left corner at the set-up windows' place and shows it.
void ShowSetupWindow(tk::Form& form);

// True when the text of `box` can be stored in the code page. Otherwise says so and puts
// `previous` back into the box (running its handler with the stored text).
bool AcceptTyped(tk::TextBox& box, const std::string& previous);

} // namespace logic
