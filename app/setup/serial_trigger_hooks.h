#pragma once
// What the serial frame asks of the rest of the trigger window: the word editor, the sequencer
// rows, the trigger board list and the whole-program clear. The trigger window installs them; a
// hook not installed does nothing.

#include <functional>

namespace setup {

struct SerialTriggerHooks {
    std::function<void(int)> SelectWord;         // the word list shows "Word" n
    std::function<int()> FirstShownLevel;        // position of the sequencer rows' scroll bar
    std::function<void()> ShowWordSource;        // the source list follows the shown word's source
    std::function<void(int)> SelectTriggerBoard; // the trigger board list selects an entry
    std::function<void()> ShowWordLanes;         // the lane boxes show the shown word
    std::function<void()> ShowLevelRows;         // the sequencer rows from Triglevelcount
    std::function<void()> ClearTriggerLevels;    // the whole trigger program reset
};

SerialTriggerHooks& SerialHooks();

} // namespace setup
