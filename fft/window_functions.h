// Window functions of the FFT window's list.
#pragma once

#include "fft/api/fft0.h"

#include <vector>

namespace fft {

// Fills w with n coefficients of the window (the periodic form, suited to spectra of a frame).
void FillWindow(Window type, std::vector<float>& w, int n);

} // namespace fft
