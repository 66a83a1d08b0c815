#pragma once
// Routines of other windows that the Parameters window's handlers call: the timing views' channel
// rows, zoom and pair colours, the logic analyzer's channel width, the settings reader's push
// into the controls and the FFT window's points list. Their owners install them at start-up; a
// hook not installed does nothing (model::Run).

#include <functional>

namespace setup {

struct Services {
    std::function<void()> LayoutChannelRows; // channel rows of every view; lowers BusyFlag
    std::function<void()> ApplyTimingZoom;   // zoom of the current view after a depth change
    std::function<void()> ShowPairColors;    // pair colours and the pair page
    std::function<void()> SetLaChannelWidth; // logic channel mode from onechannel and Mode32ch
    std::function<void()> ApplySetting;      // every Form2 control from the records
    // The FFT window's points list: its index, and storing a new index as FftPoints and in the
    // list. Installed while the FFT window exists.
    std::function<int()> FftPointsIndex;
    std::function<void(int)> SetFftPoints;
};

Services& Hooks();

} // namespace setup
