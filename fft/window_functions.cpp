// Window functions of the FFT window's list.
#include "fft/window_functions.h"

#include <array>
#include <cmath>
#include <numbers>

namespace fft {
namespace {

// Each window as a function of x = 2n/N - 1, from -1 at the frame's start to 1 at its end.
using WindowShape = double (*)(double x);

double Triangular(double x) {
    return 1.0 - std::abs(x);
}
double Hanning(double x) {
    return 0.5 + 0.5 * std::cos(std::numbers::pi * x);
}
double Hamming(double x) {
    return 0.54 + 0.46 * std::cos(std::numbers::pi * x);
}
double Blackman(double x) {
    return 0.42 + 0.5 * std::cos(std::numbers::pi * x) + 0.08 * std::cos(2 * std::numbers::pi * x);
}
double Rectangular(double) {
    return 1.0;
}
double Welch(double x) {
    return 1.0 - x * x;
}
double Parzen(double x) {
    const double r = std::abs(x);
    return r <= 0.5 ? 1.0 - 6.0 * r * r * (1.0 - r) : 2.0 * std::pow(1.0 - r, 3);
}

constexpr std::array<WindowShape, kWindowCount> kShapes = {
    Triangular, Hanning, Hamming, Blackman, Rectangular, Welch, Parzen,
};

} // namespace

void FillWindow(Window type, std::vector<float>& w, int n) {
    const WindowShape shape = kShapes[static_cast<std::size_t>(type)];
    w.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        w[static_cast<std::size_t>(i)] = static_cast<float>(shape(2.0 * i / n - 1.0));
    }
}

} // namespace fft
