// The real FFT of one frame, over FFTW plans made once per size and kept.
#include "fft/transform.h"
#include "fft/per_bin_loop.h"
#include "fft/window_functions.h"

#include <fftw3.h>

#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace fft {
namespace {

constexpr float kCentre = 128;

struct FftwFree {
    void operator()(void* p) const { fftwf_free(p); }
};
struct PlanDestroy {
    void operator()(fftwf_plan p) const { fftwf_destroy_plan(p); }
};

// One transform size: its plan, its aligned buffers and the window last used with it.
struct SizedTransform {
    explicit SizedTransform(int n)
        : points(n), in(fftwf_alloc_real(static_cast<std::size_t>(n))),
          out(fftwf_alloc_complex(static_cast<std::size_t>(n / 2 + 1))),
          plan(in && out ? fftwf_plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_ESTIMATE) : nullptr) {
        if (!plan) {
            throw std::bad_alloc();
        }
    }

    void UseWindow(Window type) {
        if (windowType == static_cast<int>(type)) {
            return;
        }
        FillWindow(type, window, points);
        double sum = 0;
        for (float c : window) {
            sum += c;
        }
        windowSum = static_cast<float>(sum);
        windowType = static_cast<int>(type);
    }

    int points;
    std::unique_ptr<float[], FftwFree> in;
    std::unique_ptr<fftwf_complex[], FftwFree> out;
    std::unique_ptr<std::remove_pointer_t<fftwf_plan>, PlanDestroy> plan;
    std::vector<float> window;
    float windowSum = 0;
    int windowType = -1;
};

constexpr int kSizeCount = kPointsIndexCount;

SizedTransform& TransformFor(int points) {
    static std::array<std::unique_ptr<SizedTransform>, kSizeCount> transforms;
    const int index = std::countr_zero(static_cast<unsigned>(points / kMinPoints));
    auto& slot = transforms[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = std::make_unique<SizedTransform>(points);
    }
    return *slot;
}

// in[i] := the sample's distance below the centre line, weighted by the window.
FFT_PER_BIN_LOOP void Weigh(const std::uint8_t* samples, const float* w, float* in, int points) {
    for (int i = 0; i < points; ++i) {
        in[i] = (kCentre - samples[i]) * w[i];
    }
}

// powers[k] := |out[k]|^2 x scale for k = 0 .. half.
FFT_PER_BIN_LOOP void SquaredMagnitudes(const fftwf_complex* out, float scale, int half,
                                        float* powers) {
    for (int k = 0; k <= half; ++k) {
        powers[k] = (out[k][0] * out[k][0] + out[k][1] * out[k][1]) * scale;
    }
}

} // namespace

void FramePowers(const std::uint8_t* samples, int points, Window window, std::span<float> powers) {
    SizedTransform& t = TransformFor(points);
    t.UseWindow(window);
    Weigh(samples, t.window.data(), t.in.get(), points);
    fftwf_execute(t.plan.get());
    // A line of peak amplitude A gives |X| = A x (sum of the window) / 2, except at 0 and at
    // half the sample rate, where it is not split between two mirror bins.
    const float twoSided = 2 / t.windowSum;
    const int half = points / 2;
    SquaredMagnitudes(t.out.get(), twoSided * twoSided, half, powers.data());
    powers[0] *= 0.25f;
    powers[static_cast<std::size_t>(half)] *= 0.25f;
}

} // namespace fft
