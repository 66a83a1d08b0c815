// The spectrum: computed by the FFt library from a row of the capture buffer, drawn from the
// spectrum buffer like a trace.
#include <algorithm>
#include <array>
#include <cstring>

#include "app/model/state/program_state.h"
#include "app/tools/fft_readouts.h"
#include "app/tools/frm_fft.h"
#include "fft/api/fft0.h"
#include "render/api/drawing.h"

namespace tools {

namespace {

constexpr std::uint8_t kSpectrumTrace = 6; // the drawing work area's slice for the spectrum
constexpr int kFirstFftZoomStep = 5;       // drawing steps 5..12: 1 .. 200 bins per pixel
constexpr int kGridColor = 7;
constexpr std::array<int, 3> kLabelColumns{50, 200, 350};
constexpr int kFirstDepthCode = 6;

} // namespace

// Recomputes the spectrum only if the source, the view index and the row are all usable, but draws
// in every case. When one of them fails, the picture shows what FftBuf already holds.
void frmFFT::FFtRefresh0() {
    auto& p = state::Program();
    auto& f = p.fft;
    const auto source = FftSourceFor(p.model.AnalogCount, f.FftSource);
    const int view = p.views.WinIdx;
    if (source && view >= 0 && view < static_cast<int>(p.data.DataSlot.size())) {
        const int slot = source->mathRow ? view : p.data.DataSlot[static_cast<std::size_t>(view)];
        const std::uint8_t* row = state::RowForReading(p.data, source->row, slot);
        if (row != nullptr) {
            // The library reads no further than the record, and the record no further than its row.
            const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
            const std::int32_t recordLen = std::min(p.acquisition.RecLen, rowLen);
            const auto ch = static_cast<std::size_t>(source->channelCode);
            fft::FFT0(row, f.FftBuf.data(), recordLen,
                      static_cast<std::uint8_t>(p.acquisition.Depth - kFirstDepthCode),
                      p.channels.P_attn[ch], static_cast<std::uint8_t>(p.channels.Div[ch] + 1),
                      f.FftSweep, f.FftPoints, f.FftWindow, f.FftDbDiv, f.FftGain,
                      f.FftOffset.data());
        }
    }
    FFtDraw();
}

// Draws from FftBuf alone and never reads the capture, so a new zoom or start position can be
// shown without computing the spectrum again. The grid and the cursor bars come after the trace
// and so lie over it.
void frmFFT::FFtDraw() {
    auto& p = state::Program();
    auto& f = p.fft;
    Picture1.Cls();
    const std::uint32_t color = p.colors.Scolor[f.FftSource];
    Picture1.SetForeColor(color);
    platform::DeviceContext& dc = Picture1.hDC();
    const std::array<std::int32_t, outr5::kSlotRecordSize> slotRecord{};
    outr5::Drawzoom(kSpectrumTrace, &dc, f.FftBuf.data(), p.data.DrawWork,
                    static_cast<std::int16_t>(f.FftZoomIdx + kFirstFftZoomStep), slotRecord.data(),
                    f.FftStart, color, 1, kFftPictureWidth, fft::kSpectrumSize);
    // FFT0 receives both elements. At the next computation, element 0 is the current offset and
    // element 1 the one in force at this drawing.
    f.FftOffset[1] = f.FftOffset[0];
    outr5::Grid(&dc, p.colors.Scolor[kGridColor], kFftPictureWidth);
    FFTVbar(0);
    FFTVbar(1);
    FFtHbar(0);
    FFtHbar(1);
    for (std::size_t k = 0; k < kLabelColumns.size(); ++k) {
        // The column becomes a bin and then a frequency; the division by 2 puts the axis end at
        // half the sample rate. With zoom 5, start 0, 16384 bins and rate 100, column 200 is bin
        // 1000, or about 3.05. The variable is fresh in each pass because FFtFreqStr rescales it.
        double freq = (f.FftZoom * kLabelColumns[k] + f.FftStart) * p.timebase.SmpRate /
                      FftBins(p.acquisition.FftLen) / 2;
        lbTdiv[static_cast<int>(k)].SetCaption(
            FFtFreqStr(freq, p.timebase.RateIdx, p.acquisition.Depth));
    }
}

// Sets only the bytes of the peak record to 0xFF; the rest of the spectrum buffer keeps its
// contents.
void frmFFT::ClearBufFFt() {
    auto& buf = state::Program().fft.FftBuf;
    std::fill_n(buf.begin() + fft::kPeakRecordOffset, fft::kPeakRecordSize, 0xFF);
}

// Does nothing unless the FFT is switched on and its window is loaded, so callers need not check
// either condition first.
void RefreshFftAfterView() {
    if (state::Program().fft.FftOn == 1) {
        if (frmFFT* w = FftWindowIfLoaded()) {
            w->FFtRefresh0();
        }
    }
}

} // namespace tools
