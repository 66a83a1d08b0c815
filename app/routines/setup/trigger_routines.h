#pragma once
// The simple trigger's module routines, which the main window, the trigger window, the settings
// reader and start-up call too, and the routines over the whole trigger program.

#include <array>

namespace setup {

// The threshold range's end with the 32-channel expansion.
inline constexpr int kThresholdMaxExpansion = 391;

// Ranges of the level bars for a source: the Parameters window's level bar 0..levelMax, its
// threshold bars up to thresholdMax (0: left as they are), the strip's bar stripMin..stripMax.
struct LevelBarRanges {
    int levelMax;
    int stripMin;
    int stripMax;
    std::array<int, 2> thresholdMax;
};
// The range step: for the logic source, with the second threshold bank (DsoShadow 1014 = 1),
// with the 32-channel expansion.
LevelBarRanges LevelBarRangesFor(bool logicSource, bool secondBank, bool expansion);

// Ranges of the level and threshold bars for the current source, and their places from the
// stored level or threshold; ends with the busy flag lowered.
void SetTrigLevelRange();
// The range step alone.
void SetTrigLevelRanges();
// Stores the level LevelPos stands for in the current word and writes the level readout.
void CalcTrigLevel();
// Slope from the slope list; the current level and its edge.
void SetTrigSlope();
// ModeText from Capture.
void SetTrigModeText();
// Trigger controls in the source's colour, then ranges, level marker, level and redraw.
void ApplyTrigSourceColor();
// TrigBits and TrigTableBuilt from the lanes.
void BuildTriggerBitTable();
// Resets the trigger program and shows it in the trigger window.
void ClearTriggerLevels();
// Fills the trigger window's source list and the Parameters window's four-channel list.
void FillTriggerSourceLists();
// Swaps the level banks for the board `board` and makes it the trigger board.
void SwapTriggerBoard(int board);
// The level marker shown for 3000 ms.
void ShowLevelMarker();
// The selected source is the logic source, whose level is the logic threshold v_tshd(0).
bool SourceIsLogicColumn();
// The word of the current sequencer level, -1 when it has none.
int CurrentTriggerWord();

} // namespace setup
