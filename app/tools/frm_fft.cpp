/*
 * Builds the FFT window and turns its lists, scroll bars and mouse drags into settings kept in the
 * shared FftState. A settings handler stores its value and calls FFtRefresh0 for a new spectrum,
 * while moving a cursor or the screen start needs just FFtDraw. Mouse drags store no position
 * themselves: they set a scroll bar, whose Change handler records the value and redraws.
 * OpenFftWindow goes the other way and puts the stored settings back into the controls, which runs
 * the same handlers. SetFFtZoom keeps zoom, points and cursors within what the record depth and
 * FFT length allow.
 */
#include "app/tools/frm_fft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/tool_placement.h"
#include "app/model/channel_scale.h"
#include "app/model/state/program_state.h"
#include "app/tools/fft_readouts.h"

namespace tools {

namespace {

constexpr std::array<const char*, 4> kDbDivItems{"5 DBm", "10 DBm", "20 DBm", "50 DBm"};
constexpr std::array<const char*, 8> kZoomItems{"x1",  "/2",  "/5",   "/10",
                                                "/20", "/50", "/100", "/200"};
constexpr std::array<const char*, 3> kGainItems{"Magnitude", "Logarithm", "Powerspectrum"};
constexpr std::array<const char*, 7> kWindowItems{"Triangular",  "Hanning", "Hamming", "Blackman",
                                                  "Rectangular", "Welch",   "Parzen"};
constexpr std::array<const char*, 9> kPointItems{"256",  "512",   "1024",  "2048", "4096",
                                                 "8192", "16384", "32768", "65536"};
constexpr std::array<const char*, 2> kTwoChannelMath{"M1", "M2"};
constexpr std::array<const char*, 4> kBoardChannels{"A1", "A2", "A3", "A4"};
constexpr std::array<const char*, 4> kSecondBoardChannels{"B1A1", "B1A2", "B1A3", "B1A4"};

constexpr std::array<const char*, 2> kCaptions{"FFT", "FFT sweep (peak record)"};

constexpr int kLeftButton = 1;
constexpr int kGrabRadius = 5;
// Values of FftGrab, which say what a drag moves: 0 and 1 are the frequency cursors, 3 the screen
// start, 4 and 5 the level cursors.
constexpr int kGrabScreen = 3;
constexpr int kGrabFirstLevel = 4;
constexpr int kStripHeight = 30;
constexpr int kCursorTop = 4;
constexpr int kCursorBottom = 252;
constexpr int kLevelLeft = 11;
constexpr int kLevelRight = 489;
constexpr int kLastRow = 255;
constexpr int kOffsetLabelShift = 21;
constexpr int kOpenCursorListMax = 131071;
constexpr int kFirstCursorColor = 10;
constexpr int kLabelTop = 250;
constexpr int kFormLeftPixels = 120;

state::FftState& Fft() {
    return state::Program().fft;
}
std::int32_t FftLen() {
    return state::Program().acquisition.FftLen;
}
std::uint32_t Scolor(int i) {
    return state::Program().colors.Scolor[static_cast<std::size_t>(i)];
}

std::string FreqText(double f) {
    const auto& p = state::Program();
    return FFtFreqStr(f, p.timebase.RateIdx, p.acquisition.Depth);
}

// The frequency of a bin in the rate caption's unit.
double BinFrequency(double bin) {
    // The bin equal to FftBins lies at half the sample rate: with 1000 bins and a rate of 200, bin
    // 500 gives 500 * 200 / 1000 / 2 = 50. Because bin is a double, nothing is truncated on the
    // way.
    return bin * state::Program().timebase.SmpRate / FftBins(FftLen()) / 2;
}

// Appends without clearing, so two calls can build one list. Entry order matters, as the handlers
// store the list index: on a two-channel model M1 follows A1 and A2 and becomes source 2.
template <std::size_t N> void Fill(tk::ComboBox& list, const std::array<const char*, N>& items) {
    for (const char* item : items) {
        list.AddItem(item);
    }
}

} // namespace

// Members are built in the order the class declares them, so Picture1 and Picture2 have to stay
// declared ahead of the labels and the bar that take them as parents.
frmFFT::frmFFT()
    : tk::Form(tk::FormKind::Tool), Picture1(*this), Picture2(*this), lbDBm(Picture1, "0 dBmV"),
      ImgUpscr(Picture2), lbScr(Picture2, "0"), scrlScr(Picture2, Qt::Horizontal),
      scrlOffset(*this, Qt::Vertical), cmbSource(*this), cmbVdiv(*this), cmbZoom(*this),
      cmbGain(*this), cmbWindow(*this), cmbPoint(*this), Label5(*this, "DB/div"),
      lbZoom(*this, "Zoom"), lbGain(*this, "GainType"), lbWindow(*this, "Window"),
      lbPoint(*this, "Points") {
    SetScaleMode(tk::ScaleMode::Pixels);
    Picture1.SetScaleMode(tk::ScaleMode::Pixels);
    Picture2.SetScaleMode(tk::ScaleMode::Pixels);
    SetCaption(kCaptions[0]);
    for (int k = 0; k < 3; ++k) {
        lbTdiv.Load(k, Picture1, "Freq");
        lbHbar.Load(k, *this, "1v");
    }
    for (int i = 0; i < 2; ++i) {
        UpVbar.Load(i, Picture2);
        lbVbar.Load(i, Picture2);
        scrlVbar.Load(i, Picture2, Qt::Horizontal);
        scrlHbar.Load(i, *this, Qt::Vertical);
        lbHbarCaption.Load(i, *this, i == 0 ? "H1" : "H2");
    }
    // Filling and placing come before the handlers are attached. PlaceControls sets the level bars
    // to 28, and with scrlHbar wired by then that value would be written over the stored
    // FftLevelPos.
    FillLists();
    PlaceControls();

    cmbSource.Click = [this] { cmbSource_Click(); };
    cmbGain.Click = [this] { cmbGain_Click(); };
    cmbVdiv.Click = [this] { cmbVdiv_Click(); };
    cmbPoint.Click = [this] { cmbPoint_Click(); };
    cmbWindow.Click = [this] { cmbWindow_Click(); };
    cmbZoom.Click = [this] { cmbZoom_Click(); };
    scrlOffset.Change = [this] { scrlOffset_Scroll(); };
    scrlOffset.Scroll = [this] { scrlOffset_Scroll(); };
    scrlScr.Change = [this] { scrlScr_Change(); };
    scrlVbar.Wire(&tk::ScrollBar::Change, [this](int i) { scrlVbar_Change(i); });
    scrlHbar.Wire(&tk::ScrollBar::Change, [this](int i) { scrlHbar_Change(i); });
    Picture1.MouseDown = [this](int b, int, double x, double y) { Picture1_MouseDown(b, x, y); };
    Picture1.MouseMove = [this](int b, int, double x, double y) { Picture1_MouseMove(b, x, y); };
    Picture1.MouseUp = [this](int b, int, double, double) { Picture1_MouseUp(b); };
    Picture2.MouseDown = [this](int b, int, double x, double) { Picture2_MouseDown(b, x); };
    Picture2.MouseMove = [this](int b, int, double x, double) { Picture2_MouseMove(b, x); };
    Picture2.MouseUp = [this](int b, int, double, double) { Picture2_MouseUp(b); };
}

void frmFFT::FillLists() {
    Fill(cmbVdiv, kDbDivItems);
    Fill(cmbZoom, kZoomItems);
    Fill(cmbGain, kGainItems);
    Fill(cmbWindow, kWindowItems);
    Fill(cmbPoint, kPointItems);
}

// Pixel places; the two pictures have the sizes the drawing relies on.
void frmFFT::PlaceControls() {
    constexpr int kMargin = 8;
    // The 28 pixels hold the offset bar: a gap of 4, its width of 18 and 6 to spare.
    constexpr int kSide = kMargin + kFftPictureWidth + 28; // the column right of the pictures
    constexpr int kStripTop = kMargin + kFftPictureHeight + 6;
    constexpr int kRowStep = 40;
    Picture1.Move(kMargin, kMargin, kFftPictureWidth, kFftPictureHeight);
    Picture1.SetBackColor(0);
    Picture2.Move(kMargin, kStripTop, kFftPictureWidth, kStripHeight);
    Picture2.SetBackColor(0);
    scrlOffset.Move(kMargin + kFftPictureWidth + 4, kMargin, 18, kFftPictureHeight);
    scrlOffset.SetMax(200);
    scrlOffset.SetLargeChange(25);
    // Matches an offset of 50; scrlOffset_Scroll later keeps the label 21 pixels below the offset,
    // here at 71.
    lbDBm.Move(kFftPictureWidth - 70, 50 + kOffsetLabelShift, 66, 14);

    for (int k = 0; k < 3; ++k) {
        lbTdiv[k].Move(40 + 150 * k, kLabelTop, 90, 14);
    }
    // Left and width are placeholders that SetFFtZoom replaces; the top and the height of 8 stay,
    // which keeps the mark on the strip's bottom edge.
    ImgUpscr.Move(0, kStripHeight - 8, 1, 8);
    ImgUpscr.SetBackColor(0x808080);
    lbScr.Move(256, 0, 60, 14);
    lbScr.SetForeColor(0xFFFFFF);
    lbScr.SetBackColor(0);
    lbScr.SetToolTipText("Screen position");
    scrlScr.Move(256, 14, 60, 16);
    scrlScr.SetBackColor(tk::kSysButtonFace);
    scrlScr.SetMax(200000);
    scrlScr.SetToolTipText("Screen move");
    for (int i = 0; i < 2; ++i) {
        lbVbar[i].Move(320, 15 * i, 80, 14);
        lbVbar[i].SetForeColor(0xFFFFFF);
        lbVbar[i].SetBackColor(0);
        lbVbar[i].SetToolTipText(i == 0 ? "V1 Frequency" : "V2 Frequency");
        scrlVbar[i].Move(400, 15 * i, 48, 15);
        scrlVbar[i].SetBackColor(tk::kSysButtonFace);
        scrlVbar[i].SetMax(200000);
        scrlVbar[i].SetToolTipText(i == 0 ? "V1 move" : "V2 move");
    }

    // The source list has no label, hence the nullptr and the test in the loop.
    const std::array<std::pair<tk::Label*, tk::ComboBox*>, 6> lists{{{nullptr, &cmbSource},
                                                                     {&Label5, &cmbVdiv},
                                                                     {&lbZoom, &cmbZoom},
                                                                     {&lbGain, &cmbGain},
                                                                     {&lbWindow, &cmbWindow},
                                                                     {&lbPoint, &cmbPoint}}};
    for (std::size_t r = 0; r < lists.size(); ++r) {
        // A row takes 15 pixels down to the list plus 22 for the list itself, so the step of 40
        // leaves 3 free. The six rows end at 248, where the level bars begin.
        const int top = kMargin + static_cast<int>(r) * kRowStep;
        if (lists[r].first != nullptr) {
            lists[r].first->Move(kSide, top, 110, 14);
        }
        lists[r].second->Move(kSide, top + 15, 110, 22);
    }
    const int hbarTop = kMargin + static_cast<int>(lists.size()) * kRowStep;
    for (int i = 0; i < 2; ++i) {
        lbHbarCaption[i].Move(kSide + 22 * i, hbarTop, 20, 14);
        scrlHbar[i].Move(kSide + 22 * i, hbarTop + 15, 18, 60);
        scrlHbar[i].SetMax(kLastRow);
        scrlHbar[i].SetLargeChange(25);
        scrlHbar[i].SetValue(28);
        scrlHbar[i].SetToolTipText(i == 0 ? "H1 move" : "H2 move");
    }
    for (int k = 0; k < 3; ++k) {
        lbHbar[k].Move(kSide + 44, hbarTop + 15 + 20 * k, 70, 16);
    }
    lbHbar[2].SetToolTipText("H1-H2");
    // The form itself is sized in twips, unlike its controls, which are placed in pixels.
    Move(0, 0, (kSide + 130) * tk::kTwipsPerPixel,
         (kStripTop + kStripHeight + 40) * tk::kTwipsPerPixel);
}

// ---- Opening and closing
// --------------------------------------------------------------------------

void OpenFftWindow(int k) {
    auto& p = state::Program();
    auto& f = p.fft;
    // Done before the lists are set, because their handlers can lead to drawing, and FFtHbar reads
    // ChanScale for its captions. The channel goes in as a copy, so the call cannot disturb the
    // loop counter.
    for (std::int16_t ch = 0; ch < 8; ++ch) {
        std::int16_t code = ch;
        model::SetChannelScale(code);
    }
    frmFFT& w = FftWindow();
    // The window is reused between openings and Fill appends, so without this the sources would
    // pile up.
    w.cmbSource.Clear();
    switch (p.model.AnalogCount) {
    case 2:
        Fill(w.cmbSource, std::array<const char*, 2>{kBoardChannels[0], kBoardChannels[1]});
        Fill(w.cmbSource, kTwoChannelMath);
        break;
    case 8:
        Fill(w.cmbSource, kBoardChannels);
        Fill(w.cmbSource, kSecondBoardChannels);
        break;
    default:
        Fill(w.cmbSource, kBoardChannels);
        break;
    }
    f.FftOn = 1;
    // Set ahead of the list selections, since their handlers consult it through ClearIfSweep. A k
    // other than 1 means the normal mode.
    f.FftSweep = static_cast<std::uint8_t>(k == 1 ? 1 : 0);
    w.SetCaption(kCaptions[f.FftSweep]);

    // Each selection runs its list's handler as a user's choice does; the handlers store the
    // index they are given, so each value is taken from the record before its turn.
    w.cmbSource.SetListIndex(f.FftSource);
    w.cmbVdiv.SetListIndex(f.FftDbDiv);
    w.cmbGain.SetListIndex(f.FftGain);
    w.cmbWindow.SetListIndex(f.FftWindow);
    w.cmbPoint.SetListIndex(f.FftPoints);
    w.cmbZoom.SetListIndex(f.FftZoomIdx);
    w.scrlOffset.SetValue(f.FftOffset[0]);
    // Capped here so that the SetFFtZoom call at the end places the strip mark from a start within
    // the opening limit.
    f.FftStart = std::min(f.FftStart, kFftOpenStartMax);
    for (int i = 0; i < 2; ++i) {
        w.scrlHbar[i].SetValue(f.FftLevelPos[static_cast<std::size_t>(i)]);
        // The range is widened before the value goes in, so that a smaller one left from an
        // earlier FFT length does not stand in its way. It is narrowed afterwards to the limit
        // that pos has already been cut to.
        w.scrlVbar[i].SetMax(kOpenCursorListMax);
        auto& pos = f.FftFreqPos[static_cast<std::size_t>(i)];
        pos = std::min(pos, kFftOpenCursorMax);
        w.scrlVbar[i].SetValue(pos);
        w.scrlVbar[i].SetMax(kFftOpenCursorMax);
    }
    // Comes after the settings are restored, so the peak record starts from the final ones.
    w.ClearBufFFt();
    w.FFTVbar(0);
    w.FFTVbar(1);
    // Form heights are in twips. The difference is the top at which the two bottom edges meet,
    // counted from the main window's top: 12000 less 6000 at 15 twips a pixel gives 400.
    const double top =
        std::nearbyint((mainwindow::MainWindow().Height() - w.Height()) / tk::kTwipsPerPixel);
    views::ShowOnTop(w, kFormLeftPixels, static_cast<int>(top), true);
    w.Show();
    w.SetFFtZoom();
}

void frmFFT::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Both mode items lose their check mark, whichever was active. The other settings stay in
    // FftState, from which OpenFftWindow restores them.
    for (int i = 0; i < 2; ++i) {
        mainwindow::MainWindow().mnuFFTopt[i].SetChecked(false);
    }
    Fft().FftOn = 0;
}

// ---- Settings handlers
// ------------------------------------------------------------------------------

void frmFFT::ClearIfSweep() {
    // Callers run this before they recompute; otherwise peaks gathered under the old setting would
    // stay in the record beside the new ones.
    if (Fft().FftSweep == 1) {
        ClearBufFFt();
    }
}

void frmFFT::cmbSource_Click() {
    ClearIfSweep();
    // The max keeps a list index of -1, no selection, from wrapping to 255 in the byte, which
    // would then index ChanScale out of place.
    Fft().FftSource = static_cast<std::uint8_t>(std::max(cmbSource.ListIndex(), 0));
    FFtRefresh0();
}

void frmFFT::cmbGain_Click() {
    ClearIfSweep();
    auto& f = Fft();
    f.FftGain = static_cast<std::uint8_t>(std::max(cmbGain.ListIndex(), 0));
    // Offset and dB per division belong to the power spectrum, so their controls show for that
    // gain alone.
    const bool power = f.FftGain == kGainPower;
    scrlOffset.SetVisible(power);
    cmbVdiv.SetVisible(power);
    Label5.SetVisible(power);
    if (power) {
        lbDBm.SetVisible(true);
    }
    FFtRefresh0();
}

void frmFFT::cmbVdiv_Click() {
    ClearIfSweep();
    auto& f = Fft();
    // Clamped at both ends, because the index also picks the entry of kFftDbPerPixel.
    const int idx = std::clamp(cmbVdiv.ListIndex(), 0, static_cast<int>(kFftDbPerPixel.size()) - 1);
    f.FftDbDiv = static_cast<std::uint8_t>(idx);
    f.FftDbPerPixel = kFftDbPerPixel[static_cast<std::size_t>(idx)];
    const auto texts = FftLevelTexts(f, kGainPower, 0);
    for (int k = 0; k < 3; ++k) {
        lbHbar[k].SetCaption(texts[static_cast<std::size_t>(k)]);
    }
    FFtRefresh0();
}

void frmFFT::cmbPoint_Click() {
    ClearIfSweep();
    auto& f = Fft();
    f.FftPoints = static_cast<std::uint8_t>(std::max(cmbPoint.ListIndex(), 0));
    // SetListIndex runs this handler again. The nested call reads the capped index, fails this
    // test and goes no deeper, so the recursion ends after one level.
    if (state::Program().acquisition.Depth == kShortestDepth && f.FftPoints > kShortDepthListCap) {
        f.FftPoints = kShortDepthListCap;
        cmbPoint.SetListIndex(kShortDepthListCap);
    }
    FFtRefresh0();
}

void frmFFT::cmbWindow_Click() {
    ClearIfSweep();
    Fft().FftWindow = static_cast<std::uint8_t>(std::max(cmbWindow.ListIndex(), 0));
    FFtRefresh0();
}

void frmFFT::cmbZoom_Click() {
    // There is no ClearIfSweep here: zoom changes which bins are visible, not their values, so the
    // peak record stays valid.
    Fft().FftZoomIdx = static_cast<std::uint8_t>(std::max(cmbZoom.ListIndex(), 0));
    SetFFtZoom();
    FFtRefresh0();
}

void frmFFT::scrlOffset_Scroll() {
    ClearIfSweep();
    auto& f = Fft();
    f.FftOffset[0] = static_cast<std::uint8_t>(scrlOffset.Value());
    // Keeps the label level with the offset: an offset of 80 puts its top at 101.
    lbDBm.SetTop(f.FftOffset[0] + kOffsetLabelShift);
    FFtHbar(0);
    FFtHbar(1);
    FFtRefresh0();
}

void frmFFT::scrlScr_Change() {
    // The spectrum itself is unchanged by a new start, so moving the mark and redrawing is enough.
    // Drags in either picture arrive here as well, through scrlScr.
    Fft().FftStart = scrlScr.Value();
    lbScr.SetCaption(std::to_string(scrlScr.Value()));
    SetFFtZoom();
    FFtDraw();
}

void frmFFT::scrlVbar_Change(int i) {
    // Positions are kept as bins rather than pixels, so a cursor stays on its frequency when zoom
    // or screen start change.
    Fft().FftFreqPos[static_cast<std::size_t>(i)] = scrlVbar[i].Value();
    FFtDraw();
}

void frmFFT::scrlHbar_Change(int i) {
    // The bar ends at 255, so the value fits the 16-bit field.
    Fft().FftLevelPos[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(scrlHbar[i].Value());
    FFtDraw();
}

// ---- Zoom and cursors
// --------------------------------------------------------------------------------

void frmFFT::SetFFtZoom() {
    auto& f = Fft();
    // The caps come before the geometry, which is worked out from the zoom index. The record is
    // corrected before SetListIndex, whose handler calls back into this method; that call finds
    // the zoom within its cap and does not repeat the correction.
    if (state::Program().acquisition.Depth == kShortestDepth) {
        if (f.FftZoomIdx > kShortDepthZoomCap) {
            f.FftZoomIdx = kShortDepthZoomCap;
            cmbZoom.SetListIndex(kShortDepthZoomCap);
        }
        if (f.FftPoints > kShortDepthPointsCap) {
            f.FftPoints = kShortDepthPointsCap;
            cmbPoint.SetListIndex(kShortDepthPointsCap);
        }
    }
    ApplyFftZoomGeometry(f, FftLen());
    // At least one pixel wide, so the mark does not vanish when the visible part is a tiny share
    // of the spectrum.
    ImgUpscr.Move(StripColumn(f.FftStart, FftLen()), ImgUpscr.Top(), std::max(f.FftMarkWidth, 1),
                  ImgUpscr.Height());
    const std::int32_t len = FftLen();
    for (int i = 0; i < 2; ++i) {
        auto& pos = f.FftFreqPos[static_cast<std::size_t>(i)];
        scrlVbar[i].SetMax(len);
        // A cursor left over from a longer spectrum is pulled to the end: position 20000 with a
        // length of 8192 becomes 8192.
        pos = std::min(pos, len);
        scrlVbar[i].SetValue(pos);
        scrlVbar[i].SetMax(len);
    }
}

void frmFFT::FFTVbar(int i) {
    const auto& f = Fft();
    const std::int32_t pos = f.FftFreqPos[static_cast<std::size_t>(i)];
    // One bin has two columns: StripColumn places it within the whole spectrum, SpectrumColumn
    // within the zoomed part shown in Picture1.
    const std::int32_t strip = StripColumn(pos, FftLen());
    UpVbar[i].SetBorderColor(Scolor(kFirstCursorColor + i));
    // A line item takes two end points, not a width and height; equal x values make it vertical.
    UpVbar[i].Move(strip, 0, strip, kStripHeight);
    lbVbar[i].SetCaption(FreqText(BinFrequency(pos)));
    const std::int32_t x = SpectrumColumn(pos, f);
    // Painted into the picture, unlike the strip's line item, so it has to be drawn again after
    // the picture is redrawn.
    Picture1.Line(x, kCursorTop, x, kCursorBottom, Scolor(kFirstCursorColor + i));
}

// Expects i as 0 or 1, since 1 - i picks the other cursor. The third text is the H1-H2 difference
// and is refreshed whichever cursor is drawn.
void frmFFT::FFtHbar(int i) {
    const auto& p = state::Program();
    const auto& f = p.fft;
    const int y = f.FftLevelPos[static_cast<std::size_t>(i)];
    Picture1.Line(kLevelLeft, y, kLevelRight, y, Scolor(kFirstCursorColor + i));
    const double scale = p.channels.ChanScale[f.FftSource];
    const auto texts = FftLevelTexts(f, f.FftGain, scale);
    lbHbar[i].SetCaption(texts[static_cast<std::size_t>(i)]);
    if (f.FftGain == kGainLogarithm) {
        lbHbar[1 - i].SetCaption(texts[static_cast<std::size_t>(1 - i)]);
    }
    lbHbar[2].SetCaption(texts[2]);
}

// ---- Mouse
// ---------------------------------------------------------------------------------------------

void frmFFT::Picture1_MouseDown(int Button, double X, double Y) {
    if (Button != kLeftButton) {
        return;
    }
    auto& f = Fft();
    // Moving the screen is the default when no cursor is near. A later hit replaces an earlier
    // one, so where cursors cross the order of precedence, lowest first, is V1, H1, V2, H2.
    std::int16_t grab = kGrabScreen;
    for (int i = 0; i < 2; ++i) {
        // The cursor's pixel column: bin 1000 with the start at 600 and 2 bins per pixel gives
        // 200, so an X between 195 and 205 takes hold of it.
        const double d =
            (f.FftFreqPos[static_cast<std::size_t>(i)] - f.FftStart) / FftBinsPerPixel(f);
        if (d - kGrabRadius < X && X < d + kGrabRadius) {
            grab = static_cast<std::int16_t>(i);
        }
        const int level = f.FftLevelPos[static_cast<std::size_t>(i)];
        if (level - kGrabRadius < Y && Y < level + kGrabRadius) {
            grab = static_cast<std::int16_t>(i + kGrabFirstLevel);
        }
    }
    f.FftGrab[0] = grab;
    state::Program().views.MouseDownX = static_cast<std::int32_t>(std::nearbyint(X));
}

void frmFFT::Picture1_MouseMove(int Button, double X, double Y) {
    // While moving, Button is a mask of the buttons held, so the left one is tested as a bit; on
    // press and release it is compared as a single value.
    if ((Button & kLeftButton) == 0) {
        return;
    }
    auto& f = Fft();
    auto& anchor = state::Program().views.MouseDownX;
    X = std::max(X, 0.0);
    const std::int32_t len = FftLen();
    switch (f.FftGrab[0]) {
    case 0:
    case 1: {
        // Turns the column back into a bin: X 200 at a zoom of 2 with the start at 600 gives 1000.
        // The min below stops the cursor at the end of the spectrum.
        const auto bin = static_cast<std::int32_t>(std::nearbyint(X * f.FftZoom + f.FftStart));
        scrlVbar[f.FftGrab[0]].SetValue(std::min(bin, len));
        break;
    }
    case kGrabScreen: {
        // The start moves against the pointer, as if the trace were pulled along: anchor 300, X
        // 290 and start 1000 give 1010. The anchor then moves to X, so the next event adds just
        // its own step instead of the whole distance again.
        auto c = static_cast<std::int32_t>(std::nearbyint(anchor + f.FftStart - X));
        anchor = static_cast<std::int32_t>(std::nearbyint(X));
        if (c < 1) {
            c = 0;
        }
        // A spectrum shorter than the picture makes this limit negative; the max in the next
        // statement brings the start back to 0.
        c = std::min(c, len - kFftPictureWidth);
        scrlScr.SetValue(std::max(c, 0));
        break;
    }
    case kGrabFirstLevel:
    case kGrabFirstLevel + 1: {
        // Keeps a drag beyond the picture's edge on rows 0 to 255, the range of the level bars.
        const double y = std::clamp(Y, 0.0, static_cast<double>(kLastRow));
        scrlHbar[f.FftGrab[0] - kGrabFirstLevel].SetValue(
            static_cast<std::int32_t>(std::nearbyint(y)));
        break;
    }
    default:
        break;
    }
}

void frmFFT::Picture1_MouseUp(int Button) {
    if (Button != kLeftButton) {
        return;
    }
    // Back to the default grab. The anchor is cleared too, as both pictures share
    // views.MouseDownX.
    Fft().FftGrab[0] = kGrabScreen;
    state::Program().views.MouseDownX = 0;
}

void frmFFT::Picture2_MouseDown(int Button, double X) {
    if (Button != kLeftButton) {
        return;
    }
    auto& f = Fft();
    // The first hit returns, so V1 wins where both cursors meet on the strip.
    for (int i = 0; i < 2; ++i) {
        const std::int32_t p = StripColumn(f.FftFreqPos[static_cast<std::size_t>(i)], FftLen());
        if (p - kGrabRadius < X && X < p + kGrabRadius) {
            f.FftGrab[1] = static_cast<std::int16_t>(i);
            return;
        }
    }
    f.FftGrab[1] = kGrabScreen;
    // Stores how far into the mark it was gripped, so that the mark does not jump to the pointer:
    // left edge 40 and X 55 give 15, and moving to X 75 puts the edge at 60. Unlike in Picture1,
    // this anchor stays fixed during the drag.
    state::Program().views.MouseDownX =
        static_cast<std::int32_t>(std::nearbyint(X - ImgUpscr.Left()));
}

void frmFFT::Picture2_MouseMove(int Button, double X) {
    if ((Button & kLeftButton) == 0) {
        return;
    }
    auto& f = Fft();
    const std::int32_t len = FftLen();
    if (f.FftGrab[1] == 0 || f.FftGrab[1] == 1) {
        const double x = std::clamp(X, 0.0, static_cast<double>(kFftStripWidth));
        // The strip spans the whole spectrum, so half way across with a length of 8192 gives bin
        // 4096. The product is formed in double and cannot overflow an integer.
        const auto bin = static_cast<std::int32_t>(std::nearbyint(x * len / kFftStripWidth));
        scrlVbar[f.FftGrab[1]].SetValue(std::min(bin, len));
    } else if (f.FftGrab[1] == kGrabScreen) {
        const double anchor = state::Program().views.MouseDownX;
        auto c = static_cast<std::int32_t>(std::nearbyint((X - anchor) * len / kFftStripWidth));
        // The upper limit goes negative for a spectrum shorter than the picture, hence the second
        // max below.
        c = std::min(std::max(c, 0), len - kFftPictureWidth);
        scrlScr.SetValue(std::max(c, 0));
    }
}

void frmFFT::Picture2_MouseUp(int Button) {
    if (Button != kLeftButton) {
        return;
    }
    Fft().FftGrab[1] = kGrabScreen;
    state::Program().views.MouseDownX = 0;
}

} // namespace tools
