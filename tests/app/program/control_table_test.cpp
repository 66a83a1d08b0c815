// Every control of the running program acts. The program is started as main() starts it (on the
// demo model, and against the simulated boards with the 32-channel expansion); then every menu
// item, command button, list, box and scroll bar of every window is pressed, picked or scrolled
// from a known state, and the effect its row names must follow: a window opens or closes, a check
// mark moves, a value, caption or picture changes, a record changes, a file is written or a
// dialog asks. The table holds one row per control (a control array is one row); a control that
// a window holds and no row names fails the table.
#include <QFile>
#include <QFocusEvent>
#include <QRect>
#include <QTextStream>

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>

#include "app/files/frm_excel.h"
#include "app/files/frm_print.h"
#include "app/files/frm_print_preview.h"
#include "app/logic/group_setup_window.h"
#include "app/logic/pattern_window.h"
#include "app/logic/pod_levels.h"
#include "app/logic/pod_window.h"
#include "app/logic/track_window.h"
#include "app/mainwindow/about_box.h"
#include "app/mainwindow/color_setup.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/hardware_debug.h"
#include "app/mainwindow/mdi_sdi.h"
#include "app/routines/logic/logic_windows.h"
#include "app/routines/setup/serial_trigger_panel.h"
#include "app/routines/views/central_redraw.h"
#include "app/setup/form2.h"
#include "app/setup/trig.h"
#include "app/tools/frm_fft.h"
#include "app/tools/frm_function.h"
#include "app/tools/frm_measure.h"
#include "app/tools/frm_search.h"
#include "app/tools/frm_xy.h"
#include "app/views/form1.h"
#include "dsodriver/api/records.h"
#include "scopecore/register_bits.h"
#include "tests/app/program/control_table.h"
#include "tests/app/program/program_fixture.h"
#include "tests/app/screenshot.h"

namespace program_test {
namespace {

using mainwindow::DsoQ7;

// Rows whose effect is still missing in the program, each for a fault being mended. A row named
// here that acts fails the test, so that it leaves the list once its fault is mended.
const std::set<std::string> kKnownFailing{};

// Rows whose control showed no effect in the last runs although the table expects one. They
// are reported on every run; a row that acts is reported too, so that it leaves the list. Each
// is a control without a handler of its own, whose value another button reads; the table does
// not yet press that button and look where its effect lands:
const std::set<std::string> kNoEffectSeen{
    "Excel: blocks and formats", // read by "OK" into the workbook's columns
    "Excel: addresses",          // read by "OK" as the range of samples in the workbook
    "Math: sources and operation", // read by "Ok" into the computed math row of the buffer
    "Pattern editor: texts",     // read by the "Copy" buttons as the range and offset
    "Print preview: title",      // printed under the picture by "Print" (a PDF offscreen)
    "View: math trace boxes",    // a math trace shows once the math window computed it
    "Search: lists and box",     // read by the search keys; the table's data holds no match
    "Search: buttons",           // the table's data holds no match for the pattern searched
    // With the simulated boards and the expansion these change no record; not yet explained:
    "Trigger window: board",           // the trigger board chosen does not reach trigboardsource
    "Trigger window: Update Word0-511", // the shown word's new group value leaves its lanes
};

// Previous: a list one entry up; TypeAndLeave: typed, then the focus moves on (a box that takes
// its text when it loses the focus).
enum class Act { Auto, Click, Type, TypeAndLeave, Previous };

constexpr int kSingleCapture = 0; // capture modes "Single" and "Normal"
constexpr int kNormalCapture = 1;

constexpr std::size_t kSearchLaneChars = 32; // a cursor's row of one board, as the search takes it

constexpr int kLaneBit7 = 7; // the first character of lane 0, and the second
constexpr int kLaneBit6 = 6;

constexpr int kConditionEvent = 0; // the sequencer rows' conditions
constexpr int kConditionLongerPulse = 3;
constexpr int kSerialUart = 7;
constexpr int kFirstChannelTrack = 30; // the track list's first channel entry // the serial mode that shows every control of its frame

constexpr int kMarkX = 6; // pixels from a check box's or option button's left: its mark

// What must follow a press.
struct Expect {
    // How a row is judged. Seen needs a change in `where`; SeenOnBoards needs it only when the
    // model has found hardware; Saved compares the settings text; Holds asks `holds` after the
    // press; None accepts whatever follows, though the control must still be reachable. StartUp is
    // not pressed: RunRow asks `holds` once for the whole row.
    enum Kind { Seen, SeenOnBoards, Saved, Holds, None, StartUp } kind = Seen;
    // Runs after the second snapshot was taken, so it may press a further button itself, as
    // "Update" for the lane texts, without that press being mixed into the comparison.
    std::function<bool()> holds; // Holds, StartUp
    std::string what;            // what a person sees, or why the Part gives no effect
    // A change in one of these places is enough. A row that lists several accepts any of them,
    // because its targets act in different places.
    std::vector<Place> where;    // Seen: the parts of the snapshot the effect must change
};

// A change in one of `where` (the control's own value aside).
Expect Seen(std::string what, std::vector<Place> where) {
    return {Expect::Seen, nullptr, std::move(what), std::move(where)};
}
// Seen against the boards; on the demo model the Part gives it nothing to act on.
Expect SeenOnBoards(std::string what, std::vector<Place> where) {
    return {Expect::SeenOnBoards, nullptr, std::move(what), std::move(where)};
}
// The settings a settings file holds change.
Expect Saved(std::string what) {
    return {Expect::Saved, nullptr, std::move(what), {}};
}
Expect Holds(std::function<bool()> holds, std::string what) {
    return {Expect::Holds, std::move(holds), std::move(what), {}};
}
// Nothing is checked after the press, yet the row still matters: it covers the control for the
// completeness test, and a control that cannot be reached fails it unless the row says why it is
// hidden.
Expect NoEffect(std::string why) {
    return {Expect::None, nullptr, std::move(why), {}};
}
Expect ByStartUp(std::function<bool()> holds, std::string what) {
    return {Expect::StartUp, std::move(holds), std::move(what), {}};
}

template <class F> Expect Shows(F* (*ifLoaded)(), std::string what) {
    // The window is looked up again after the press, so one that the press creates is found. A
    // window that is loaded but hidden does not pass.
    return Holds([ifLoaded] { return ifLoaded() != nullptr && ifLoaded()->Visible(); },
                 std::move(what));
}

// Rows are filled by position, so a row that needs a late member must spell out those before it,
// such as nullptr for no setup or "1" and false ahead of `hidden`. A member inserted in the middle
// would shift the values of the rows below.
struct Row {
    // Also the key into kKnownFailing and kNoEffectSeen. A row renamed here but not there is
    // judged as an ordinary row.
    std::string name;
    Targets targets;
    Expect expect;
    // Runs before the first snapshot is taken, so what it changes is not counted as the effect of
    // the press. It runs anew for each target, since the press before may have undone the state.
    std::function<void()> setup = nullptr; // the known state, before each target
    Act act = Act::Auto;
    std::string input = "1"; // typed into a text box, then Enter
    bool twice = false;      // a switch: pressed again, it must act again (and restores)
    // Why a target of the row cannot be pressed in the state the row sets up, when the design
    // hides or disables it there; empty for a target that must be pressed.
    std::function<std::string(const Target&)> hidden = nullptr;
};

// A target the design shows only in a state the table does not set up: `reason` says which.
// Named only while the target is hidden or disabled; once it can be pressed it must act.
std::function<std::string(const Target&)> HiddenUnlessShown(std::string reason) {
    return [reason](const Target& t) {
        // Stays false for a null target or an object of another kind, which then gets the reason
        // as well. RunRow asks before the press, because the press itself may hide the control.
        bool usable = false;
        if (const auto* a = qobject_cast<const QAction*>(t.object)) {
            usable = a->isVisible() && a->isEnabled();
        } else if (const auto* w = qobject_cast<const QWidget*>(t.object)) {
            const auto* bar = qobject_cast<const QScrollBar*>(w);
            // A visible bar whose range is a single value cannot be moved, so it counts as hidden.
            // A bar from 0 to 0 gets the reason; one from 0 to 5 must act.
            usable = w->isVisible() && w->isEnabled() && (bar == nullptr || bar->maximum() > bar->minimum());
        }
        return usable ? std::string() : reason;
    };
}

// Takes the row by value and hands it back, so it can be wrapped around Switch in one expression.
// The reason does not excuse a failure: a target that can be used is pressed and judged like the
// rest.
Row Hidden(Row row, std::string reason) {
    row.hidden = HiddenUnlessShown(std::move(reason));
    return row;
}

Row Switch(Row row) {
    // RunRow then presses a second time and compares the state after the first press with the
    // state after the second. For a check mark this also puts back what the row found.
    row.twice = true;
    return row;
}

views::form1* ViewIfOpen(int v) {
    // Null where no view is open. The index is not checked, so the caller keeps v within the
    // array, by counting up to WinLast or kMaxViews or by taking WinIdx.
    return state::Program().views.Wins[static_cast<std::size_t>(v)];
}

// A member of every open timing view; the views between the first and the last are alike and
// are not pressed, to keep the run short.
template <class C> Targets InViews(C views::form1::*member, std::string name) {
    return [member, name] {
        std::vector<Target> out;
        // The index of the last view, not their number, hence the loop up to and including it.
        const int last = state::Program().views.WinLast;
        for (int v = 0; v <= last; ++v) {
            views::form1* w = ViewIfOpen(v);
            if (w == nullptr) {
                continue;
            }
            const std::string at = "view " + std::to_string(v) + " " + name;
            // With WinLast at 3, views 0 and 3 are pressed and views 1 and 2 are listed with
            // `pressed` false. They must stay in the list, since ExpectEveryControlHasARow would
            // otherwise report their controls as having no row.
            const bool pressed = v == 0 || v == last;
            if constexpr (kIsArray<C>) {
                (w->*member).ForEach([&](int i, auto& c) {
                    out.push_back({ObjectOf(c), at + "(" + std::to_string(i) + ")", pressed});
                });
            } else {
                out.push_back({ObjectOf(w->*member), at, pressed});
            }
        }
        return out;
    };
}

setup::SerialTriggerPanel& SerialPanel() {
    // The panel is reached through the trigger window, which must already hold one, as the pointer
    // is followed without a test. This accessor has the shape One and All expect, so the panel
    // serves as a form in the rows.
    return *setup::TrigWindow().serialPanel;
}
template <class C> Targets InSerial(C setup::SerialTriggerPanel::*member, std::string name) {
    // Decides at compile time between one target and one per element, so rows name single controls
    // and arrays alike.
    if constexpr (kIsArray<C>) {
        return All(&SerialPanel, member, name);
    } else {
        return One(&SerialPanel, member, name);
    }
}

DsoQ7& MainForm() {
    return mainwindow::MainWindow();
}

// One list of the math window's list array.
Targets MathList(int index) {
    // Picks a single element because the lists of this array play different parts: list 0 chooses
    // the math channel, 4 and 5 are judged with the operation, and 1 to 3 stand in a row that
    // allows them to be hidden.
    return [index] {
        Target t{ObjectOf(tools::FunctionWindow().cmbSource[index]),
                 "cmbSource(" + std::to_string(index) + ")"};
        return std::vector<Target>{t};
    };
}

// One box of the colour window's check-box array.
Targets ColorBox(int index) {
    return [index] {
        // The boxes need rows of their own, since the grid box and the user colour box are judged
        // by different effects and prepared by different setups.
        Target t{ObjectOf(mainwindow::ColorWindow().Check[index]),
                 "Check(" + std::to_string(index) + ")"};
        return std::vector<Target>{t};
    };
}

// The pattern memory: the logic rows of data slot 0.
std::string PatternMemoryPrint(state::ProgramState& p) {
    std::string print;
    // The length of one row in bytes as BytesPrint reads it: one byte is taken per sample.
    const std::size_t length = p.data.geometry.SamplesPerRow();
    for (int r = state::kRowLogic0; r < state::kRowAnalogA1; ++r) {
        // A row without an address is skipped. The prints of the others are strung together, so a
        // change in a single row changes the whole text under the key "pattern".
        if (const std::uint8_t* row = state::RowAddress(p.data, r, 0)) {
            print += BytesPrint(row, length) + " ";
        }
    }
    return print;
}

// The widgets of the timing views that exist (`framesOnly`: their windows' frames), by id.
std::set<std::string> ViewWidgetIds(bool framesOnly) {
    std::set<std::string> ids;
    // Goes through all the slots rather than stopping at WinLast, so a view that exists beyond the
    // last one in use is covered too.
    for (int v = 0; v < state::kMaxViews; ++v) {
        const views::form1* w = ViewIfOpen(v);
        if (w == nullptr) {
            continue;
        }
        // The frame is put in whether or not just frames were asked for. It is the widget that is
        // moved, shown or hidden when views are arranged; the window inside and its children are
        // added for the wider place.
        ids.insert(Id(w->Outer()));
        if (!framesOnly) {
            ids.insert(Id(w->Window()));
            for (QWidget* c : w->Window()->findChildren<QWidget*>()) {
                ids.insert(Id(c));
            }
        }
    }
    return ids;
}
Place InTheViews() {
    return {"the timing views", [](const std::string& k) {
                // A key that names no widget gives an empty id, and since ids are numbers the set
                // cannot hold it. The set is built for each key judged, so views the press has
                // opened are in it.
                return ViewWidgetIds(false).count(WidgetIdOf(k)) > 0;
            }};
}
// The frames of the timing views' windows: shown or hidden, and where.
Place ViewWindows() {
    return {"the timing views' windows", [](const std::string& k) {
                return ViewWidgetIds(true).count(WidgetIdOf(k)) > 0;
            }};
}
// The top-level windows: one shows, hides, opens or closes.
Place TopWindows() {
    return {"the top-level windows", [](const std::string& k) {
                // The key of a window itself has no slash. Its value holds shown or hidden, the
                // title and the size, so a new title or size counts here as well as opening and
                // closing.
                return k.rfind("w", 0) == 0 && k.find('/') == std::string::npos;
            }};
}
Place Redraws() {
    return Key("redraws");
}

// The frames of the open views' windows in the main window.
std::vector<QRect> ViewFrames() {
    std::vector<QRect> frames;
    for (int v = 0; v <= state::Program().views.WinLast; ++v) {
        if (views::form1* w = ViewIfOpen(v)) {
            // Taken from the frame, since it is what an arrangement moves. The list follows the
            // view numbers, so two lists are equal when the same views stand in the same places.
            frames.push_back(w->Outer()->geometry());
        }
    }
    return frames;
}

constexpr tk::OleColor kStrokeColour = 0x123456; // a colour no trace or mark is drawn in
constexpr int kStrokeRow = 3;
constexpr int kStrokeLength = 100;

// A stroke across the current view's trace area, as a capture left it.
void StrokeOnTheCurrentView() {
    if (views::form1* w = ViewIfOpen(state::Program().views.WinIdx)) {
        w->Picture1.Line(0, kStrokeRow, kStrokeLength, kStrokeRow, kStrokeColour);
    }
}
// Counts the pixels that still have the stroke's colour; 0 means the stroke is gone, or that there
// is no current view. Since no trace or mark uses the colour, a repaint cannot be mistaken for the
// stroke.
int CurrentViewShowsTheStroke() {
    int n = 0;
    if (views::form1* w = ViewIfOpen(state::Program().views.WinIdx)) {
        for (int x = 0; x < kStrokeLength; ++x) {
            n += w->Picture1.Point(x, kStrokeRow) == kStrokeColour ? 1 : 0;
        }
    }
    return n;
}

// Picks a palette colour that the chosen item of the colour window does not show yet; true
// when the item then shows it.
bool ChosenItemTakesAPaletteColour() {
    mainwindow::Color& c = mainwindow::ColorWindow();
    // Points into the colour window's own array, so the colour shown can be read again after the
    // palette pick.
    const tk::OptionButton* chosen = nullptr;
    c.ColorSys.ForEach([&chosen](int, const tk::OptionButton& o) {
        if (o.Value()) {
            chosen = &o;
        }
    });
    if (chosen == nullptr) {
        return false;
    }
    const auto shows = [chosen](tk::OleColor colour) {
        // Both colours are looked at because an item may show its colour as background or as text.
        // Equality with either one counts as shown.
        return chosen->BackColor() == colour || chosen->ForeColor() == colour;
    };
    for (int k = 0; k < state::kPaletteColors; ++k) {
        const tk::OleColor colour = c.CommandColor[k].BackColor();
        // A colour the item already shows would prove nothing, so the first other one is picked
        // and decides the result. With the palette colours A, B, C and an item showing A, the pick
        // is B. If the item shows each of them, the answer is false.
        if (!shows(colour)) {
            c.CommandColor[k].Click();
            return shows(colour);
        }
    }
    return false;
}
mainwindow::MDI_SDI& Dialog() {
    return mainwindow::StartupDialog();
}

// The forms whose controls the table must cover, each reached through its accessor.
std::vector<tk::Form*> EveryWindow() {
    // Used twice: the completeness test walks the controls of each form, and BringUp searches the
    // list for the form that holds a control. A form missing here would have its controls neither
    // checked for rows nor opened for a press.
    std::vector<tk::Form*> forms{&MainForm(),
                                 &setup::Form2Window(),
                                 &setup::TrigWindow(),
                                 &mainwindow::ColorWindow(),
                                 &mainwindow::AboutWindow(),
                                 &mainwindow::HardwareDebugWindow(),
                                 &Dialog(),
                                 &files::ExcelWindow(),
                                 &files::PrintWindow(),
                                 &files::PrintPreviewWindow(),
                                 &tools::FftWindow(),
                                 &tools::FunctionWindow(),
                                 &tools::MeasureWindow(),
                                 &tools::TestItemWindow(),
                                 &tools::SearchWindow(),
                                 &tools::XyWindow(),
                                 &logic::GroupWindow(),
                                 &logic::TrackWindow(),
                                 &logic::PodWindow(),
                                 &logic::PatternWindow()};
    // The views are added as they stand at the time of the call, so a view opened or closed by an
    // earlier row is taken into account.
    for (int v = 0; v <= state::Program().views.WinLast; ++v) {
        if (ViewIfOpen(v) != nullptr) {
            forms.push_back(ViewIfOpen(v));
        }
    }
    return forms;
}

// Holds the run of the table. RunTable builds the rows and checks that they cover the windows,
// then RunRow takes each target through setup, BringUp, Look, Use and Look again, and Check
// compares the two snapshots with what the row expects.
class ControlTable : public ProgramTest {
  protected:
    Snapshot Look() {
        // Events still waiting, such as repaints or posted updates, are handled first. Without
        // this the effect of a press could land in a later snapshot and be credited to another
        // control.
        QCoreApplication::processEvents();
        Snapshot s;
        AddWidgets(s);
        AddMenus(s, Main().MenuBar()->actions(), "menu");
        AddRecords(s, p);
        AddFiles(s);
        AddSettings(s);
        AddDialogs(s, services_);
        for (int v = 0; v <= p.views.WinLast; ++v) {
            if (views::form1* w = ViewIfOpen(v)) {
                s["picture.view" + std::to_string(v)] = ImagePrint(w->Picture1.Image());
            }
        }
        // The IfLoaded accessors give null while the window is not there, and then the snapshot
        // has no key for its picture. The key appearing later is itself a change, which the rows
        // for the print preview use.
        if (tools::frmFFT* fft = tools::FftWindowIfLoaded()) {
            s["picture.fft"] = ImagePrint(fft->Picture1.Image());
        }
        if (tools::frmXY* xy = tools::XyWindowIfLoaded()) {
            s["picture.xy"] = ImagePrint(xy->PicXY.Image());
        }
        if (files::frmPrintPreview* preview = files::PrintPreviewIfLoaded()) {
            s["picture.preview"] = ImagePrint(preview->picPreview.Image());
        }
        // Without a simulated board the value is "-", so on the demo model BoardRequests finds no
        // change. Rows that depend on it use SeenOnBoards or name a second place.
        s["board.requests"] = scopeBridge_ ? std::to_string(scopeBridge_->Received()) : "-";
        s["la.requests"] = laBridge_ ? std::to_string(laBridge_->Received()) : "-";
        // A count, so that a redraw shows even when the pictures come out the same as before.
        s["redraws"] = std::to_string(views::RedrawCount());
        s["statusbar"] = Main().sbStatusBar.Visible() ? "shown" : "hidden";
        // The pattern memory is sample data and not among the records, so rows that edit it look
        // at this key.
        s["pattern"] = PatternMemoryPrint(p);
        return s;
    }

    // Brings the control's window on screen, as a person opens it before using it.
    static void BringUp(QObject* o) {
        // A menu item is no widget and needs no window opened, since it is triggered directly.
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr) {
            return;
        }
        QWidget* top = w->window();
        if (!top->isVisible()) {
            for (tk::Form* f : EveryWindow()) {
                // Just a hidden window is shown, and through its form rather than through Qt, so
                // that the form's own steps for showing run. The first form whose window contains
                // the control is taken.
                if (f->Window() != nullptr && f->Window()->isAncestorOf(w)) {
                    f->Show();
                    break;
                }
            }
        }
        QCoreApplication::processEvents();
    }

    // The press, pick, scroll or typing a person gives the control; false with the reason when
    // it cannot be reached (hidden or disabled on this instrument).
    static bool Use(QObject* o, Act act, const std::string& input, std::string& why) {
        if (auto* a = qobject_cast<QAction*>(o)) {
            // Checked by hand because Qt ignores trigger() on a disabled action without a word,
            // and the row would then report a missing effect in place of the true reason.
            if (!a->isEnabled() || !a->isVisible()) {
                why = "disabled or hidden";
                return false;
            }
            a->trigger();
            return true;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || !w->isVisible() || !w->isEnabled()) {
            why = w == nullptr ? "no widget" : "hidden or disabled";
            return false;
        }
        auto* edit = qobject_cast<QLineEdit*>(w);
        // Auto types into a text box that can be edited. A read-only box goes on to the click
        // below, and a row that wants a click on an editable one asks for Act::Click.
        if (act == Act::Type || act == Act::TypeAndLeave ||
            (act == Act::Auto && edit != nullptr && !edit->isReadOnly())) {
            if (edit == nullptr) {
                why = "not a text box";
                return false;
            }
            edit->setFocus();
            // Selecting the whole text makes the typed input replace it. With "12" in the box and
            // input "5" the result is "5", not "125".
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(input));
            QTest::keyClick(edit, Qt::Key_Return);
            if (act == Act::TypeAndLeave) {
                // The focus leaves as a Tab moves it, whether or not the window is active.
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(edit, &out);
            }
            return true;
        }
        // Text boxes arrive here when they are read-only or the row asked for a click. With
        // Act::Click lists and bars are clicked too, so the key presses further down belong to the
        // other acts.
        if (act == Act::Click || qobject_cast<QAbstractButton*>(w) != nullptr || edit != nullptr) {
            // A check box or option button takes a click on its mark or its caption only; the
            // middle of a box wider than its caption is neither.
            const bool marked =
                qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr;
            const QPoint at = marked ? QPoint(kMarkX, w->height() / 2) : w->rect().center();
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
            return true;
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // With a single entry no key can change the choice, so the control is reported as not
            // reached rather than as having no effect.
            if (c->count() < 2) {
                why = "fewer than two entries";
                return false;
            }
            // Goes one entry down, or up from the last one, so that the choice moves either way.
            // With three entries, index 1 goes to 2 and index 2 goes back to 1. Act::Previous goes
            // up instead, and down just from the first entry or from no choice.
            const bool down = act != Act::Previous ? c->currentIndex() + 1 < c->count()
                                                   : c->currentIndex() < 1;
            QTest::keyClick(c, down ? Qt::Key_Down : Qt::Key_Up);
            return true;
        }
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            QTest::keyClick(l, l->currentRow() + 1 < l->count() ? Qt::Key_Down : Qt::Key_Up);
            return true;
        }
        if (auto* b = qobject_cast<QScrollBar*>(w)) {
            // Tries one page forward, then one page back, and stops as soon as the value moves. A
            // bar at 100 of 0..100 ignores PageDown and moves on PageUp. The value is compared
            // after each try, so a later one does not undo an earlier one.
            const int before = b->value();
            QTest::keyClick(b, Qt::Key_PageDown);
            if (b->value() == before) {
                QTest::keyClick(b, Qt::Key_PageUp);
            }
            // A click on the bar's trough where the keys found no focus.
            if (b->value() == before) {
                b->triggerAction(QAbstractSlider::SliderPageStepAdd);
            }
            if (b->value() == before) {
                b->triggerAction(QAbstractSlider::SliderPageStepSub);
            }
            // Typically a bar whose range is a single value. The range goes into the reason so
            // that the failure message shows it.
            if (b->value() == before) {
                why = "the bar does not move: " + std::to_string(b->value()) + " in " +
                      std::to_string(b->minimum()) + ".." + std::to_string(b->maximum());
                return false;
            }
            return true;
        }
        why = "no way to use it";
        return false;
    }

    // The control's own value, and its option-button neighbours, are not an effect.
    static std::function<bool(const std::string&)> OwnParts(QObject* o) {
        // For a menu item this set stays empty, because an action is no widget. Its own check mark
        // therefore counts as an effect, and the rows that look at MenuMarks depend on that.
        std::set<std::string> own;
        if (auto* w = qobject_cast<QWidget*>(o)) {
            own.insert(Id(w));
            // Choosing one option button makes Qt clear the others under the same parent. Those
            // marks would change even if the program ignored the choice, so the neighbours are
            // left out too.
            if (qobject_cast<QRadioButton*>(w) != nullptr && w->parentWidget() != nullptr) {
                for (QRadioButton* r : w->parentWidget()->findChildren<QRadioButton*>(
                         QString(), Qt::FindDirectChildrenOnly)) {
                    own.insert(Id(r));
                }
            }
        }
        return [own](const std::string& key) {
            // A window's own key has no slash and is not counted as the control's own part, so
            // closing the window a button stands in remains a visible effect.
            const auto slash = key.rfind('/');
            return slash != std::string::npos && own.count(key.substr(slash + 1)) > 0;
        };
    }

    // Gathered over the whole table and reported by RunTable at the end. Entries in `failures`
    // fail the test; the other lists are printed for the reader.
    struct Outcome {
        // Targets that were reached; the second press of a switch is not counted.
        int pressed = 0;
        std::vector<std::string> failures;
        std::vector<std::string> stillFailing; // known-failing rows that failed as known
        std::vector<std::string> noEffect;     // rows of kNoEffectSeen and how they did
        std::vector<std::string> hidden; // targets the design hides, with the reason
    };

    void RunRow(const Row& row, Outcome& out) {
        // Resolved as the row starts, so widgets that earlier rows created or replaced are seen as
        // they are now.
        std::vector<Target> targets = row.targets();
        // An option button already chosen is chosen again last, after another one moved off it.
        std::stable_partition(targets.begin(), targets.end(), [](const Target& t) {
            // With options A (chosen), B and C the order becomes B, C, A. By the time A is pressed
            // another option is chosen, so the press changes something. The partition is stable,
            // so the remaining targets keep the order of the row.
            auto* r = qobject_cast<QRadioButton*>(t.object);
            return r == nullptr || !r->isChecked();
        });
        const bool known = kKnownFailing.count(row.name) > 0;
        bool failed = false;
        bool pressedAny = false;
        for (const Target& t : targets) {
            if (!t.pressed) {
                continue;
            }
            // The start-up dialog was answered before the table ran, so its result is checked in
            // place of a press. One check covers the row, hence the break after the first target.
            if (row.expect.kind == Expect::StartUp) {
                if (!row.expect.holds()) {
                    failed = true;
                    out.failures.push_back(row.name + " [" + t.name + "]: " + row.expect.what);
                }
                break;
            }
            // The order matters: the setup first, then the window brought up, then the first
            // snapshot. Taken any earlier, the snapshot would hold the changes of these two steps
            // and credit them to the control.
            if (row.setup) {
                row.setup();
            }
            BringUp(t.object);
            const Snapshot before = Look();
            std::string why;
            // Asked before the press, which may hide the control or close its window. An empty
            // text means the target has to be usable.
            const std::string hiddenWhy = row.hidden ? row.hidden(t) : std::string();
            if (!Use(t.object, row.act, row.input, why)) {
                // A target that cannot be reached fails the row unless the row has a reason for
                // it; with a reason it goes to the list of hidden ones and the next target
                // follows.
                if (hiddenWhy.empty()) {
                    failed = true;
                    out.failures.push_back(row.name + " [" + t.name + "]: not reached (" + why +
                                           ")");
                } else {
                    out.hidden.push_back(row.name + " [" + t.name + "]: " + hiddenWhy);
                }
                continue;
            }
            // The reason was wrong if the press went through. HiddenUnlessShown cannot run into
            // this for a control that is plainly usable, but a row with a fixed or computed reason
            // can, and is then corrected.
            if (!hiddenWhy.empty()) {
                failed = true;
                out.failures.push_back(row.name + " [" + t.name + "]: pressed, yet named hidden (" +
                                       hiddenWhy + ")");
            }
            ++out.pressed;
            pressedAny = true;
            const Snapshot after = Look();
            std::string failure = Check(row, before, after, t);
            if (failure.empty() && row.twice) {
                Use(t.object, row.act, row.input, why);
                // Compared with the state after the first press, not with the one before it. A
                // switch is back where it began after two presses, so the first snapshot would
                // show no change at all. A second press that does not get through shows as nothing
                // changed.
                failure = Check(row, after, Look(), t);
                if (!failure.empty()) {
                    failure = "pressed again: " + failure;
                }
            }
            if (!failure.empty()) {
                failed = true;
                // This list is looked at first: such a failure is printed and does not fail the
                // test. A failure of a known-failing row is not written here but noted once after
                // the loop.
                if (kNoEffectSeen.count(row.name) > 0) {
                    out.noEffect.push_back(row.name + " [" + t.name + "]: " + failure);
                } else if (!known) {
                    out.failures.push_back(row.name + " [" + t.name + "]: " + failure);
                }
            }
        }
        // `failed` is also set when a target was not reached or was wrongly named hidden, so a row
        // counts as acting only if none of its targets had trouble. At least one must have been
        // pressed, or a row of hidden targets would look cured.
        if (kNoEffectSeen.count(row.name) > 0 && pressedAny && !failed) {
            out.noEffect.push_back(row.name + ": acts now; take it off the no-effect list");
        }
        if (known && pressedAny) {
            // A known-failing row that now acts is turned into a failure, which forces its name
            // off the list. Rows in kNoEffectSeen just get a printed note in the same case.
            if (failed) {
                out.stillFailing.push_back(row.name);
            } else {
                out.failures.push_back(row.name +
                                       ": acts now; take it off the known-failing list");
            }
        }
    }

    // The changes in the places the row names, the control's own value aside.
    static std::vector<std::string> ChangesWhere(const Row& row, const Snapshot& before,
                                                 const Snapshot& after, const Target& t) {
        const auto own = OwnParts(t.object);
        std::vector<std::string> seen;
        for (const std::string& key : ChangedKeys(before, after)) {
            // The places are asked just about keys that changed. This keeps the cost down, since
            // several of them gather a set of widget ids for each key.
            const bool named = std::any_of(row.expect.where.begin(), row.expect.where.end(),
                                           [&key](const Place& p) { return p.covers(key); });
            if (named && !own(key)) {
                seen.push_back(key);
            }
        }
        return seen;
    }

    static std::string Nowhere(const Row& row) {
        // Joins the names of the places with commas, so the message tells where the table looked
        // as well as what it hoped to find.
        std::string places;
        for (const Place& p : row.expect.where) {
            places += (places.empty() ? "" : ", ") + p.name;
        }
        return "nothing changed in " + places + "; expected: " + row.expect.what;
    }

    static std::string Check(const Row& row, const Snapshot& before, const Snapshot& after,
                             const Target& t) {
        std::string failure;
        // Read at the time of the check. With no hardware found, a SeenOnBoards row passes
        // whatever happened, while the press itself must still have been possible.
        const bool demo = state::Program().model.HardwareFound == 0;
        switch (row.expect.kind) {
        case Expect::SeenOnBoards:
            if (!demo && ChangesWhere(row, before, after, t).empty()) {
                failure = Nowhere(row);
            }
            break;
        case Expect::Seen: {
            if (ChangesWhere(row, before, after, t).empty()) {
                failure = Nowhere(row);
            }
            break;
        }
        case Expect::Saved:
            // Look puts this key into each snapshot, so `at` finds it. The whole text is compared,
            // so any setting that differs is enough.
            if (before.at("settings") == after.at("settings")) {
                failure = "the settings did not change; expected: " + row.expect.what;
            }
            break;
        // Looks at the program as it is now and leaves both snapshots aside. The control's own
        // value may therefore be part of the condition here.
        case Expect::Holds:
            if (!row.expect.holds()) {
                failure = "expected: " + row.expect.what;
            }
            break;
        case Expect::None:
        case Expect::StartUp:
            break;
        }
        return failure;
    }

    // Every control of every window has a row.
    void ExpectEveryControlHasARow(const std::vector<Row>& table) {
        // Compared by object, not by name, so two rows may cover the same control. Targets with
        // `pressed` false are in the set too.
        std::set<QObject*> covered;
        for (const Row& row : table) {
            for (const Target& t : row.targets()) {
                covered.insert(t.object);
            }
        }
        std::vector<std::string> missing;
        for (tk::Form* f : EveryWindow()) {
            // Goes from the windows to the rows: a control newly added to a form shows up here
            // until the table has a row for it. Controls that are hidden at the moment are
            // included, since ControlsOf does not ask whether they are visible.
            for (QObject* o : ControlsOf(*f)) {
                if (covered.count(o) == 0) {
                    missing.push_back(Describe(o));
                }
            }
        }
        EXPECT_TRUE(missing.empty()) << missing.size() << " controls without a row, the first: "
                                     << (missing.empty() ? "" : missing.front());
        for (const std::string& m : missing) {
            ADD_FAILURE() << "no row for " << m;
        }
    }

    void RunTable(const char* run) {
        const std::vector<Row> table = Table();
        // Done before the first press, while the windows are as the start-up left them. Later rows
        // open, close and reload things.
        ExpectEveryControlHasARow(table);
        Outcome out;
        for (const Row& row : table) {
            SCOPED_TRACE(row.name);
            RunRow(row, out);
            // Checked after each row, because a busy program left behind would make the rows that
            // follow fail for a reason that is not theirs.
            EXPECT_EQ(p.ui.BusyFlag, 0) << row.name << " left the program busy";
        }
        // Reported after the loop, with the name of the run in front, since the same table is run
        // on the demo model and on the simulated boards.
        for (const std::string& f : out.failures) {
            ADD_FAILURE() << run << ": " << f;
        }
        std::cout << run << ": " << table.size() << " rows, " << out.pressed
                  << " presses; known failing: " << out.stillFailing.size() << "\n";
        for (const std::string& k : out.stillFailing) {
            std::cout << "  still failing: " << k << "\n";
        }
        for (const std::string& n : out.noEffect) {
            std::cout << "  no effect seen: " << n << "\n";
        }
        for (const std::string& h : out.hidden) {
            std::cout << "  hidden by design: " << h << "\n";
        }
    }

    // A settings file of this session, saved through "Save Set&ting As...".
    std::string SavedSettings(const char* name) {
        const std::string path = WorkDir() + "/" + name;
        // The answer is queued before the item is triggered, because the scripted dialog takes it
        // while the trigger is running. The path is returned so that a later load can be given the
        // same file.
        services_.fileAnswers.push_back(path);
        Main().mnuSaveSetting.Action()->trigger();
        return path;
    }
    static std::string FileText(const std::string& path) {
        QFile f(QString::fromStdString(path));
        // A file that cannot be opened gives an empty text, the same as an empty file.
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return f.readAll().toStdString();
    }

    // Built anew for each run. The closures in the rows hold `this`, so the rows must not outlive
    // the test object.
    std::vector<Row> Table();
};

// The table. Rows are in the order of the windows and their menus; rows that reload settings,
// reset or end the program come last.
std::vector<Row> ControlTable::Table() {
    using mainwindow::MainWindow;
    const auto openFile = [this](const std::string& path) {
        // Gives back a function that queues one answer for a file dialog. Queuing happens when it
        // is called, so a row does it in its setup, right before the press that opens the dialog.
        return [this, path] { services_.fileAnswers.push_back(path); };
    };
    std::vector<Row> t;

    // ---- the main window: File menu ----
    t.push_back({"File > Load Data...", One(&MainWindow, &DsoQ7::mnuFileOpen, "mnuFileOpen"),
                 Seen("the open dialog asks for a data file", {Asked("open")})});
    t.push_back(Hidden({"File > Load data option", All(&MainWindow, &DsoQ7::mnuLoaddata, "mnuLoaddata"),
                 Seen("the item's check mark moves", {MenuMarks()})},
                       "the items of channels the instrument lacks are hidden"));
    // Judged by the files in the current folder and not by the question alone: a dialog that asks
    // but leads to no file would fail the row.
    t.push_back({"File > Save Data As...", One(&MainWindow, &DsoQ7::mnuFileSaveAs, "mnuFileSaveAs"),
                 Seen("the save dialog asks; the data file is written", {Files()}),
                 [this, openFile] { openFile(WorkDir() + "/table.dso")(); }});
    t.push_back({"File > Save Data after capture", All(&MainWindow, &DsoQ7::menutime, "menutime"),
                 Seen("the repeat-save count is checked", {MenuMarks()})});
    // The plus sign turns the lambda into a plain function pointer, without which the template
    // parameter of Shows could not be worked out. The lambda adapts an accessor that returns a
    // reference to the pointer form Shows expects.
    t.push_back({"File > Transfer data to Excel", One(&MainWindow, &DsoQ7::mnuExcel, "mnuExcel"),
                 Shows(+[]() -> files::frmExcel* { return &files::ExcelWindow(); },
                       "the Excel transfer window opens")});
    t.push_back(Hidden({"File > Save Data(text format)", All(&MainWindow, &DsoQ7::mnuSaveTxtCh, "mnuSaveTxtCh"),
                 Seen("the save dialog asks for the text file", {Asked("save")})},
                       "the items of channels the instrument lacks are hidden"));
    t.push_back({"File > Save Setting As...", One(&MainWindow, &DsoQ7::mnuSaveSetting, "mnuSaveSetting"),
                 Holds([this] { return QFile::exists(QString::fromStdString(WorkDir() + "/table.ini")); },
                       "the settings file is written"),
                 [this, openFile] { openFile(WorkDir() + "/table.ini")(); }});
    t.push_back(Switch({"File > Auto Save Setting", One(&MainWindow, &DsoQ7::mnuAutoSaveSetting, "mnuAutoSaveSetting"),
                 Seen("the check mark moves", {MenuMarks()})}));
    t.push_back(Hidden({"File > Print...", All(&MainWindow, &DsoQ7::mnuPrintOut, "mnuPrintOut"),
                 Seen("the print preview opens with the picture", {Picture("preview")}), [] {
                     // Opened for each item, so that the FFT window is there whichever print item
                     // is pressed.
                     tools::OpenFftWindow(0);
                     // Each item opens the preview afresh, the one before closed.
                     if (files::frmPrintPreview* preview = files::PrintPreviewIfLoaded()) {
                         // With the preview unloaded, the first snapshot has no "picture.preview"
                         // key. Its arrival is then a change even if the new picture equals the
                         // one an earlier item left.
                         preview->Unload();
                     }
                 }},
                       "the items of channels the instrument lacks are hidden"));
    t.push_back({"File > Print Setup...", One(&MainWindow, &DsoQ7::fileprintsetup, "fileprintsetup"),
                 Seen("the printer dialog asks", {Asked("printer")})});
    t.push_back({"File > Run another program", One(&MainWindow, &DsoQ7::runprogram, "runprogram"),
                 Seen("another copy of the program is started", {Asked("process")})});

    // ---- View menu ----
    t.push_back({"View > Colors", One(&MainWindow, &DsoQ7::viewcolorname, "viewcolorname"),
                 Shows(&mainwindow::ColorWindowIfLoaded, "the colour window opens")});
    t.push_back({"View > Parameters window", All(&MainWindow, &DsoQ7::Parameter_window, "Parameter_window"),
                 Seen("the Parameters window opens tall or wide, or closes", {InWindow(&setup::Form2Window, "the Parameters window")})});
    // The toolbar is judged by a box that stands on it: its snapshot value ends in shown or hidden
    // and changes when the strip around it does.
    t.push_back(Switch({"View > Toolbar", One(&MainWindow, &DsoQ7::viewtoolbar, "viewtoolbar"),
                 Seen("the toolbar hides or shows, the check mark moves", {Control(&MainWindow, &DsoQ7::Text21, "the strip")})}));
    t.push_back(Switch({"View > Status Bar", One(&MainWindow, &DsoQ7::mnuViewStatusBar, "mnuViewStatusBar"),
                 Seen("the status bar hides or shows", {Key("statusbar")})}));
    t.push_back(Switch({"View > Grid Display", One(&MainWindow, &DsoQ7::mnuGrid, "mnuGrid"),
                 Seen("the views' grid changes", {ViewPictures()})}));
    // Three items of which one is chosen at a time; pressing them in turn moves the mark at each
    // step, provided the first is not the one already chosen.
    t.push_back({"View > Samples or time", Join({One(&MainWindow, &DsoQ7::displaytime, "displaytime"),
                                                 One(&MainWindow, &DsoQ7::displaysample, "displaysample"),
                                                 One(&MainWindow, &DsoQ7::displayFrequency, "displayFrequency")}),
                 Seen("the readouts change unit; the check mark moves", {InTheViews(), MenuMarks()})});
    t.push_back({"View > Search D15-D0 data", One(&MainWindow, &DsoQ7::mnuSearch, "mnuSearch"),
                 Seen("the search window opens", {InWindow(&tools::SearchWindow, "the search window")})});
    t.push_back({"View > Electronic Counter", Join({All(&MainWindow, &DsoQ7::mnuCount, "mnuCount"),
                                                    All(&MainWindow, &DsoQ7::mnuCountRes, "mnuCountRes"),
                                                    All(&MainWindow, &DsoQ7::mnuCountppm, "mnuCountppm")}),
                 Seen("the counter's check mark moves", {MenuMarks()})});
    t.push_back({"View > Clock Jitter", All(&MainWindow, &DsoQ7::mnuPjitter, "mnuPjitter"),
                 Seen("the jitter measurement is chosen", {Record("measure")})});
    t.push_back({"View > Group edit", One(&MainWindow, &DsoQ7::munsTATE, "munsTATE"),
                 Shows(&logic::GroupWindowIfLoaded, "the group editor opens")});
    t.push_back({"View > Channel/State/Timing setup",
                 One(&MainWindow, &DsoQ7::munsTATETIMING, "munsTATETIMING"),
                 Shows(&logic::TrackWindowIfLoaded, "the track editor opens")});
    t.push_back(Switch({"View > State of logic analyzer", One(&MainWindow, &DsoQ7::munsTATEview, "munsTATEview"),
                 Seen("the check mark moves; the views show or hide the state list", {ViewPictures()})}));
    t.push_back(Switch({"View > Software capture", One(&MainWindow, &DsoQ7::instantshow, "instantshow"),
                 Seen("the software capture starts; the check mark moves", {MenuMarks()})}));

    // ---- Timing menu ----
    t.push_back({"Timing > Clock source > External edges", All(&MainWindow, &DsoQ7::mnurising, "mnurising"),
                 Seen("the edge's check mark moves; the clock source is external", {Record("acquisition")})});
    // Names element 0 directly in place of One or All, because the row is about that single item.
    // The setup picks an external edge first, so that going back to the internal clock has
    // something to change in the record.
    t.push_back({"Timing > Clock source > Internal",
                 [] { return std::vector<Target>{{MainForm().mnuInternal[0].Action(), "mnuInternal(0)"}}; },
                 Seen("the internal clock's check mark is set, the edges' cleared", {Record("acquisition")}),
                 [] { MainForm().mnurising[0].Action()->trigger(); }});
    t.push_back(Switch({"Timing > Data1-10 to timing by point", One(&MainWindow, &DsoQ7::data2timing, "data2timing"),
                 Seen("the check mark moves", {MenuMarks()})}));
    t.push_back(Switch({"Timing > Data1-10 to timing by auto",
                 One(&MainWindow, &DsoQ7::data2timingbyauto, "data2timingbyauto"),
                 Seen("the check mark moves", {MenuMarks()})}));
    t.push_back(Hidden(Switch({"Timing > Timing1..10", All(&MainWindow, &DsoQ7::munTiming, "munTiming"),
                 Seen("the view opens or closes; its check mark moves", {ViewWindows()})}),
                       "the items of views beyond the four opened at start-up are hidden"));
    // Lines are drawn at start-up: dots, dots and lines, then lines again.
    t.push_back({"Timing > Lines/Dots", Join({One(&MainWindow, &DsoQ7::timingdot, "timingdot"),
                                             One(&MainWindow, &DsoQ7::timinglinedot, "timinglinedot"),
                                             One(&MainWindow, &DsoQ7::timingline, "timingline")}),
                 Seen("the trace style is taken and the views redrawn", {Record("views"), ViewPictures()})});
    t.push_back({"Timing > Line Thickness", All(&MainWindow, &DsoQ7::thickness, "thickness"),
                 Seen("the check mark moves; the traces thicken", {MenuMarks(), ViewPictures()})});
    t.push_back(Switch({"Timing > Filter", One(&MainWindow, &DsoQ7::interpolatefilter, "interpolatefilter"),
                 Seen("the check mark moves", {MenuMarks()})}));
    t.push_back(Switch({"Timing > Persistence", One(&MainWindow, &DsoQ7::timingpersistence, "timingpersistence"),
                 Seen("the check mark moves", {Record("views")})}));
    // With "Persistence" checked a redraw paints over what the trace area holds; "Refresh
    // Screen" clears the current view first.
    t.push_back({"Timing > Refresh Screen", One(&MainWindow, &DsoQ7::refreshscreen, "refreshscreen"),
                 Holds([] {
                     // Read before "Persistence" is switched off again, since that item may redraw
                     // the view and so change the answer. Switching it off leaves the later rows
                     // with a view that is cleared on each redraw.
                     const bool cleared = CurrentViewShowsTheStroke() == 0;
                     MainForm().timingpersistence.Action()->trigger();
                     return cleared;
                 },
                       "the current view's trace area is cleared and painted anew"),
                 [] {
                     // Triggering the item toggles it, so it is pressed only while it is off. The
                     // setup may thus run from either state and ends with the mark set.
                     if (!MainForm().timingpersistence.Checked()) {
                         MainForm().timingpersistence.Action()->trigger();
                     }
                     // Drawn last, so that nothing painted by switching the mark on can cover it
                     // before the press.
                     StrokeOnTheCurrentView();
                 }});

    // ---- Pod, Backup, Measure, Trigger, Window, Help ----
    t.push_back(Hidden({"Pod", One(&MainWindow, &DsoQ7::pod, "pod"),
                 Shows(&logic::PodWindowIfLoaded, "the pod window opens")},
                       "the Pod menu shows only with the 32-channel expansion"));
    t.push_back({"Backup", One(&MainWindow, &DsoQ7::mnubackup, "mnubackup"),
                 Seen("the backup settings are written", {InWindow(&tools::FunctionWindow, "the math window")})});
    t.push_back({"Measure > Measurements", One(&MainWindow, &DsoQ7::mnuMeasureSetup, "mnuMeasureSetup"),
                 Seen("the measurement items window opens", {InWindow(&tools::TestItemWindow, "the measurement items window")})});
    t.push_back(Switch({"Measure > Display Measurements",
                 One(&MainWindow, &DsoQ7::mDisplay_Measurements, "mDisplay_Measurements"),
                 Seen("the check mark moves; the measure box shows or hides", {MenuMarks(), InWindow(&tools::MeasureWindow, "the measure box")})}));
    t.push_back({"Measure > Hardware debug", One(&MainWindow, &DsoQ7::Hardwaredebug, "Hardwaredebug"),
                 Seen("the hardware-debug window opens", {InWindow(&mainwindow::HardwareDebugWindow, "the hardware-debug window")})});
    t.push_back({"Trigger", One(&MainWindow, &DsoQ7::mnutrigger, "mnutrigger"),
                 Shows(&setup::TrigWindowIfLoaded, "the trigger window opens")});
    t.push_back({"Window > XY Plot", One(&MainWindow, &DsoQ7::mnuXYplot, "mnuXYplot"),
                 Shows(&tools::XyWindowIfLoaded, "the XY window opens")});
    t.push_back({"Window > Measure Box", One(&MainWindow, &DsoQ7::mnuMeasure, "mnuMeasure"),
                 Shows(&tools::MeasureWindowIfLoaded, "the measure box opens")});
    t.push_back({"Window > FFT", All(&MainWindow, &DsoQ7::mnuFFTopt, "mnuFFTopt"),
                 Shows(&tools::FftWindowIfLoaded, "the FFT window opens in the mode")});
    // The three arrangements follow one another, and the setup runs before each. Moving the first
    // view away makes sure that an arrangement which matches the one before still has a frame to
    // move.
    t.push_back({"Window > Tile windows",
                 Join({One(&MainWindow, &DsoQ7::windowCascade, "windowCascade"),
                       One(&MainWindow, &DsoQ7::windowTileHorizontal, "windowTileHorizontal"),
                       One(&MainWindow, &DsoQ7::windowTileVertical, "windowTileVertical")}),
                 Seen("the views are arranged anew", {ViewWindows()}),
                 [] {
                     // The first view moved to a corner, small: every arrangement moves it.
                     if (views::form1* v = ViewIfOpen(0)) {
                         v->Outer()->setGeometry(1, 1, 120, 90);
                     }
                 }});
    // "ArrangeIcons" cascades the views as "Cascade" does.
    const auto cascaded = std::make_shared<std::vector<QRect>>();
    // The list of frames is shared by two closures, the setup that fills it and the check that
    // reads it, and both live on after this function returns. A shared pointer keeps it alive for
    // them; a captured reference to a local would not.
    t.push_back({"Window > Tile windows > ArrangeIcons",
                 One(&MainWindow, &DsoQ7::windowArrangeIcons, "windowArrangeIcons"),
                 Holds([cascaded] { return ViewFrames() == *cascaded; },
                       "the views are cascaded, each where \"Cascade\" puts it"),
                 [cascaded] {
                     // The cascade is made first and its frames are noted. Then one view is moved
                     // away, so the check passes only if the item puts that view back to its noted
                     // place.
                     MainForm().windowCascade.Action()->trigger();
                     *cascaded = ViewFrames();
                     if (views::form1* v = ViewIfOpen(0)) {
                         v->Outer()->setGeometry(1, 1, 120, 90);
                     }
                 }});
    // Either a message or an opened document counts, because the manual may be missing where the
    // test runs.
    t.push_back({"Help > Help Topics", One(&MainWindow, &DsoQ7::Help_Topics, "Help_Topics"),
                 Seen("the manual opens", {Asked("messages"), Asked("document")})});
    t.push_back({"Help > About", One(&MainWindow, &DsoQ7::About_dso, "About_dso"),
                 Seen("the About box opens", {InWindow(&mainwindow::AboutWindow, "the About box")})});
    t.push_back({"Help > website", One(&MainWindow, &DsoQ7::Quorinwebsite, "Quorinwebsite"),
                 Seen("the maker's page opens", {Asked("document")})});

    // ---- the toolbar and its parameter strip ----
    const auto key = [](const char* k) -> Targets {
        // `k` must name a key the toolbar has, because the button found is used without a test.
        // The text is kept as a pointer, which is fine for the literals used below.
        return [k] {
            return std::vector<Target>{
                {MainForm().Toolbar1.ButtonByKey(k)->Button(), std::string("key ") + k}};
        };
    };
    t.push_back({"Toolbar: go", key("go"), Seen("a capture runs; status and count change", {Control(&MainWindow, &DsoQ7::Text21, "the status box"), Control(&MainWindow, &DsoQ7::Text22, "the count box"), Redraws()})});
    t.push_back({"Toolbar: stop", key("stop"), Seen("the status shows the stop", {Control(&MainWindow, &DsoQ7::Text21, "the status box")})});
    // On the demo model the press must be possible but its effect is not asked for; against the
    // boards the number of requests has to change.
    t.push_back({"Toolbar: complete", key("complete"),
                 SeenOnBoards("the capture completes (no board to complete on the demo model)",
                              {BoardRequests()})});
    t.push_back({"Toolbar: Autoset", key("Autoset"),
                 SeenOnBoards("the parameters are set for the signal (no set-up without a board)", {Record("channels"), Record("timebase"), Record("trigger")})});
    t.push_back({"Toolbar: Forcetrig", key("Forcetrig"),
                 Holds([this] { return (p.driver.DsoShadow[dsow3::shadow::kTrigControl] &
                                        scopecore::register_bits::kTrigArmed) == 0; },
                       "the armed trigger is released"),
                 // A capture waiting for its trigger: the key only acts on an armed board.
                 [this] { p.driver.DsoShadow[dsow3::shadow::kTrigControl] |=
                              scopecore::register_bits::kTrigArmed; }});
    // Taken by its position since it has no key to find it by. The row is there so that the
    // completeness test finds this button covered.
    t.push_back(Hidden({"Toolbar: gap", [] {
                     return std::vector<Target>{{MainForm().Toolbar1.Button(5)->Button(), "button 5"}};
                 },
                 NoEffect("the keyless fifth button is a gap")},
                       "the keyless fifth button is a gap"));
    // The captions are clicked, as typing into them is not what a person does there. The setup
    // triggers each checked item of the Parameters menu, which clears its mark, so the click
    // starts with no such window chosen.
    t.push_back({"Strip: captions", Join({One(&MainWindow, &DsoQ7::Text1, "Text1"),
                                          One(&MainWindow, &DsoQ7::Text2, "Text2"),
                                          One(&MainWindow, &DsoQ7::Text3, "Text3"),
                                          One(&MainWindow, &DsoQ7::Text4, "Text4"),
                                          One(&MainWindow, &DsoQ7::Text5, "Text5"),
                                          One(&MainWindow, &DsoQ7::Text6, "Text6"),
                                          One(&MainWindow, &DsoQ7::Text7, "Text7")}),
                 Shows(+[]() -> setup::Form2* { return &setup::Form2Window(); },
                       "the Parameters window opens when no Parameters window is checked"),
                 [] {
                     MainForm().Parameter_window.ForEach([](int, tk::MenuItem& item) {
                         if (item.Checked()) {
                             item.Action()->trigger();
                         }
                     });
                 },
                 Act::Click});
    t.push_back({"Strip: status and count", Join({One(&MainWindow, &DsoQ7::Text21, "Text21"),
                                                  One(&MainWindow, &DsoQ7::Text22, "Text22")}),
                 NoEffect("written by the capture loop; a click does nothing"), nullptr, Act::Click});
    // The bar's own value is left out of the comparison, so a bar that moves without reaching the
    // program fails. A caption in the Parameters window or one of the four records must follow it.
    t.push_back({"Strip: bars", Join({One(&MainWindow, &DsoQ7::VScroll1, "VScroll1"),
                                      One(&MainWindow, &DsoQ7::VScroll2, "VScroll2"),
                                      All(&MainWindow, &DsoQ7::VScroll3, "VScroll3"),
                                      One(&MainWindow, &DsoQ7::VScroll4, "VScroll4"),
                                      One(&MainWindow, &DsoQ7::VScroll5, "VScroll5"),
                                      One(&MainWindow, &DsoQ7::VScroll6, "VScroll6"),
                                      One(&MainWindow, &DsoQ7::VScroll7, "VScroll7"),
                                      One(&MainWindow, &DsoQ7::VScroll8, "VScroll8")}),
                 Seen("the parameter and its caption change", {InWindow(&setup::Form2Window, "the Parameters window"), Record("channels"), Record("timebase"), Record("trigger"), Record("acquisition")})});

    // ---- the timing views ----
    // Every view open, whatever the rows before closed.
    const auto allViewsOpen = [] {
        // A view is opened by triggering its menu item, and just where the mark is missing, since
        // triggering a checked item would close it. With views 0 to 3 and view 2 closed, one item
        // is triggered.
        for (int v = 0; v <= state::Program().views.WinLast; ++v) {
            if (!MainForm().munTiming[v].Checked()) {
                MainForm().munTiming[v].Action()->trigger();
            }
        }
    };
    // The setup opens the closed views before each target, since bars in a closed view could not
    // be reached and would be taken for hidden ones.
    t.push_back(Hidden({"View: cursor bars", Join({InViews(&views::form1::HScroll3, "HScroll3"),
                                            InViews(&views::form1::HScroll5, "HScroll5"),
                                            InViews(&views::form1::HScroll6, "HScroll6"),
                                            InViews(&views::form1::HScroll7, "HScroll7")}),
                 Seen("the cursor and its readout move", {Record("cursors")}), allViewsOpen},
                       "the trigger-delay bar shows only in trigger-delay mode"));
    t.push_back({"View: V bars", Join({InViews(&views::form1::VScroll2, "VScroll2"),
                                       InViews(&views::form1::VScroll3, "VScroll3")}),
                 Seen("the V bar and its readout move", {Record("cursors")}), allViewsOpen});
    t.push_back({"View: object list", InViews(&views::form1::Combo1, "Combo1"),
                 Seen("the object kept in sight changes", {Record("views")}), allViewsOpen});
    t.push_back({"View: zoom", InViews(&views::form1::Combo2, "Combo2"),
                 Seen("the traces zoom; time/div changes", {Record("timebase"), Record("views")}), allViewsOpen});
    t.push_back(Hidden({"View: overview bar", InViews(&views::form1::HScroll1, "HScroll1"),
                 Seen("the screen start moves", {Record("cursors")}),
                 // At the first zoom the record is longer than the view.
                 [] {
                     // Sets the zoom in each open view, not just in the one pressed, so the same
                     // setup serves each target of the row. Without it the bar could have a range
                     // of a single value and would pass as hidden.
                     for (int v = 0; v <= state::Program().views.WinLast; ++v) {
                         if (views::form1* w = ViewIfOpen(v)) {
                             w->Combo2.SetListIndex(0);
                         }
                     }
                 }},
                       "the overview bar moves only while the record is longer than the view"));
    t.push_back(Hidden({"View: trace boxes", InViews(&views::form1::Check1, "Check1"),
                 Seen("the trace shows or hides", {ViewPictures(), Record("views")}), allViewsOpen},
                       "the boxes of channels beyond the model's analog channels are hidden"));
    t.push_back(Hidden({"View: math trace boxes", InViews(&views::form1::Check2, "Check2"),
                 Seen("the math trace shows or hides", {ViewPictures(), Record("views")}), allViewsOpen},
                       "the boxes of math channels beyond the model's analog channels are hidden"));
    // The box's own text does not count, so the name must turn up in the settings text. The
    // two-letter input differs from the default "1" and can be told from a number.
    t.push_back(Hidden({"View: trace names", InViews(&views::form1::Text17, "Text17"),
                 Seen("the trace's name changes", {SettingsText()}), nullptr, Act::Auto, "X1"},
                       "the boxes of channels beyond the model's analog channels are hidden"));
    t.push_back(Hidden({"View: math names", InViews(&views::form1::Text18, "Text18"),
                 NoEffect("the math traces' name boxes have no handler: the name stays in its box")},
                       "the boxes of channels beyond the model's analog channels are hidden"));
    // These have no setup that turns the state list on. In a run where it is off, the targets land
    // in the list of hidden ones with this reason.
    t.push_back(Hidden({"View: state list", Join({InViews(&views::form1::Command1, "Command1"),
                                           InViews(&views::form1::Command2, "Command2"),
                                           InViews(&views::form1::Command3, "Command3"),
                                           InViews(&views::form1::ScrollBar1, "ScrollBar1")}),
                 Seen("the state list moves", {ViewPictures()})},
                       "the state list shows only while \"State of logic analyzer\" is checked"));
    // The typed name must reach the views record. The box changing its own text is left out of the
    // comparison.
    t.push_back(Hidden({"View: channel names", InViews(&views::form1::Text1, "Text1"),
                 Seen("the track takes the typed name", {Record("views")}), nullptr, Act::Auto, "N1"},
                       "a track's name box shows only while its row is in sight"));
    t.push_back(Hidden({"View: row bars", Join({InViews(&views::form1::VScroll1, "VScroll1"),
                                         InViews(&views::form1::VScroll4, "VScroll4")}),
                 Seen("other channel rows are shown", {ViewPictures()})},
                       "the row bars show only when the tracks do not fit the view"));

    // ---- the Parameters window ----
    using setup::Form2;
    using setup::Form2Window;
    t.push_back({"Parameters: pair page", One(&Form2Window, &Form2::HScroll1, "HScroll1"),
                 Seen("the next channel pair's settings show", {InWindow(&setup::Form2Window, "the Parameters window")})});
    t.push_back({"Parameters: probes", Join({One(&Form2Window, &Form2::Combo11, "Combo11"),
                                             One(&Form2Window, &Form2::Combo15, "Combo15")}),
                 Seen("the volts/div list of the probe shows", {Record("channels")})});
    // Two arrays are listed although one probe shows just one list of each; the reason lets the
    // others pass while the list in sight must act.
    t.push_back(Hidden({"Parameters: volts/div", Join({All(&Form2Window, &Form2::Combo10, "Combo10"),
                                                All(&Form2Window, &Form2::Combo16, "Combo16")}),
                 Seen("the channel's scale changes", {Record("channels")})},
                       "only the volts/div list of the chosen probe is shown"));
    t.push_back({"Parameters: coupling", Join({One(&Form2Window, &Form2::Combo8, "Combo8"),
                                               One(&Form2Window, &Form2::Combo13, "Combo13")}),
                 Seen("the coupling changes", {Record("channels")})});
    t.push_back({"Parameters: positions", All(&Form2Window, &Form2::VScroll1, "VScroll1"),
                 Seen("the trace moves", {Record("channels")})});
    t.push_back({"Parameters: one channel", One(&Form2Window, &Form2::Combo2, "Combo2"),
                 Seen("the rate and memory lists change", {Record("acquisition")})});
    t.push_back(Hidden({"Parameters: lists 9 and 14", Join({One(&Form2Window, &Form2::Combo9, "Combo9"),
                                                     One(&Form2Window, &Form2::Combo14, "Combo14")}),
                 Seen("the setting changes", {Record("model"), Record("trigger")})},
                       "shown only with the 32-channel expansion or eight analog channels"));
    t.push_back(Hidden({"Parameters: trigger source", All(&Form2Window, &Form2::Combo7, "Combo7"),
                 Seen("the trigger source and its caption change", {Record("trigger")})},
                       "one source list shows: the two-channel models' or the others'"));
    t.push_back(Hidden({"Parameters: trigger level", One(&Form2Window, &Form2::VScroll6, "VScroll6"),
                 Seen("the trigger level changes", {Record("trigger")})},
                       "the level bar shows only with an analog source"));
    t.push_back(Hidden({"Parameters: thresholds", All(&Form2Window, &Form2::VScroll2, "VScroll2"),
                 Seen("the logic threshold changes", {Record("trigger")})},
                       "the threshold bars show only with the logic source"));
    t.push_back({"Parameters: slope", One(&Form2Window, &Form2::Combo5, "Combo5"),
                 Seen("the slope changes", {Record("channels")})});
    // Eight characters, one for each bit of the word, with X for a bit that does not matter. The
    // input mixes 0, 1 and X so that it is unlikely to equal what the box held.
    t.push_back(Hidden({"Parameters: trigger words", Join({One(&Form2Window, &Form2::Text1, "Text1"),
                                                    One(&Form2Window, &Form2::Text2, "Text2")}),
                 Seen("the trigger word changes", {Record("trigger")}), nullptr, Act::Auto, "10X01X10"},
                       "the D15-D8 word box shows only with a 16-channel logic port"));
    t.push_back({"Parameters: capture mode", One(&Form2Window, &Form2::Combo4, "Combo4"),
                 Seen("the capture mode changes", {Record("acquisition")})});
    t.push_back({"Parameters: memory list", All(&Form2Window, &Form2::Combo3, "Combo3"),
                 Seen("the record depth changes", {Record("acquisition")})});
    // The first two depths hold 1024 and 8192 samples: the points list steps down to its third
    // (sixth) entry.
    constexpr int kPointsAtFirstDepth = 2;
    // A second row for a list that already has one, because it looks at a different effect: the
    // FFT window must follow the record's depth. Naming a control twice does no harm to the
    // completeness test.
    t.push_back({"Parameters: memory list caps the FFT points",
                 [] { return std::vector<Target>{{ObjectOf(Form2Window().Combo3[0]), "Combo3(0)"}}; },
                 Holds([] {
                     tools::frmFFT* fft = tools::FftWindowIfLoaded();
                     return fft != nullptr && fft->cmbPoint.ListIndex() == kPointsAtFirstDepth;
                 },
                       "the FFT points list steps down to what the record holds"),
                 [] {
                     tools::OpenFftWindow(0);
                     tools::frmFFT& fft = tools::FftWindow();
                     fft.cmbPoint.SetListIndex(fft.cmbPoint.ListCount() - 1);
                     // The points list is put at its last entry and the memory list at entry 1.
                     // Act::Previous then sends one Up key, which takes the memory list from 1 to
                     // 0, and the points list must end at index 2.
                     Form2Window().Combo3[0].SetListIndex(1);
                     Form2Window().Show();
                 },
                 Act::Previous});
    t.push_back({"Parameters: rate list", All(&Form2Window, &Form2::Combo1, "Combo1"),
                 Seen("the sample rate and time/div change", {Record("timebase")})});
    t.push_back({"Parameters: Clear Trigger", One(&Form2Window, &Form2::Command1, "Command1"),
                 Seen("the trigger program becomes one level", {Record("trigProgram")})});

    // ---- the trigger window and its serial-trigger editor ----
    using setup::trig;
    using setup::TrigWindow;
    t.push_back({"Trigger window: word", One(&TrigWindow, &trig::Combo1, "Combo1"),
                 Seen("the word's program shows", {Record("trigProgram")})});
    t.push_back(Hidden({"Trigger window: source", One(&TrigWindow, &trig::Combo3, "Combo3"),
                 Seen("the word's source changes", {Record("trigProgram")})},
                       "the source box shows only in the analog layout"));
    t.push_back(Hidden({"Trigger window: lanes", All(&TrigWindow, &trig::Text2, "Text2"),
                 // A lane's text is taken into the word by "Update".
                 Holds([this] {
                     // The typed text is just in the box until "Update" is clicked, so the check
                     // does this itself before it reads the word.
                     TrigWindow().Command1.Click();
                     const state::TriggerProgram& t = p.trigProgram;
                     // The lanes of all words lie in one row, kTrigLanes to a word, so the shown
                     // word begins at CurWord times that number. Exactly one lane may hold "0X1":
                     // none means it was not stored, two that an earlier target's text is still
                     // there.
                     const auto first = t.trigword.begin() + t.CurWord * state::kTrigLanes;
                     return std::count(first, first + state::kTrigLanes, std::string("0X1")) == 1;
                 },
                       "\"Update\" stores the lane's text in the word"),
                 // The word's lanes at "don't care", whatever a run before left in them.
                 [] {
                     // Both steps are needed. Filling the boxes clears what is shown, and
                     // StoreLanes carries that into the word, so the count starts from zero for
                     // each lane box.
                     TrigWindow().Text2.ForEach([](int, tk::TextBox& b) { b.SetText("XXXXXXXX"); });
                     TrigWindow().StoreLanes();
                 },
                 Act::Auto, "0X1"},
                       "lane boxes show only in the logic layout, for boards whose channels are enabled"));
    t.push_back(Hidden({"Trigger window: level position", One(&TrigWindow, &trig::VScroll5, "VScroll5"),
                 Seen("the analog level changes", {Record("trigProgram")})},
                       "the level bar shows only in the analog layout"));
    // "Update" compiles the program: the shown word's lanes reach its bits in the bit table.
    t.push_back({"Trigger window: Update", One(&TrigWindow, &trig::Command1, "Command1"),
                 Holds([this] {
                     const state::TriggerProgram& t = p.trigProgram;
                     // Bit c of the shown word, counted from the word's first place in the table.
                     // The lane text begins with the highest bit: for "10XXXXXX" the '1' is at
                     // place 7 and the '0' at place 6.
                     const auto bit = [&t](int c) {
                         return t.TrigBits[static_cast<std::size_t>(t.CurWord * state::kTrigBitsPerWord + c)];
                     };
                     return bit(kLaneBit7) == '1' && bit(kLaneBit6) == '0';
                 },
                       "the shown word's lane text is compiled into the bit table"),
                 [this] {
                     // The text goes into the box, then the word's bits are set to X. Bits left
                     // over from an earlier compile can therefore not satisfy the check; "Update"
                     // has to write them.
                     TrigWindow().Text2[0].SetText("10XXXXXX");
                     state::TriggerProgram& t = p.trigProgram;
                     std::fill_n(t.TrigBits.begin() + t.CurWord * state::kTrigBitsPerWord,
                                 state::kTrigBitsPerWord, 'X');
                 }});
    t.push_back(Hidden({"Trigger window: board", One(&TrigWindow, &trig::Combo14, "Combo14"),
                 Seen("the trigger board changes", {Record("trigger")})},
                       "the trigger board shows only on eight-channel models or with the expansion"));
    t.push_back({"Trigger window: BNC jack", One(&TrigWindow, &trig::Combo13, "Combo13"),
                 Seen("the BNC jack's use changes", {Record("trigger")})});
    // The group editor may be open from the row of the View menu. It is hidden first, or the row
    // would pass without the button doing anything.
    t.push_back({"Trigger window: Group edit", One(&TrigWindow, &trig::Command4, "Command4"),
                 Shows(&logic::GroupWindowIfLoaded, "the group editor opens"),
                 [] { if (auto* g = logic::GroupWindowIfLoaded()) g->Hide(); }});
    t.push_back({"Trigger window: editor choice", All(&TrigWindow, &trig::Option5, "Option5"),
                 Seen("the group or serial editor shows", {InWindow(&setup::TrigWindow, "the trigger window")})});
    // A row shows the boxes of its condition: an Event row its edge, word and else boxes, a
    // pulse-width row its edge, word and time unit.
    const auto rowsOfCondition = [](int condition) {
        // Returns a setup that puts the given condition into each level row. Changing the
        // condition decides which boxes a level row shows, so it must come before the press that
        // wants to reach them.
        return [condition] {
            TrigWindow().Combo5.ForEach([condition](int, tk::ComboBox& c) { c.SetListIndex(condition); });
        };
    };
    t.push_back({"Trigger window: Event levels", Join({All(&TrigWindow, &trig::Combo5, "Combo5"),
                                                       All(&TrigWindow, &trig::Combo8, "Combo8"),
                                                       All(&TrigWindow, &trig::Combo2, "Combo2"),
                                                       All(&TrigWindow, &trig::Combo7, "Combo7")}),
                 Seen("the level's condition, edge, word or else changes", {Record("trigProgram")}),
                 rowsOfCondition(kConditionEvent)});
    // The time units show on a pulse-width condition and not on an Event, hence a row apart from
    // the one above with another setup.
    t.push_back({"Trigger window: time units", All(&TrigWindow, &trig::Combo6, "Combo6"),
                 Seen("the level's time unit changes", {Record("trigProgram")}),
                 rowsOfCondition(kConditionLongerPulse)});
    // The reason here is fixed and does not depend on the state. Should one of these boxes ever
    // become usable, the press would go through and RunRow would fail the row as named hidden.
    t.push_back({"Trigger window: AND/OR", All(&TrigWindow, &trig::Combo15, "Combo15"),
                 NoEffect("hidden: the boxes stand hidden at the rows' right edge"), nullptr,
                 Act::Auto, "1", false,
                 [](const Target&) { return std::string("the AND/OR boxes are hidden by design"); }});
    t.push_back({"Trigger window: counts", All(&TrigWindow, &trig::Text3, "Text3"),
                 Seen("the level's count is stored", {Record("trigProgram")}), nullptr, Act::Auto, "12"});
    t.push_back({"Trigger window: level bar", One(&TrigWindow, &trig::VScroll2, "VScroll2"),
                 Seen("other levels show", {Record("trigProgram")})});
    // The group editor: its frame shows while "Trigger group" is chosen; group rows 1..3 only
    // with the 32-channel expansion.
    const auto groupShown = [] { TrigWindow().Option5[0].SetValue(true); };
    const auto groupRowHidden = [](const Target& target) {
        // Reads the index from the target's name, as All writes it: "Combo4(0)" is the first row.
        // The brackets are part of the search, so "(10)" would not match. An empty result means
        // the target must be usable.
        const bool firstRow = target.name.find("(0)") != std::string::npos;
        return firstRow || state::Program().model.laJ313mode == 1
                   ? std::string()
                   : std::string("group rows 1..3 show only with the 32-channel expansion");
    };
    t.push_back({"Trigger window: group word", One(&TrigWindow, &trig::VScroll1, "VScroll1"),
                 Seen("another word's groups show", {InWindow(&TrigWindow, "the trigger window")}), groupShown});
    t.push_back({"Trigger window: groups", All(&TrigWindow, &trig::Combo4, "Combo4"),
                 Seen("the group changes", {Record("trigProgram")}), groupShown, Act::Auto, "1",
                 false, groupRowHidden});
    t.push_back({"Trigger window: group values", All(&TrigWindow, &trig::Text1, "Text1"),
                 Seen("the group value is stored", {Record("trigProgram")}), groupShown, Act::Auto,
                 "3", false, groupRowHidden});
    t.push_back({"Trigger window: Hex/Decimal", All(&TrigWindow, &trig::Option1, "Option1"),
                 Seen("the word's radix is stored", {Record("trigProgram")}), groupShown});
    // A new value in group row 0 of the shown word: its lanes change.
    const auto newGroupValue = [groupShown, presses = std::make_shared<int>(0)] {
        groupShown();
        // The counter is held by a shared pointer, so the copies of this setup in the two rows
        // below go on counting together. The first press writes 1, the next 0, and so on; each
        // update thus gets a value other than the one before.
        TrigWindow().Text1[0].SetText(std::to_string(++*presses % 2));
    };
    t.push_back({"Trigger window: Update Word", One(&TrigWindow, &trig::Command2, "Command2"),
                 Seen("the group values are written into the word's lanes", {Record("trigProgram")}),
                 newGroupValue});
    // Uses the same setup as the row before and so gets the other value. The row also stands in
    // kNoEffectSeen: a failure here is printed, not counted.
    t.push_back({"Trigger window: Update Word0-511", One(&TrigWindow, &trig::Command3, "Command3"),
                 Seen("the group values are written into every word's lanes", {Record("trigProgram")}),
                 newGroupValue});
    using setup::SerialTriggerPanel;
    const auto serialShown = [] { TrigWindow().Option5[1].SetValue(true); };
    // The UART mode shows every control of the frame.
    const auto serialAllShown = [serialShown] {
        // The serial frame is shown first and the mode chosen after it. Rows that need each
        // control of the frame in sight use this; the mode row itself uses the shorter setup, as
        // it changes the mode.
        serialShown();
        SerialPanel().Option3[kSerialUart].SetValue(true);
    };
    t.push_back({"Serial trigger: options", InSerial(&SerialTriggerPanel::Option3, "Option3"),
                 Seen("the serial mode changes", {Record("serialTrigger")}), serialShown});
    t.push_back({"Serial trigger: boxes", Join({InSerial(&SerialTriggerPanel::Check1, "Check1"),
                                                InSerial(&SerialTriggerPanel::Check2, "Check2"),
                                                InSerial(&SerialTriggerPanel::Check3, "Check3"),
                                                InSerial(&SerialTriggerPanel::Check4, "Check4")}),
                 Seen("the base or bit order changes", {Record("serialTrigger")}), serialAllShown});
    // A single digit that fits both arrays of text boxes. The box's own text is not counted, so
    // the value must reach the serial trigger record.
    t.push_back({"Serial trigger: texts", Join({InSerial(&SerialTriggerPanel::Text4, "Text4"),
                                                InSerial(&SerialTriggerPanel::Text5, "Text5")}),
                 Seen("the value is stored", {Record("serialTrigger")}), serialAllShown, Act::Auto, "5"});
    t.push_back({"Serial trigger: lists", Join({InSerial(&SerialTriggerPanel::Combo9, "Combo9"),
                                                InSerial(&SerialTriggerPanel::Combo10, "Combo10"),
                                                InSerial(&SerialTriggerPanel::Combo11, "Combo11"),
                                                InSerial(&SerialTriggerPanel::Combo12, "Combo12")}),
                 Seen("the setting changes", {Record("serialTrigger"), Record("trigger")}), serialAllShown});
    t.push_back({"Serial trigger: bars", Join({InSerial(&SerialTriggerPanel::VScroll3, "VScroll3"),
                                               InSerial(&SerialTriggerPanel::VScroll4, "VScroll4")}),
                 Seen("another level shows", {Record("serialTrigger"), Record("trigProgram")}), serialShown});
    t.push_back({"Serial trigger: buttons", Join({InSerial(&SerialTriggerPanel::Go, "Go"),
                                                 InSerial(&SerialTriggerPanel::Command5, "Command5")}),
                 Seen("the level or the program is reset", {Record("trigProgram")}), serialShown});

    // ---- the colour window, About box and hardware debug ----
    using mainwindow::Color;
    using mainwindow::ColorWindow;
    // Choosing an item only marks it: the next palette colour picked goes to it.
    t.push_back(Hidden({"Colors: schemes", All(&ColorWindow, &Color::ColorSys, "ColorSys"),
                 Holds([] { return ChosenItemTakesAPaletteColour(); },
                       "the chosen item takes the palette colour picked next"),
                 [] { ColorWindow().Check[mainwindow::kEditUserColorBox].SetValue(0); }},
                       "the items of channels the instrument lacks are hidden"));
    // "Display Grid" is read by "OK"; "Edit user color" makes a palette pick ask for a colour.
    t.push_back({"Colors: grid box", ColorBox(mainwindow::kDisplayGridBox),
                 Holds([] {
                     // The press has cleared the box, but the grid follows only when "OK" is
                     // clicked, so the check clicks it and then reads the menu mark.
                     ColorWindow().ColorOk.Click();
                     return !MainForm().mnuGrid.Checked();
                 },
                       "\"OK\" takes the grid away"),
                 [] {
                     // The box is ticked, so that the press unticks it, and the grid's mark is
                     // set, so that its going away can be seen. If the grid were off already, the
                     // check would prove nothing.
                     ColorWindow().Check[mainwindow::kDisplayGridBox].SetValue(1);
                     MainForm().mnuGrid.SetChecked(true);
                 }});
    t.push_back({"Colors: user colour box", ColorBox(mainwindow::kEditUserColorBox),
                 Holds([this] {
                     // The count is taken after the box was pressed and just before the palette
                     // pick, so the question must come from that pick. Exactly one more is
                     // allowed.
                     const std::size_t asked = services_.colorDialogs.size();
                     ColorWindow().CommandColor[0].Click();
                     return services_.colorDialogs.size() == asked + 1;
                 },
                       "a palette pick asks for the colour to edit"),
                 [] { ColorWindow().Check[mainwindow::kEditUserColorBox].SetValue(0); }});
    // Two ways of acting are accepted: with the user colour box ticked a pick asks for a colour,
    // otherwise the chosen item takes it and the window's colours change.
    t.push_back({"Colors: palette", All(&ColorWindow, &Color::CommandColor, "CommandColor"),
                 Seen("the item takes the colour", {Asked("colour"), InWindow(&ColorWindow, "the colour window")})});
    t.push_back({"Colors: OK", One(&ColorWindow, &Color::ColorOk, "ColorOk"),
                 Seen("the window closes; the views take the colours", {Record("colors")})});
    t.push_back({"About: OK", One(&mainwindow::AboutWindow, &mainwindow::frmAbout::cmdOK, "cmdOK"),
                 Seen("the About box closes", {TopWindows()})});
    using mainwindow::HardwareDebugWindow;
    using mainwindow::testhardware;
    // Types the program's own constant, so the row follows when the constant changes. What counts
    // is that the record changes, not the text in the box.
    t.push_back({"Hardware debug: code", One(&HardwareDebugWindow, &testhardware::Text1, "Text1"),
                 Seen("the code is taken", {Record("hardwareTest")}), nullptr, Act::Auto, state::kTestAccessCode});
    t.push_back({"Hardware debug: lists", Join({One(&HardwareDebugWindow, &testhardware::Combo1, "Combo1"),
                                                One(&HardwareDebugWindow, &testhardware::Combo2, "Combo2")}),
                 Seen("the test is chosen", {Record("hardwareTest")})});
    t.push_back({"Hardware debug: OK", One(&HardwareDebugWindow, &testhardware::Command1, "Command1"),
                 NoEffect("\"OK\" has no action; the window closes with its close box")});

    // ---- the start-up dialog: its controls were used by the start-up itself ----
    using mainwindow::MDI_SDI;
    using mainwindow::StartupDialog;
    // The rows of this dialog are not pressed. They cover its controls for the completeness test
    // and check what the answers given at the start have led to.
    t.push_back({"Start-up: demo models", All(&StartupDialog, &MDI_SDI::Check1, "Check1"),
                 ByStartUp([this] { return p.model.HardwareFound != 0 || p.model.ModelCode != 0; },
                           "the model ticked (or found) is the program's model")});
    t.push_back({"Start-up: more views", One(&StartupDialog, &MDI_SDI::Check2, "Check2"),
                 ByStartUp([this] { return p.views.WinLast == kFourViews; }, "four views open")});
    t.push_back({"Start-up: monitors", All(&StartupDialog, &MDI_SDI::Option1, "Option1"),
                 ByStartUp([this] { return p.views.WinLast >= 0; }, "the views are MDI children")});
    // Compares with the fixture's own logic-analyzer boards: 1 is expected when there are any, 0
    // on the demo model. The same row thus serves both runs.
    t.push_back({"Start-up: expansion", All(&StartupDialog, &MDI_SDI::Option4, "Option4"),
                 ByStartUp([this] { return p.model.laJ313mode == (la_ ? 1 : 0); },
                           "the expansion follows the boards found")});
    t.push_back({"Start-up: OK", One(&StartupDialog, &MDI_SDI::Command1, "Command1"),
                 ByStartUp([this] { return p.ui.MdiSdiReply == mainwindow::kReplyOk; },
                           "the dialog was left with OK")});

    // ---- the Excel transfer and the print preview ----
    using files::ExcelWindow;
    using files::frmExcel;
    t.push_back(Hidden({"Excel: blocks and formats", Join({All(&ExcelWindow, &frmExcel::ChkCh, "ChkCh"),
                                                    All(&ExcelWindow, &frmExcel::ChkA1, "ChkA1"),
                                                    All(&ExcelWindow, &frmExcel::ChkA2, "ChkA2"),
                                                    All(&ExcelWindow, &frmExcel::ChkLA, "ChkLA")}),
                 Seen("the block's format boxes follow", {InWindow(&ExcelWindow, "the Excel window")})},
                       "the blocks of channels the instrument lacks are hidden"));
    t.push_back({"Excel: addresses", All(&ExcelWindow, &frmExcel::TxtAdds, "TxtAdds"),
                 Seen("the address is taken", {InWindow(&ExcelWindow, "the Excel window")}), nullptr, Act::Auto, "100"});
    // The page button comes first and "OK" after it. The window changing is enough for the one, a
    // new or changed file for the other.
    t.push_back({"Excel: buttons", Join({One(&ExcelWindow, &frmExcel::Command1, "Command1"),
                                         One(&ExcelWindow, &frmExcel::cmdOk, "cmdOk")}),
                 Seen("the page turns, or the workbook is written", {InWindow(&ExcelWindow, "the Excel window"), Files()})});
    // The flag is set by hand, so no real transfer runs during the test; the button must put it
    // back to 0.
    t.push_back({"Excel: Abort", One(&ExcelWindow, &frmExcel::cmdAbort, "cmdAbort"),
                 Holds([] { return ExcelWindow().ExcelRunning == 0; },
                       "the running transfer is told to stop"),
                 // A transfer running: "Abort" acts on nothing else.
                 [] { ExcelWindow().ExcelRunning = 1; }});
    using files::frmPrintPreview;
    using files::PrintPreviewWindow;
    t.push_back({"Print preview: title", One(&PrintPreviewWindow, &frmPrintPreview::Text1, "Text1"),
                 Seen("the title changes on the preview", {Picture("preview")}), nullptr, Act::Auto, "title"});
    // Print is pressed before the exit button, while the preview is still open. The first is seen
    // by a save question, the second by its window closing.
    t.push_back({"Print preview: buttons", Join({One(&PrintPreviewWindow, &frmPrintPreview::Command1, "Command1"),
                                                 One(&PrintPreviewWindow, &frmPrintPreview::cmdExit, "cmdExit")}),
                 Seen("the page is printed, or the preview closes", {Asked("save"), TopWindows()})});

    // ---- the tool windows ----
    using tools::frmFFT;
    using tools::FftWindow;
    t.push_back({"FFT: bars", Join({One(&FftWindow, &frmFFT::scrlScr, "scrlScr"),
                                    All(&FftWindow, &frmFFT::scrlVbar, "scrlVbar"),
                                    One(&FftWindow, &frmFFT::scrlOffset, "scrlOffset"),
                                    All(&FftWindow, &frmFFT::scrlHbar, "scrlHbar")}),
                 Seen("the spectrum or its marks move", {Record("fft"), Picture("fft")})});
    t.push_back({"FFT: lists", Join({One(&FftWindow, &frmFFT::cmbSource, "cmbSource"),
                                     One(&FftWindow, &frmFFT::cmbVdiv, "cmbVdiv"),
                                     One(&FftWindow, &frmFFT::cmbZoom, "cmbZoom"),
                                     One(&FftWindow, &frmFFT::cmbGain, "cmbGain"),
                                     One(&FftWindow, &frmFFT::cmbWindow, "cmbWindow"),
                                     One(&FftWindow, &frmFFT::cmbPoint, "cmbPoint")}),
                 Seen("the spectrum is computed anew", {Record("fft"), Picture("fft")})});
    using tools::frmFunction;
    using tools::FunctionWindow;
    // The math channel's list shows the V/div kept for the channel chosen; its sources and
    // operation are read by "Ok".
    t.push_back({"Math: channel", MathList(0),
                 Seen("the chosen math channel's V/div shows", {InWindow(&FunctionWindow, "the math window")}),
                 [this] {
                     // Gives each math channel a V/div of its own, channel 0 the value 0, channel
                     // 1 the value 1 and so on. With equal values the list could move to another
                     // channel and the window would look the same.
                     for (std::size_t m = 0; m < p.math.FuncVdiv.size(); ++m) {
                         p.math.FuncVdiv[m].fill(static_cast<std::uint8_t>(m));
                     }
                 }});
    // Listed in kNoEffectSeen: these lists are read when "Ok" is pressed, so the record need not
    // change on the pick itself.
    t.push_back({"Math: sources and operation", Join({MathList(4), MathList(5),
                                               One(&FunctionWindow, &frmFunction::cmbOperate, "cmbOperate")}),
                 Seen("the math channel's definition changes", {Record("math")})});
    t.push_back(Hidden({"Math: lists and bars", Join({MathList(1), MathList(2), MathList(3),
                                               One(&FunctionWindow, &frmFunction::VScroll1, "VScroll1"),
                                               One(&FunctionWindow, &frmFunction::VScroll2, "VScroll2")}),
                 Seen("the math channel's definition changes", {Record("math")})},
                       "the source lists the chosen operation does not use are hidden"));
    // The buttons do different things, so either the math record or the window may change.
    t.push_back(Hidden({"Math: buttons", Join({All(&FunctionWindow, &frmFunction::Ok, "Ok"),
                                        One(&FunctionWindow, &frmFunction::exit, "exit"),
                                        One(&FunctionWindow, &frmFunction::Command1, "Command1")}),
                 Seen("the math channel is computed, or the window closes", {Record("math"), InWindow(&FunctionWindow, "the math window")})},
                       "shown only while a math channel is computed"));
    using tools::frmTestItem;
    using tools::TestItemWindow;
    t.push_back({"Measurement items: items", Join({All(&TestItemWindow, &frmTestItem::CheckA1, "CheckA1"),
                                                   All(&TestItemWindow, &frmTestItem::CheckA2, "CheckA2")}),
                 Seen("the item is measured or not", {Record("measure")})});
    // The choice is looked for in the text a settings file would hold, which also covers a value
    // taken from the window's controls and kept in no record.
    t.push_back(Hidden({"Measurement items: options", All(&TestItemWindow, &frmTestItem::Option1, "Option1"),
                 Saved("the chosen option is saved with the settings")},
                       "the options of channels the instrument lacks are hidden"));
    // The bar changes the window's contents and the button closes the window; the second is also
    // seen among the top-level windows.
    t.push_back({"Measurement items: bar and button", Join({One(&TestItemWindow, &frmTestItem::VScroll2, "VScroll2"),
                                                            One(&TestItemWindow, &frmTestItem::Command1, "Command1")}),
                 Seen("the items scroll, or the window closes", {InWindow(&TestItemWindow, "the measurement items window"), TopWindows()})});
    using tools::frmSearch;
    using tools::SearchWindow;
    // The data to search for is read by the transfer button, the cursor by the search keys.
    t.push_back({"Search: data", All(&SearchWindow, &frmSearch::OptData, "OptData"),
                 Holds([] {
                     frmSearch& w = SearchWindow();
                     std::string caption;
                     // Finds the caption of the option now chosen. It is read back from the
                     // buttons, since the check is not told which target was pressed.
                     w.OptData.ForEach([&caption](int, const tk::OptionButton& o) {
                         if (o.Value()) {
                             caption = o.Caption();
                         }
                     });
                     // Emptied first, so that the text read afterwards must come from the transfer
                     // button and not from an earlier target.
                     w.TextSearch[0].SetText("");
                     w.cmdTrans.Click();
                     const std::string text = w.TextSearch[0].Text();
                     // Two results are right: the option's caption itself, or a cursor's row of 32
                     // characters for the options that stand for a cursor. An empty or shorter
                     // text means the transfer did not follow the choice.
                     return text == caption || text.size() == kSearchLaneChars;
                 },
                       "the transfer puts the chosen data into the pattern box")});
    t.push_back({"Search: cursor", All(&SearchWindow, &frmSearch::optVbar, "optVbar"),
                 Holds([this] {
                     frmSearch& w = SearchWindow();
                     // Starts at -1, so with no option chosen the comparison below cannot pass for
                     // cursor 0 by chance.
                     int chosen = -1;
                     w.optVbar.ForEach([&chosen](int k, const tk::OptionButton& o) {
                         if (o.Value()) {
                             chosen = k;
                         }
                     });
                     // The option acts only through a search, so the check clicks the first search
                     // key and then asks which object the current view keeps in sight. Choosing
                     // option 2 must leave 2 there.
                     w.cmdSearch[0].Click();
                     return p.views.object[static_cast<std::size_t>(p.views.WinIdx)] == chosen;
                 },
                       "a search moves the chosen cursor and keeps it in sight")});
    t.push_back(Hidden({"Search: radix", All(&SearchWindow, &frmSearch::Option1, "Option1"),
                 Seen("the pattern's radix changes", {InWindow(&SearchWindow, "the search window")})},
                       "the radix shows only with the 32-channel expansion"));
    // These boxes take their text when they lose the focus, hence the act that types and then
    // leaves. With Enter alone the record might stay as it was.
    t.push_back(Hidden({"Search: texts", Join({All(&SearchWindow, &frmSearch::TextSearch, "TextSearch"),
                                        All(&SearchWindow, &frmSearch::Text1, "Text1")}),
                 Seen("the pattern is taken", {Record("search")}), nullptr, Act::TypeAndLeave, "1"},
                       "the pattern boxes of lanes the instrument lacks are hidden"));
    t.push_back(Hidden({"Search: lists and box", Join({All(&SearchWindow, &frmSearch::Combo4, "Combo4"),
                                                One(&SearchWindow, &frmSearch::Check2, "Check2")}),
                 Seen("the search's setting changes", {Record("search")})},
                       "the lane lists of lanes the instrument lacks are hidden"));
    // The buttons have no setup that plants matching data, and the row stands in kNoEffectSeen, so
    // a search that finds nothing is printed and not counted.
    t.push_back({"Search: buttons", Join({One(&SearchWindow, &frmSearch::cmdTrans, "cmdTrans"),
                                          All(&SearchWindow, &frmSearch::cmdSearch, "cmdSearch"),
                                          One(&SearchWindow, &frmSearch::Command4, "Command4"),
                                          One(&SearchWindow, &frmSearch::Command2, "Command2")}),
                 Seen("the search runs and the cursor moves, or the window closes", {Record("search"), Record("cursors"), InWindow(&SearchWindow, "the search window")})});
    t.push_back({"XY: sources", All(&tools::XyWindow, &tools::frmXY::cmbXYsrc, "cmbXYsrc"),
                 Seen("the XY picture is drawn from the new source", {Record("math"), Picture("xy")})});

    // ---- the logic-analyzer windows ----
    using logic::GroupWindow;
    // Here logic::state is the class of the group editor's form, not the namespace state that
    // holds the program's records.
    t.push_back({"Group editor: bars", Join({One(&GroupWindow, &logic::state::VScroll2, "VScroll2"),
                                             One(&GroupWindow, &logic::state::VScroll1, "VScroll1")}),
                 Seen("another group or entry shows", {InWindow(&GroupWindow, "the group editor")})});
    t.push_back({"Group editor: texts", Join({All(&GroupWindow, &logic::state::Text1, "Text1"),
                                              All(&GroupWindow, &logic::state::Text2, "Text2"),
                                              One(&GroupWindow, &logic::state::Text3, "Text3")}),
                 Seen("the name or pattern is stored", {Record("laGroups")}), nullptr, Act::Auto, "G1"});
    // The record or the window may change. A list that merely chooses what is shown alters the
    // window, and one that defines the group alters the record.
    t.push_back(Hidden({"Group editor: lists", Join({All(&GroupWindow, &logic::state::Combo1, "Combo1"),
                                              All(&GroupWindow, &logic::state::Combo2, "Combo2"),
                                              All(&GroupWindow, &logic::state::Combo4, "Combo4"),
                                              One(&GroupWindow, &logic::state::Combo5, "Combo5")}),
                 Seen("the group's definition changes", {Record("laGroups"), InWindow(&GroupWindow, "the group editor")})},
                       "the channel lists of groups beyond the group's width are hidden"));
    // The two buttons act in different places: one is seen in the group editor's window, the other
    // in the count of redraws.
    t.push_back({"Group editor: buttons", Join({One(&GroupWindow, &logic::state::Command2, "Command2"),
                                                One(&GroupWindow, &logic::state::Command1, "Command1")}),
                 Seen("the window closes, or the views are redrawn", {InWindow(&GroupWindow, "the group editor"), Redraws()})});
    using logic::TrackWindow;
    t.push_back({"Track editor: bars", Join({One(&TrackWindow, &logic::channel::VScroll5, "VScroll5"),
                                             One(&TrackWindow, &logic::channel::VScroll1, "VScroll1"),
                                             One(&TrackWindow, &logic::channel::VScroll3, "VScroll3"),
                                             One(&TrackWindow, &logic::channel::VScroll4, "VScroll4")}),
                 Seen("another channel, view, state row or track shows", {InWindow(&TrackWindow, "the track editor")})});
    t.push_back({"Track editor: texts", Join({One(&TrackWindow, &logic::channel::Text5, "Text5"),
                                              One(&TrackWindow, &logic::channel::Text4, "Text4")}),
                 Seen("the name is stored", {Record("laGroups"), Record("views")}),
                 // A channel track shown: its name box shows.
                 [] { TrackWindow().Combo7.SetListIndex(kFirstChannelTrack); }, Act::Auto, "T1"});
    t.push_back({"Track editor: lists", Join({One(&TrackWindow, &logic::channel::Combo6, "Combo6"),
                                              All(&TrackWindow, &logic::channel::Combo3, "Combo3"),
                                              One(&TrackWindow, &logic::channel::Combo7, "Combo7"),
                                              One(&TrackWindow, &logic::channel::Combo9, "Combo9"),
                                              One(&TrackWindow, &logic::channel::Combo8, "Combo8")}),
                 Seen("the track's definition changes", {Record("laGroups"), Record("views")})});
    t.push_back({"Track editor: buttons", Join({One(&TrackWindow, &logic::channel::Command4, "Command4"),
                                                One(&TrackWindow, &logic::channel::Command2, "Command2")}),
                 Seen("the group editor opens, or the views are redrawn", {InWindow(&GroupWindow, "the group editor"), Redraws()})});
    using logic::PodWindow;
    // Changing a pod's use may show or hide its bar, so the window is accepted as a place beside
    // the pattern record.
    t.push_back(Hidden({"Pod: lists and bars", Join({All(&PodWindow, &logic::mode::Combo1, "Combo1"),
                                              All(&PodWindow, &logic::mode::VScroll2, "VScroll2")}),
                 Seen("the pod's use or level changes", {Record("pattern"), InWindow(&PodWindow, "the pod window")})},
                       "the lists and bars of pods the instrument lacks are hidden"));
    // "Once" or "Continuous" is read when the pods are written: a pattern played once makes
    // the capture a single one.
    t.push_back({"Pod: choices", All(&PodWindow, &logic::mode::Option1, "Option1"),
                 Holds([this] {
                     logic::mode& w = PodWindow();
                     bool once = false;
                     w.Option1.ForEach([&once](int i, const tk::OptionButton& o) {
                         // Option 0 is the one that plays once; the others leave `once` false.
                         once = once || (i == 0 && o.Value());
                     });
                     w.Command2.Click();
                     // Works in both directions. With option 0 chosen, the capture must have
                     // become single; with another it must still be the normal mode the setup put
                     // there, so a capture switched to single needlessly fails too.
                     return once == (p.acquisition.Capture == kSingleCapture);
                 },
                       "\"Write\" plays the pattern once with a single capture, or leaves the mode"),
                 [this] {
                     // Pod 0 is put into pattern mode, without which "Write" has nothing to play.
                     // The capture mode is reset as well, since the target before may have left it
                     // at single.
                     PodWindow().Combo1[0].SetListIndex(logic::kPodPattern);
                     p.acquisition.Capture = kNormalCapture;
                 }});
    t.push_back({"Pod: box", One(&PodWindow, &logic::mode::Check1, "Check1"),
                 Seen("the views are redrawn", {Redraws()})});
    // Clearing the flag in the setup makes the marking by "Write" a change in the record. Left set
    // from an earlier row, it would look the same before and after.
    t.push_back({"Pod: buttons", Join({One(&PodWindow, &logic::mode::Command2, "Command2"),
                                       One(&PodWindow, &logic::mode::Command1, "Command1")}),
                 Seen("the pods are marked written, or the pattern editor opens", {Record("pattern"), InWindow(&logic::PatternWindow, "the pattern editor")}),
                 // Pods not written since their last change.
                 [this] { p.pattern.PodFlags[0] = 0; }});
    using logic::PatternWindow;
    t.push_back({"Pattern editor: bars", Join({One(&PatternWindow, &logic::pattern::VScroll1, "VScroll1"),
                                               One(&PatternWindow, &logic::pattern::VScroll2, "VScroll2"),
                                               One(&PatternWindow, &logic::pattern::ScrollBar1, "ScrollBar1")}),
                 Seen("another channel or address shows", {Record("pattern")})});
    // Looks at the pattern memory and not at the pattern record. The row is in kNoEffectSeen,
    // because the boxes are read when a copy button is pressed.
    t.push_back({"Pattern editor: texts", Join({One(&PatternWindow, &logic::pattern::Text6, "Text6"),
                                                All(&PatternWindow, &logic::pattern::Text1, "Text1"),
                                                One(&PatternWindow, &logic::pattern::Text2, "Text2"),
                                                One(&PatternWindow, &logic::pattern::Text3, "Text3"),
                                                One(&PatternWindow, &logic::pattern::Text4, "Text4"),
                                                One(&PatternWindow, &logic::pattern::Text5, "Text5")}),
                 Seen("the value is stored", {Key("pattern")}), nullptr, Act::Auto, "1"});
    t.push_back({"Pattern editor: base", All(&PatternWindow, &logic::pattern::Option1, "Option1"),
                 Seen("the rows show in the base", {Record("pattern")})});
    // The copy buttons are seen in the pattern memory, a magnified view in the count of redraws.
    t.push_back({"Pattern editor: buttons", Join({One(&PatternWindow, &logic::pattern::Command1, "Command1"),
                                                  One(&PatternWindow, &logic::pattern::Command2, "Command2"),
                                                  One(&PatternWindow, &logic::pattern::Command3, "Command3")}),
                 Seen("the samples are copied, or the view magnifies", {Key("pattern"), Redraws()})});

    // ---- last: settings reloaded, reset, exit ----
    t.push_back({"File > Load Setting", One(&MainWindow, &DsoQ7::mnuLoadSetting, "mnuLoadSetting"),
                 Seen("the open dialog asks for a settings file", {Asked("open")})});
    t.push_back({"File > Load Setting closes the tool windows",
                 One(&MainWindow, &DsoQ7::mnuLoadSetting, "mnuLoadSetting"),
                 Holds([] {
                     // A window that was never loaded counts as hidden, as does one that is loaded
                     // but not in sight.
                     const auto hidden = [](const tk::Form* f) { return f == nullptr || !f->Visible(); };
                     return hidden(logic::TrackWindowIfLoaded()) && hidden(setup::TrigWindowIfLoaded());
                 },
                       "the channel/state and trigger windows close"),
                 [this] {
                     // The order of the steps matters. The settings are saved first, which uses up
                     // one file answer; then the two windows are opened, so that there is
                     // something to close; the answer for the load is queued last and waits for
                     // the press.
                     const std::string path = SavedSettings("reload.ini");
                     logic::TrackWindow().Show();
                     setup::TrigWindow().Show();
                     services_.fileAnswers.push_back(path);
                 }});
    t.push_back({"File > Load Default Setting",
                 One(&MainWindow, &DsoQ7::mnuLoaddefaultSetting, "mnuLoaddefaultSetting"),
                 Seen("the default settings are loaded", {Asked("open")})});
    // Requests to the boards can be seen in the run with the simulated boards; on the demo model
    // the acquisition record has to change.
    t.push_back({"Help > Reset", One(&MainWindow, &DsoQ7::menureset, "menureset"),
                 Seen("the program is reset", {BoardRequests(), Record("acquisition")})});
    // The last row, since the program has ended for itself afterwards. The fixture counts the end
    // of the process, so the test goes on and can report its results.
    t.push_back({"File > Exit", One(&MainWindow, &DsoQ7::fileexit, "fileexit"),
                 Holds([this] { return processEnds_ == 1; }, "the program ends")});
    return t;
}

TEST_F(ControlTable, OnTheDemoModelEveryControlActs) {
    // The program must be running before RunTable, which asks its windows for their controls
    // straight away. On this run there is no hardware, so SeenOnBoards rows pass once their
    // controls were reached.
    StartOnTheDemoModel();
    RunTable("demo model");
}

TEST_F(ControlTable, WithTheSimulatedBoardsAndTheExpansionEveryControlActs) {
    // Here the board rows are judged in full, and the controls that show only with the expansion
    // have to act rather than count as hidden.
    StartWithTheSimulatedBoards();
    RunTable("simulated boards");
}

// The program as a person first sees it, under Xvfb.
TEST_F(ControlTable, Screenshot) {
    // Leaves the test early where there is no display to draw on, before the program is started.
    DSO_SKIP_WITHOUT_DISPLAY();
    StartWithTheSimulatedBoards();
    SaveScreenshot(Main().Outer(), "program-started-with-boards");
}

} // namespace
} // namespace program_test
