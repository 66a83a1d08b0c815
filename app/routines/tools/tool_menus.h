#pragma once
// The analysis tools' items of the main window's menus: the FFT window's two kinds, the jitter
// traces, the frequency counter's channels, resolution and ppm, the measurement windows and the
// XY plot; and the counter's update after a view is painted.

namespace tools {

void mnuFFTopt_Click(int index);
void mnuPjitter_Click(int index);
void mnuCount_Click(int index);
void mnuCountRes_Click(int index);
void mnuCountppm_Click(int index);
void mnuXYplot_Click();
void mnuMeasure_Click();
void mDisplay_Measurements_Click();

// The frequency counter's update by the channels and resolution the menu shows.
void RefreshFrequencyCounter();

// Redraws the XY plot window while its item is checked.
void RefreshXyPlot();

} // namespace tools
