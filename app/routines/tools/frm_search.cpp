/*
 * Builds the dialog that looks for a bit pattern in captured logic samples and moves a cursor to
 * the match. A pattern reaches the text boxes by typing, from an option through cmdTrans_Click, or
 * from group values through Command2_Click. Text2Searchdata turns the box text into SearchWords in
 * the program state; cmdSearch_Click passes those words to the search routine and writes the
 * position it returns to the current view's cursor, labels and bars. Expansion() chooses between a
 * 32-bit pattern over four sample rows and an 8-bit one over two, and OpenSearchWindow fits the
 * captions and first box to that choice.
 */
#include "app/tools/frm_search.h"

#include <array>
#include <string>

#include <QFont>

#include "app/logic/group_setup_window.h"
#include "app/mainwindow/tool_placement.h"
#include "app/model/state/program_state.h"
#include "app/routines/views/view_zoom.h"
#include "app/tools/logic_search.h"
#include "app/views/form1.h"
#include "render/api/measure.h"

namespace tools {

namespace {

// The first four entries are patterns copied as they stand; the last three name sources whose bits
// cmdTrans_Click reads from VbarData, so the order must agree with kFirstCursorOption. Entry 5,
// for example, leads to VbarData[5 - 4].
constexpr std::array<const char*, 7> kOptions{"XXXXXXXXXXXXXXXXXXXXXXXX11111111",
                                              "XXXXXXXXXXXXXXXX11111111XXXXXXXX",
                                              "XXXXXXXXXXXXXXXXXXXXXXXX00000000",
                                              "XXXXXXXXXXXXXXXX00000000XXXXXXXX",
                                              "Cursor A data",
                                              "Cursor B data",
                                              "Trigger bar data"};
// Byte-mode captions for the first four options. Each has eight characters, the maximum length
// OpenSearchWindow gives the box in that mode.
constexpr std::array<const char*, 4> kByteOptions{"11111111", "xxxx1111", "1111xxxx", "00000000"};
constexpr int kPatternOptions = 4;
constexpr int kFirstCursorOption = 4;
constexpr std::array<const char*, 3> kCursorNames{"Cursor A", "Cursor B", "Trigger cursor"};
constexpr int kCursorCount = 3;
constexpr int kCursorWork = 11; // the search routine's cursor array
// The slot just past the three cursors (0 to 2), from which cmdSearch_Click takes the found
// position.
constexpr int kResultCursor = 3;
// Bit n of board 1 sits at entry 6 + n, so D7 is entry 13; for board 2 it is 38 + n.
constexpr int kBoard1First = 37; // VbarData entries 37..6: board 1 D31..D0
constexpr int kBoard2First = 69; // entries 69..38: board 2 D31..D0
constexpr int kGroupRows = 4;
constexpr int kLogicRows = 4;
constexpr int kLaChannelModeByte = 25;
constexpr int kByteBoxWidthTwips = 1124;
constexpr int kByteBoxLeftTwips = 1300;
constexpr int kLeftPixels = 200;
constexpr int kTopPixels = 56;

// Courier New is fixed pitch, so the bits of patterns shown one above the other line up in
// columns.
QFont PatternFont() {
    QFont f("Courier New");
    f.setPointSizeF(9.6);
    return f;
}

// Any mode value other than 1 selects the byte path.
bool Expansion() {
    return state::Program().model.laJ313mode == 1;
}

// Gives null when WinIdx is outside the window list. The sign is tested before the cast, since a
// negative index would turn into a huge size_t.
views::form1* CurrentView() {
    const auto& v = state::Program().views;
    return v.WinIdx >= 0 && v.WinIdx < static_cast<int>(v.Wins.size())
               ? v.Wins[static_cast<std::size_t>(v.WinIdx)]
               : nullptr;
}

} // namespace

// Lays out the controls for the 32-bit form; OpenSearchWindow narrows them afterwards for byte
// mode. The handlers capture the index by value because the loop variable is gone by the time a
// control fires.
frmSearch::frmSearch()
    : tk::Form(tk::FormKind::Dialog), Frame1(*this, "D31--D0"), cmdTrans(*this, "=>"),
      Frame2(*this, "Search data"), Check2(Frame2, "Search group"), Command4(Frame2, "Group edit"),
      Frame3(*this, "Search edit by group"), Command2(Frame3, "Upate") {
    SetScaleMode(tk::ScaleMode::Pixels);
    SetCaption("Search data");
    for (tk::Frame* f : {&Frame1, &Frame2, &Frame3}) {
        f->SetScaleMode(tk::ScaleMode::Pixels);
    }
    Frame1.Move(8, 8, 300, 200);
    for (int i = 0; i < static_cast<int>(kOptions.size()); ++i) {
        tk::OptionButton& o = OptData.Load(i, Frame1, kOptions[static_cast<std::size_t>(i)]);
        o.Move(10, 20 + 25 * i, 285, 22);
        o.SetFont(PatternFont());
    }
    OptData[1].SetValue(true);
    cmdTrans.Move(315, 90, 40, 26);

    Frame2.Move(362, 8, 390, 200);
    lbQualify.Load(1, Frame2, "Search by").Move(10, 20, 80, 18);
    for (int k = 0; k < kCursorCount; ++k) {
        optVbar.Load(k, Frame2, kCursorNames[static_cast<std::size_t>(k)])
            .Move(90 + 90 * k, 20, 105, 20);
    }
    optVbar[0].SetValue(true);
    lbQualify.Load(2, Frame2, "Board1 D31--D0").Move(10, 48, 200, 18);
    TextSearch.Load(0, Frame2, "xxxxxxxxxxxxxxxx0000xxxx11111111").Move(10, 66, 320, 24);
    TextSearch[0].SetToolTipText("Search word board1 D31--D0");
    lbQualify.Load(0, Frame2, "Board2 D31--D0").Move(10, 94, 200, 18);
    TextSearch.Load(1, Frame2, std::string(32, 'x')).Move(10, 112, 320, 24);
    TextSearch[1].SetToolTipText("Search word board2 D31--D0");
    for (int i = 0; i < 2; ++i) {
        TextSearch[i].SetMaxLength(32);
        TextSearch[i].SetFont(PatternFont());
        // Leaving either box converts both, because the search words are made from the pair.
        TextSearch[i].Validate = [this] { Text2Searchdata(); };
    }
    cmdSearch.Load(1, Frame2, "Backward").Move(10, 150, 90, 26);
    cmdSearch.Load(0, Frame2, "Forward").Move(110, 150, 90, 26);
    for (int i = 0; i < 2; ++i) {
        cmdSearch[i].Click = [this, i] { cmdSearch_Click(i); };
    }
    Check2.Move(210, 140, 120, 20);
    Command4.Move(210, 164, 120, 26);

    // Takes the same rectangle as Frame1 and stays hidden until Check2 is ticked.
    Frame3.Move(8, 8, 300, 200);
    Frame3.SetVisible(false);
    for (int i = 0; i < kGroupRows; ++i) {
        // Row 0 lands at 10 + 70 * 3 = 220 and ends at 286, inside the 300-pixel frame.
        const int left = 10 + 70 * (kGroupRows - 1 - i); // row 3 at the left
        Combo4.Load(i, Frame3).Move(left, 24, 66, 22);
        Text1.Load(i, Frame3).Move(left, 56, 66, 22);
        Text1[i].SetMaxLength(8);
        Combo4[i].Click = [this, i] {
            // A negative index means no selection; cast to uint8_t, -1 would be stored as group
            // 255.
            if (Combo4[i].ListIndex() >= 0) {
                state::Program().search.SearchGroup[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(Combo4[i].ListIndex());
            }
        };
        Text1[i].Change = [this, i] {
            state::Program().search.SearchEdit[static_cast<std::size_t>(i)] = Text1[i].Text();
        };
    }
    Option1.Load(0, Frame3, "Hex").Move(10, 100, 80, 20);
    Option1.Load(1, Frame3, "Decimal").Move(100, 100, 80, 20);
    for (int i = 0; i < 2; ++i) {
        Option1[i].Click = [i] {
            state::Program().search.SearchRadix[0] = static_cast<std::uint8_t>(i);
        };
    }
    Command2.Move(10, 140, 80, 26);
    Command2.Click = [this] { Command2_Click(); };
    cmdTrans.Click = [this] { cmdTrans_Click(); };
    Check2.Click = [this] { Check2_Click(); };
    Command4.Click = [] { logic::munsTATE_Click(); };
    // The form itself is sized in twips while its children are placed in pixels. Frame2 ends at
    // 362 + 390 = 752, so a width of 765 leaves a small margin.
    Move(0, 0, 765 * tk::kTwipsPerPixel, 250 * tk::kTwipsPerPixel);
}

// Shows the dialog and refits it to the current mode on each opening.
void OpenSearchWindow() {
    frmSearch& w = SearchWindow();
    views::ShowOnTop(w, kLeftPixels, kTopPixels, true);
    if (Expansion()) {
        w.lbQualify[2].SetCaption("D31-D0");
        w.Frame1.SetCaption("D31-D0");
        w.TextSearch[0].SetToolTipText("Search word  D31--D0");
    } else {
        w.lbQualify[2].SetCaption("D7-D0");
        w.TextSearch[0].SetToolTipText("D7-D0");
        w.TextSearch[0].SetMaxLength(8);
        w.TextSearch[0].SetWidth(kByteBoxWidthTwips / tk::kTwipsPerPixel);
        w.TextSearch[0].SetLeft(kByteBoxLeftTwips / tk::kTwipsPerPixel);
        w.Frame1.SetCaption("D7-D0");
        for (int i = 0; i < kPatternOptions; ++i) {
            w.OptData[i].SetCaption(kByteOptions[static_cast<std::size_t>(i)]);
        }
    }
    w.Show();
    // Hidden in both modes, yet still in use: cmdTrans_Click fills this box and Text2Searchdata
    // reads it.
    w.TextSearch[1].SetVisible(false);
    w.lbQualify[0].SetVisible(false);
    w.OptData[0].SetValue(true);
    // Replaces whatever was typed before. Only the text is set here; the search words follow when
    // the box is validated or a search starts.
    w.TextSearch[0].SetText(state::Program().search.SearchText[0]);
}

// Converts both boxes by the free function of the same name and keeps the resulting words for the
// search. The boxes are rewritten with the converted text only in 32-bit mode; in byte mode the
// user's text stays as typed.
void frmSearch::Text2Searchdata() {
    const auto& p = state::Program();
    const SearchPattern pattern =
        tools::Text2Searchdata(TextSearch[0].Text(), TextSearch[1].Text(), Expansion(),
                               p.driver.LaStatus[kLaChannelModeByte]);
    if (Expansion()) {
        TextSearch[1].SetText(pattern.boxes[1]);
        TextSearch[0].SetText(pattern.boxes[0]);
    }
    state::Program().search.SearchWords = pattern.words;
}

// Takes the first selected button and falls back to cursor 0 when none is set.
int frmSearch::ChosenCursor() const {
    for (int k = 0; k < kCursorCount; ++k) {
        if (optVbar[k].Value()) {
            return k;
        }
    }
    return 0;
}

// Searches from the chosen cursor, with the button index as direction: 0 forward, 1 backward. An
// unusable view or data slot ends the call before any cursor changes.
void frmSearch::cmdSearch_Click(int i) {
    // Command2_Click and OpenSearchWindow set box text without converting it themselves, so
    // converting here keeps the search from running on older words.
    Text2Searchdata();
    auto& p = state::Program();
    const int view = p.views.WinIdx;
    if (view < 0 || view >= state::kViewSlots) {
        return;
    }
    auto& cursors = p.cursors.Cursor[static_cast<std::size_t>(view)];
    const int k = ChosenCursor();
    std::array<std::int32_t, kCursorWork> work{};
    // Only the chosen cursor is copied into the zeroed array, at its own index; the routine is
    // told that index through k.
    work[static_cast<std::size_t>(k)] = cursors[static_cast<std::size_t>(k)];
    const int slot = p.data.DataSlot[static_cast<std::size_t>(view)];
    if (slot < 0 || slot >= state::kMaxDataSlots) {
        return;
    }
    std::array<const std::uint8_t*, kLogicRows> rows{};
    for (int r = 0; r < kLogicRows; ++r) {
        rows[static_cast<std::size_t>(r)] = state::RowForReading(p.data, r, slot);
    }
    const auto* record = p.data.Adjaddr[static_cast<std::size_t>(slot)].data();
    const auto rowLen = static_cast<std::int32_t>(p.data.geometry.SamplesPerRow());
    const auto direction = static_cast<std::uint8_t>(i);
    // The 32-bit search gets all four rows plus the memory code and driver status; the byte search
    // needs only rows 0 and 1.
    if (Expansion()) {
        outr5::SearchVdata(rows[0], rows[1], rows[2], rows[3], p.search.SearchWords.data(),
                           static_cast<std::int8_t>(k), direction, record, work.data(),
                           p.acquisition.RecLen, p.model.MemCode, p.driver.LaStatus, rowLen);
    } else {
        outr5::SearchVdata1(rows[0], rows[1], p.search.SearchWords.data(),
                            static_cast<std::int8_t>(k), direction, record, work.data(),
                            p.acquisition.RecLen, rowLen);
    }
    cursors[static_cast<std::size_t>(k)] = work[kResultCursor];

    views::form1* v = CurrentView();
    // The cursor is already stored at this point, so without a window only the display update is
    // skipped.
    if (v == nullptr) {
        return;
    }
    const std::array<std::pair<tk::Label*, tk::ScrollBar*>, kCursorCount> readouts{
        {{&v->Label6, &v->HScroll3}, {&v->Label7, &v->HScroll5}, {&v->Label8, &v->HScroll6}}};
    // All three readouts are refreshed from the stored cursors, in the order A, B, trigger, which
    // must match the cursor indices 0 to 2.
    for (std::size_t c = 0; c < readouts.size(); ++c) {
        readouts[c].first->SetCaption(std::to_string(cursors[c]));
        readouts[c].second->SetValue(cursors[c]);
    }
    v->Combo1.SetListIndex(k);
    p.views.object[static_cast<std::size_t>(view)] = static_cast<std::uint8_t>(k);
    views::ApplyTimingZoom();
    // The state listing starts at the found sample too (a position past its bar is refused).
    v->ScrollBar1.SetValue(cursors[static_cast<std::size_t>(k)]);
}

// Copies the selected option into the search boxes and converts it at once.
void frmSearch::cmdTrans_Click() {
    TextSearch[0].SetText({});
    TextSearch[1].SetText({});
    int chosen = 0;
    for (int i = 0; i < static_cast<int>(kOptions.size()); ++i) {
        if (OptData[i].Value()) {
            chosen = i;
        }
    }
    if (chosen < kFirstCursorOption) {
        // The caption is used rather than kOptions because OpenSearchWindow may have replaced it
        // with an eight-bit pattern.
        TextSearch[0].SetText(OptData[chosen].Caption());
        TextSearch[1].SetText(std::string(32, 'X'));
    } else {
        const auto& data =
            state::Program()
                .cursors.VbarData[static_cast<std::size_t>(chosen - kFirstCursorOption)];
        std::string board1;
        std::string board2;
        // Walking down from entry 37 to 6 puts D31 at the left of the string and D0 at the right,
        // the order the box labels show.
        for (int e = kBoard1First; e > kBoard1First - 32; --e) {
            board1 += std::to_string(data[static_cast<std::size_t>(e)]);
        }
        for (int e = kBoard2First; e > kBoard2First - 32; --e) {
            board2 += std::to_string(data[static_cast<std::size_t>(e)]);
        }
        TextSearch[0].SetText(board1);
        TextSearch[1].SetText(board2);
    }
    Text2Searchdata();
}

// Ticking the box reloads the group editor from the program state; clearing it only hides the
// frame, so the stored groups and values remain.
void frmSearch::Check2_Click() {
    const bool on = Check2.Value() != 0;
    Frame3.SetVisible(on);
    if (!on) {
        return;
    }
    const auto& p = state::Program();
    for (int i = 0; i < kGroupRows; ++i) {
        tk::ComboBox& list = Combo4[i];
        list.Clear();
        for (const std::string& name : p.laGroups.GrpName) {
            list.AddItem(name);
        }
        // Set after the names are added, since an index can only select an item already in the
        // list.
        list.SetListIndex(p.search.SearchGroup[static_cast<std::size_t>(i)]);
        Text1[i].SetText(p.search.SearchEdit[static_cast<std::size_t>(i)]);
    }
    // Any stored radix other than 1 shows as Hex.
    Option1[p.search.SearchRadix[0] == 1 ? 1 : 0].SetValue(true);
}

// Builds the search text from the group rows and shows it. It does not make the search words;
// cmdSearch_Click does that when a search starts.
void frmSearch::Command2_Click() {
    auto& p = state::Program();
    auto& s = p.search;
    // Both strings start as 32 X characters, so bits left by an earlier press do not carry over
    // into GroupToSearchText.
    s.SearchText[0] = std::string(32, 'X');
    s.SearchText[1] = std::string(32, 'X');
    GroupToSearchText(s.SearchText, s.SearchGroup, s.SearchEdit, s.SearchRadix[0], p.laGroups);
    TextSearch[0].SetText(s.SearchText[0]);
    TextSearch[1].SetText(s.SearchText[1]);
}

} // namespace tools
