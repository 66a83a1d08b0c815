#pragma once
// "Preview": the captured picture drawn on an A4 page turned to landscape, the title line that
// will be printed above it, and "Print". The page is drawn as large as the screen allows, so
// that a person can read it, and never smaller than 15 twips a millimetre.

#include "toolkit/buttons.h"
#include "toolkit/form.h"
#include "toolkit/picture_box.h"
#include "toolkit/text_box.h"

namespace files {

class frmPrintPreview : public tk::Form {
  public:
    frmPrintPreview();
    void Form_Load() override;
    // Draws the page outline and the picture of frmPrint inside its margins.
    void Preview();
    // The page area's enlargement over 15 twips a millimetre (1 or more), fixed by Form_Load.
    double PageScale() const { return pageScale_; }

    tk::PictureBox picPreview;
    tk::TextBox Text1; // the title
    tk::CommandButton Command1;
    tk::CommandButton cmdExit;

  private:
    double pageScale_ = 1;
};

frmPrintPreview& PrintPreviewWindow();
frmPrintPreview* PrintPreviewIfLoaded();

} // namespace files
