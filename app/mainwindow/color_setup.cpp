/*
 * Lays out the colour window and keeps its edits on the option buttons themselves. The constructor
 * loads an option button for each listed colour index and a block of palette buttons; ColorInitial
 * then fills them from the program's colour table and must run before the window shows the real
 * colours. A palette click recolours the selected option and repaints the background of the text
 * options, while the Scolor entries stay as they were. The last pick lives in ColorTmp in the
 * shared program state, so it outlasts the click. SetDesignColors supplies starting values for the
 * table.
 */
#include "app/mainwindow/color_setup.h"

#include <algorithm>
#include <array>
#include <string>

#include <QPushButton>

#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/form_font.h"
#include "app/model/state/program_state.h"
#include "toolkit/services.h"

namespace mainwindow {

namespace {

using state::kColorDot0;
using state::kColorLine0;
using state::kColorMath0;
using state::kColorPerGroup;

constexpr tk::OleColor kWhite = 0xFFFFFF;
constexpr double kWidth = 9036, kHeight = 6732;
constexpr double kOptionHeight = 255, kGroupWidth = 1500, kOptionWidth = 1300;
constexpr double kLineBelowDot = 300;
constexpr std::array<double, state::kColorPerGroup> kGroupTops{240,  1080, 1860, 2640,
                                                               3420, 4200, 5040, 5880};
constexpr double kMathLeft = 1560, kGeneralLeft = 3240;
constexpr double kTrackTop = 3480, kTrackStep = 300;
// Tracks fill columns of ten from the top, so the 38 tracks need the four left positions below;
// more than 40 would index past kTrackLefts.
constexpr int kTracksPerColumn = 10;
constexpr std::array<double, 4> kTrackLefts{3240, 4560, 5880, 7200};
constexpr double kPaletteLeft = 5280, kPaletteTop = 420, kPaletteStep = 300, kSwatch = 255;
constexpr int kPaletteRows = 6;

struct GeneralOption {
    int index;
    double top;
    const char* caption;
};
constexpr std::array<GeneralOption, 8> kGeneralOptions{{
    {state::kColorScreen, 240, "Screen Background"},
    {state::kColorTimingBg, 540, "Timing Background"},
    {1, 1020, "Cursor A"},
    {2, 1320, "Cursor B"},
    {3, 1620, "Volts V1"},
    {4, 1920, "Volts V2"},
    {state::kColorTrigBar, 2220, "Trigger Bar"},
    {state::kColorGrid, 2820, "Grid"},
}};
constexpr double kDisplayGridTop = 2580;

// Six colours to a line, which kPaletteRows turns into one window column per line. Values have
// blue in the high byte, so 0x0000FF is red.
constexpr std::array<std::uint32_t, state::kPaletteColors> kPalette{
    0xFFFFFF, 0xE0E0E0, tk::kSysButtonFace, 0x808080, 0x404040, 0x000000,  // greys
    0xC0C0FF, 0x8080FF, 0x0000FF,           0x0000C0, 0x000080, 0x000040,  // reds
    0xC0E0FF, 0x80C0FF, 0x0080FF,           0x0040C0, 0x0040C0, 0x404080,  // oranges
    0xC0FFFF, 0x80FFFF, 0x00FFFF,           0x00C0C0, 0x008080, 0x004040,  // yellows
    0xC0FFC0, 0x80FF80, 0x00FF00,           0x00C000, 0x008000, 0x004000,  // greens
    0xFFFFC0, 0xFFFF80, 0xFFFF00,           0xC0C000, 0x808000, 0x404000,  // cyans
    0xFFC0C0, 0xFF8080, 0xFF0000,           0xC00000, 0x800000, 0x400000,  // blues
    0xFFC0FF, 0xFF80FF, 0xFF00FF,           0xC000C0, 0x800080, 0x400040}; // magentas
constexpr std::array<std::uint32_t, state::kColorPerGroup> kMathColors{
    0xFFC0FF, 0xFFFFC0, 0xC0FFFF, 0xC0E0FF, 0xE0E0E0, 0x0000FF, 0x00FF00, 0xC0C000};
constexpr std::uint32_t kGridColor = 0xC0C0C0;
constexpr std::uint32_t kTimingBackground = 0x800000;

// The order here is the order in which the window loads and repaints its options. Tracks need no
// loop of their own: the first loop runs through the general indexes and on to the last track.
std::vector<int> AllOptions() {
    std::vector<int> all;
    for (int i = 0; i < state::kColorTrack0 + state::kColorTracks; ++i) {
        all.push_back(i);
    }
    for (int first : {kColorDot0, kColorLine0, kColorMath0}) {
        for (int i = 0; i < kColorPerGroup; ++i) {
            all.push_back(first + i);
        }
    }
    all.push_back(state::kColorGrid);
    all.push_back(state::kColorTimingBg);
    return all;
}

// Group member i (0..7) of a dot, line or math index, or -1.
int GroupMember(int index) {
    for (int first : {kColorDot0, kColorLine0, kColorMath0}) {
        if (index >= first && index < first + kColorPerGroup) {
            return index - first;
        }
    }
    return -1;
}

// The groups are tested from the highest start down, which relies on the dots lying below the
// lines and the lines below the math channels. Member 2 of the math group gives "BackupCh M3".
// Tracks and general options get an empty text here and their captions later.
std::string OptionCaption(int index) {
    const int member = GroupMember(index);
    const std::string n = std::to_string(member + 1);
    if (index >= kColorMath0 && member >= 0) {
        return "BackupCh M" + n;
    }
    if (index >= kColorLine0 && member >= 0) {
        return "Channel A" + n + " Line";
    }
    if (member >= 0) {
        return "Channel A" + n + " Dot";
    }
    return {};
}

} // namespace

const std::vector<int>& ColorOptionIndexes() {
    static const std::vector<int> all = AllOptions();
    return all;
}

// These options take a palette pick as their text colour and the timing background as their
// background, and "OK" stores their text colour: the cursors and bars, every track (32..37
// included, so that their edits are kept), the dots, lines and math channels, and the grid.
bool ShowsColorAsText(int index) {
    return index != state::kColorScreen && index != state::kColorTimingBg;
}

bool ColorOptionHidden(int index, bool expansion) {
    // An index outside the groups gives -1, so the member tests below never hide a general option
    // or a track.
    const int member = GroupMember(index);
    if (expansion) {
        return member >= 4; // A5..A8, M5..M8
    }
    constexpr int kFirstHiddenTrack = state::kColorTrack0 + 14;
    const bool track =
        index >= kFirstHiddenTrack && index < state::kColorTrack0 + state::kColorTracks;
    return track || member >= 2; // tracks 14..37, A3..A8, M3..M8
}

// Lines, cursors, trigger bar, screen and tracks are not set here and keep what the table holds.
// The palette copy needs room for 48 entries in UserColor, since std::copy does not check the
// target.
void SetDesignColors(state::ColorTable& table) {
    for (int i = 0; i < kColorPerGroup; ++i) {
        table.Scolor[static_cast<std::size_t>(kColorDot0 + i)] = kWhite;
        table.Scolor[static_cast<std::size_t>(kColorMath0 + i)] =
            kMathColors[static_cast<std::size_t>(i)];
    }
    table.Scolor[state::kColorGrid] = kGridColor;
    table.Scolor[state::kColorTimingBg] = kTimingBackground;
    std::copy(kPalette.begin(), kPalette.end(), table.UserColor.begin());
    table.Trans[state::kTransGrid] = 1;
}

Color::Color() : tk::Form(tk::FormKind::Tool), ColorOk(*this, "OK") {
    SetCaption("Color Setup");
    UseFormFont(*Window());
    Move(0, 0, kWidth, kHeight);
    for (int index : ColorOptionIndexes()) {
        tk::OptionButton& o = ColorSys.Load(index, *this, OptionCaption(index));
        const int member = GroupMember(index);
        // Options outside the groups get 0 here; tracks and general options take their place from
        // their own constants below.
        const double top = member >= 0 ? kGroupTops[static_cast<std::size_t>(member)] : 0;
        if (index >= kColorMath0 && member >= 0) {
            o.Move(kMathLeft, top, kOptionWidth, kOptionHeight);
        } else if (index >= kColorLine0 && member >= 0) {
            o.Move(0, top + kLineBelowDot, kGroupWidth, kOptionHeight);
        } else if (member >= 0) {
            o.Move(0, top, kGroupWidth, kOptionHeight);
        } else if (index >= state::kColorTrack0 &&
                   index < state::kColorTrack0 + state::kColorTracks) {
            // Track 23 goes to column 23 / 10 = 2 and row 23 % 10 = 3: left 5880, top 3480 + 300 *
            // 3 = 4380.
            const int n = index - state::kColorTrack0;
            o.Move(kTrackLefts[static_cast<std::size_t>(n / kTracksPerColumn)],
                   kTrackTop + kTrackStep * (n % kTracksPerColumn), kOptionWidth, kOptionHeight);
        }
    }
    // Runs after the loop above because ColorSys[g.index] must already be loaded.
    for (const GeneralOption& g : kGeneralOptions) {
        ColorSys[g.index].SetCaption(g.caption);
        ColorSys[g.index].Move(kGeneralLeft, g.top, kOptionWidth, kOptionHeight);
    }
    Check.Load(kDisplayGridBox, *this, "Display Grid")
        .Move(kGeneralLeft, kDisplayGridTop, kOptionWidth, kOptionHeight);
    Check[kDisplayGridBox].SetValue(1);
    Check.Load(kEditUserColorBox, *this, "Edit user color").Move(5220, 60, 1800, kOptionHeight);
    for (int k = 0; k < state::kPaletteColors; ++k) {
        // Buttons run down a column first: k = 13 gives column 2 and row 1, so left 5880 and top
        // 720.
        const int c = k / kPaletteRows, r = k % kPaletteRows;
        tk::CommandButton& swatch = CommandColor.Load(k, *this);
        swatch.Move(kPaletteLeft + kPaletteStep * c, kPaletteTop + kPaletteStep * r, kSwatch,
                    kSwatch);
        swatch.Button()->setFlat(true); // a plain patch of its colour
    }
    CommandColor.Wire(&tk::CommandButton::Click, [this](int k) { CommandColor_Click(k); });
    ColorOk.Move(7800, 240, 1000, 375);
    ColorOk.Click = [this] { ColorOk_Click(); };
}

// With no option chosen the start value -1 comes back, and CommandColor_Click then recolours no
// option.
int Color::Selected() const {
    int selected = -1;
    ColorSys.ForEach([&selected](int index, const tk::OptionButton& o) {
        if (o.Value()) {
            selected = index;
        }
    });
    return selected;
}

// Reads names, palette, colours and grid flag afresh from the program state, so running it again
// drops unsaved edits on the buttons.
void Color::ColorInitial() {
    state::ProgramState& p = state::Program();
    state::ColorTable& t = p.colors;
    for (int n = 0; n < state::kColorTracks; ++n) {
        ColorSys[state::kColorTrack0 + n].SetCaption(p.views.Ch_D[0][static_cast<std::size_t>(n)]);
    }
    t.WhiteColor = kWhite;
    for (int k = 0; k < state::kPaletteColors; ++k) {
        CommandColor[k].SetBackColor(t.UserColor[static_cast<std::size_t>(k)]);
    }
    const tk::OleColor background = t.Scolor[state::kColorTimingBg];
    const bool expansion = p.model.laJ313mode != 0;
    for (int index : ColorOptionIndexes()) {
        tk::OptionButton& o = ColorSys[index];
        const tk::OleColor own = t.Scolor[static_cast<std::size_t>(index)];
        if (ShowsColorAsText(index)) {
            o.SetForeColor(own);
            o.SetBackColor(background);
        } else {
            o.SetForeColor(kWhite);
            o.SetBackColor(own);
        }
        o.SetVisible(!ColorOptionHidden(index, expansion));
    }
    const std::uint8_t grid = t.Trans[state::kTransGrid];
    // Any other flag value leaves both the check box and the menu mark as they are.
    if (grid == 0 || grid == 1) {
        Check[kDisplayGridBox].SetValue(grid);
        MainWindow().mnuGrid.SetChecked(grid == 1);
    }
}

void Color::CommandColor_Click(int index) {
    state::ColorTable& t = state::Program().colors;
    tk::CommandButton& swatch = CommandColor[index];
    if (Check[kEditUserColorBox].Value() == 1) {
        // An edit changes the palette button; the selected option takes the previous pick.
        if (const auto picked = tk::ShowColor(swatch.BackColor())) {
            // A cancelled dialog leaves the button alone. The new colour stays on the button:
            // UserColor is not written here, and ColorTmp keeps its old value until a pick with
            // the box cleared.
            swatch.SetBackColor(*picked);
        }
    } else {
        t.ColorTmp = swatch.BackColor();
    }
    t.WhiteColor = kWhite;
    const int selected = Selected();
    // Must precede the read of the timing background below: when that option is the selected one,
    // its new colour then reaches the text options in the same click.
    if (selected >= 0 && !ShowsColorAsText(selected)) {
        ColorSys[selected].SetBackColor(t.ColorTmp);
        ColorSys[selected].SetForeColor(kWhite);
    }
    // Read from the button, not from Scolor, because the button holds the unsaved edit.
    const tk::OleColor background = ColorSys[state::kColorTimingBg].BackColor();
    for (int option : ColorOptionIndexes()) {
        if (!ShowsColorAsText(option)) {
            continue;
        }
        tk::OptionButton& o = ColorSys[option];
        if (option == selected) {
            o.SetForeColor(t.ColorTmp);
        }
        o.SetBackColor(background);
    }
}

} // namespace mainwindow
