#pragma once
// The numbers a timing view shows around its traces: the cursor distances as time, samples or
// frequency, the logic levels of the shown tracks at the three cursors, and the sub-sample
// trigger shift of the enlarged analog traces.

#include <optional>
#include <string>

namespace tk {
class Label;
}

namespace views {

// Which display-unit items are checked; each checked one writes the caption in turn, so the
// last one wins.
struct DisplayUnits {
    bool time = true;
    bool samples = false;
    bool frequency = false;
};

// The caption of the distance x1 - x2 (in samples), or none when no checked unit writes one.
std::optional<std::string> CursorDeltaText(double x1, double x2, const DisplayUnits& units);

// Writes the distance x1 - x2 into `label` in the units the main window's display menu selects.
void CursorDeltaCaption(double x1, double x2, tk::Label& label);

// The A-B, A-T and B-T readouts of every open view.
void RefreshCursorReadouts();

// The levels of view WinIdx's tracks at its cursors T, A and B into VbarData, and the value
// labels beside the shown tracks.
void UpdateCursorValues();

// The row of the trigger level of the current sequencer level for the trigger channel, or none
// when the current level has no trigger word or the channel is not an analog one the model has.
std::optional<int> TriggerLevelRow();

// The first pixel step i at which the trace interpolated from s0 to s1 over `pixelsPerSample`
// steps passes `level` (above it for a rising slope, searched to 650; below it otherwise,
// searched to pixelsPerSample); 0 when it never does.
int TriggerFraction(int s0, int s1, int level, int pixelsPerSample, bool rising);

// Sets TrigFraction for view n: the shift at the enlarged zoom steps, 0 otherwise, for a
// logic trigger and when there is no trigger level.
void FindTriggerFraction(int n);

} // namespace views
