// The Parameters window as a person sees it, in its tall and its wide arrangement: shown in a
// real window on the X display (the Xvfb run of this program) and saved as form2-tall.png and
// form2-wide.png. Under the offscreen platform the cases are skipped.

#include <QImage>

#include "app/routines/model/record_depth.h"
#include "app/views/color_scheme.h"
#include "tests/app/screenshot.h"
#include "tests/app/setup/form2_arrangement_fixture.h"

namespace {

using Form2Screenshot = Form2ArrangementTest;

// Not one flat colour: the controls were painted.
bool Varied(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(Form2Screenshot, EachArrangementOnTheDisplay) {
    DSO_SKIP_WITHOUT_DISPLAY();
    // The four-channel model with the expansion shows the most rows: the 32-channel choice
    // and the trigger board.
    const ArrangementCase shots[] = {{"form2-tall", true, 35, 1, 0},
                                     {"form2-wide", false, 35, 1, 0}};
    for (const ArrangementCase& c : shots) {
        Fresh();
        p.acquisition.Depth = 7;
        p.timebase.Rate = 8;
        PresetChannels();
        setup::Form2& f = Arrange(c);
        model::FillMemoryList();
        // The start-up chain's row captions and the names of the shown pair, in the window's
        // design colours.
        views::SetParameterCaptions();
        setup::ShowChannelPairNames();
        p.ui.BusyFlag = 0;
        f.Combo2.SetListIndex(0);
        f.Combo9.SetListIndex(1);
        f.Combo11.SetListIndex(1);
        f.Combo15.SetListIndex(2);
        f.Combo10[1].SetListIndex(3);
        f.Combo16[2].SetListIndex(5);
        f.Combo8.SetListIndex(1);
        f.Combo13.SetListIndex(0);
        f.VScroll1[0].SetValue(100);
        f.Combo4.SetListIndex(2);
        f.Combo5.SetListIndex(0);
        ASSERT_TRUE(f.Outer()->isVisible()) << c.name;
        const QImage image = SaveScreenshot(f.Outer(), c.name);
        EXPECT_GE(image.width(), 100) << c.name;
        EXPECT_GE(image.height(), 100) << c.name;
        EXPECT_TRUE(Varied(image)) << c.name;
    }
}

} // namespace
