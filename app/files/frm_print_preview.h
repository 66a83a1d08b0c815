#pragma once
// "Preview": the captured picture drawn on an A4 page turned to landscape, 4455 x 3150 twips,
// the title line that will be printed above it, and "Print". The picture fills the page's width
// inside its margins; a tall one runs past the page's lower edge and is cut there.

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

    tk::PictureBox picPreview;
    tk::TextBox Text1; // the title
    tk::CommandButton Command1;
    tk::CommandButton cmdExit;
};

frmPrintPreview& PrintPreviewWindow();
frmPrintPreview* PrintPreviewIfLoaded();

} // namespace files
