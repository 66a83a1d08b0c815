#pragma once
// The FFT window: the spectrum of one analog or math channel of the view being drawn, with its
// settings, the horizontal zoom and its overview strip, the frequency cursors V1, V2 and the
// level cursors H1, H2. The spectrum is computed by the FFt library into FftState::FftBuf and
// drawn like a trace.

#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/line_item.h"
#include "toolkit/list_controls.h"
#include "toolkit/picture_box.h"
#include "toolkit/scroll_bar.h"

namespace tools {

class frmFFT : public tk::Form {
  public:
    frmFFT();

    // Applies the zoom and its caps, places the window mark, clamps the screen start and the
    // frequency cursors.
    void SetFFtZoom();
    void FFTVbar(int i);
    void FFtHbar(int i);
    // Recomputes the spectrum of the source row of the current view, then draws it.
    void FFtRefresh0();
    // Draws the spectrum buffer, the grid, the cursors and the frequency labels.
    void FFtDraw();
    // Restarts the sweep mode's peak record.
    void ClearBufFFt();

    void Form_Unload(int& Cancel) override;

    tk::PictureBox Picture1; // the spectrum
    tk::PictureBox Picture2; // the overview strip
    tk::ControlArray<tk::Label> lbTdiv;
    tk::Label lbDBm;
    tk::Label ImgUpscr;
    tk::ControlArray<tk::LineItem> UpVbar;
    tk::ControlArray<tk::Label> lbVbar;
    tk::Label lbScr;
    tk::ScrollBar scrlScr;
    tk::ControlArray<tk::ScrollBar> scrlVbar;
    tk::ScrollBar scrlOffset;
    tk::ComboBox cmbSource;
    tk::ComboBox cmbVdiv;
    tk::ComboBox cmbZoom;
    tk::ComboBox cmbGain;
    tk::ComboBox cmbWindow;
    tk::ComboBox cmbPoint;
    tk::Label Label5; // "DB/div"
    tk::Label lbZoom;
    tk::Label lbGain;
    tk::Label lbWindow;
    tk::Label lbPoint;
    tk::ControlArray<tk::ScrollBar> scrlHbar;
    tk::ControlArray<tk::Label> lbHbarCaption;
    tk::ControlArray<tk::Label> lbHbar;

  private:
    void cmbSource_Click();
    void cmbGain_Click();
    void cmbVdiv_Click();
    void cmbPoint_Click();
    void cmbWindow_Click();
    void cmbZoom_Click();
    void scrlOffset_Scroll();
    void scrlScr_Change();
    void scrlVbar_Change(int i);
    void scrlHbar_Change(int i);
    void Picture1_MouseDown(int Button, double X, double Y);
    void Picture1_MouseMove(int Button, double X, double Y);
    void Picture1_MouseUp(int Button);
    void Picture2_MouseDown(int Button, double X);
    void Picture2_MouseMove(int Button, double X);
    void Picture2_MouseUp(int Button);

    // In sweep mode the peak record restarts before a setting that changes the spectrum.
    void ClearIfSweep();
    void PlaceControls();
    void FillLists();
};

// Opens or refreshes the FFT window in mode k (0 Normal, 1 Sweep): the body of the FFT menu
// items.
void OpenFftWindow(int k);

// After a timing view is drawn: recomputes the spectrum while the FFT window is open.
void RefreshFftAfterView();

// The FFT window, created hidden and loaded the first time it is touched.
frmFFT& FftWindow();
// The FFT window when it exists, else nullptr; never creates it.
frmFFT* FftWindowIfLoaded();

} // namespace tools
