#pragma once
// The main window: the MDI frame with the menu tree, the toolbar's parameter strip, the status
// bar and the timers. Members are declared in the order the menus show them; a menu item's
// handler is either the window's own (below) or a routine of the part that owns it, which
// WireCommands (app/startup/) connects.

#include <array>
#include <cstddef>
#include <string>

// toolbar.h hands out pointers to these Qt classes.
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_box.h"
#include "toolkit/timer.h"
#include "toolkit/toolbar.h"

namespace mainwindow {

inline constexpr int kTimingItems = 10; // munTiming(0..9)

// A control array of menu items under `parent`, captions from `first` on.
template <std::size_t N>
tk::ControlArray<tk::MenuItem>
MenuItems(tk::MenuItem& parent, const std::array<const char*, N>& captions, int first = 0) {
    tk::ControlArray<tk::MenuItem> items;
    for (std::size_t i = 0; i < N; ++i) {
        items.Load(first + static_cast<int>(i), parent, captions[i]);
    }
    return items;
}

namespace captions {
inline constexpr std::array<const char*, 16> kLoadData{
    "Load Data(A&1)",      "Load Data(A&2)",     "Load Data(D&0-D7)", "Load Data(A&3)",
    "Load Data(A&4)",      "Load Data(D&8-D15)", "Load Data(A&5)",    "Load Data(A&6)",
    "Load Data(D&16-D23)", "Load Data(A&7)",     "Load Data(A&8)",    "Load Data(D&24-D31)",
    "Load Data(M&1)",      "Load Data(M&2)",     "Load Data(M&3)",    "Load Data(M&4)"};
inline constexpr std::array<const char*, 3> kSaveAfter{"10 times(savedata(0-9).dso)",
                                                       "100 times(savedata(0-99).dso)",
                                                       "1000 times(savedata(0-999).dso)"};
inline constexpr std::array<const char*, 8> kTextExport{
    "A&1", "A&2", "A&3", "A&4", "Logic D0-7", "Logic D8-15", "Logic D16-23", "Logic D24-31"};
inline constexpr std::array<const char*, 13> kPrintOut{
    "Print &Screen", "&FFt",           "&Timing View1", "&Timing View2", "&Timing View3",
    "&Timing View4", "&Timing View5",  "&Timing View6", "&Timing View7", "&Timing View8",
    "&Timing View9", "&Timing View10", "&Timing View11"};
inline constexpr std::array<const char*, 2> kParameterWindow{"&Tall Parameters window",
                                                             "&Wide Parameters window"};
inline constexpr std::array<const char*, 4> kCounter{"A1", "A2", "A3", "A4"};
inline constexpr std::array<const char*, 2> kCounterRes{"&6 Digital resolution (256k)",
                                                        "&7 Digital resolution (256k)"};
inline constexpr std::array<const char*, 11> kCountPpm{"+50ppm", "+40ppm", "+30ppm", "+20ppm",
                                                       "+10ppm", "+0 ppm", "-10ppm", "-20ppm",
                                                       "-30ppm", "-40ppm", "-50ppm"};
inline constexpr std::array<const char*, 4> kJitter{
    "M1<--A1  Period Jitter , M2<--A1  Cycle to Cycle  Jitter",
    "M1<--A2  Period Jitter , M2<--A2  Cycle to Cycle  Jitter",
    "M3<--A1  Time Interval Period Jitter ", "M3<--A2  Time Interval Period Jitter "};
inline constexpr std::array<const char*, 2> kClock{"&Internal", "&External"};
inline constexpr std::array<const char*, 3> kEdge{"&Rising", "&Falling", "Rising and Falling"};
inline constexpr std::array<const char*, kTimingItems> kTiming{
    "Timing&1", "Timing&2", "Timing&3", "Timing&4", "Timing&5",
    "Timing&6", "Timing&7", "Timing&8", "Timing&9", "Timing1&0"};
inline constexpr std::array<const char*, 3> kThickness{"&Normal", "&Thick line",
                                                       "&Very Thick line"};
inline constexpr std::array<const char*, 2> kFftOpt{"Normal", "Sweep(peak record)"};
inline constexpr const char* kSeparator = "-";
} // namespace captions

class DsoQ7 : public tk::MdiForm {
  public:
    DsoQ7();

    // File menu.
    tk::MenuItem menufile{*this, "&File"};
    tk::MenuItem mnuFileOpen{menufile, "&Load Data..."};
    tk::MenuItem mnuLoaddataoption{menufile, "Load data &option"};
    tk::ControlArray<tk::MenuItem> mnuLoaddata = MenuItems(mnuLoaddataoption, captions::kLoadData);
    tk::MenuItem sepFile1{menufile, captions::kSeparator};
    tk::MenuItem mnuFileSave{menufile, "Save Data "};
    tk::MenuItem mnuFileSaveAs{mnuFileSave, "Save Data &As..."};
    tk::MenuItem mnuFileSaveafter{mnuFileSave, "Save Data after capture"};
    tk::ControlArray<tk::MenuItem> menutime = MenuItems(mnuFileSaveafter, captions::kSaveAfter);
    tk::MenuItem sepFile2{menufile, captions::kSeparator};
    tk::MenuItem mnuExcel{menufile, "Transfer data to &Excel"};
    tk::MenuItem mnuSaveTxt{menufile, "Save Data(text format)"};
    tk::ControlArray<tk::MenuItem> mnuSaveTxtCh = MenuItems(mnuSaveTxt, captions::kTextExport);
    tk::MenuItem sepFile3{menufile, captions::kSeparator};
    tk::MenuItem mnuLoadSetting{menufile, "Load &Setting"};
    tk::MenuItem mnuLoaddefaultSetting{menufile, "Load  &Default Setting"};
    tk::MenuItem mnuSaveSetting{menufile, "Save Set&ting As..."};
    tk::MenuItem mnuAutoSaveSetting{menufile, "&Auto Save Setting"};
    tk::MenuItem sepFile4{menufile, captions::kSeparator};
    tk::MenuItem mnuFilePrint{menufile, "&Print..."};
    tk::ControlArray<tk::MenuItem> mnuPrintOut = MenuItems(mnuFilePrint, captions::kPrintOut);
    tk::MenuItem fileprintsetup{menufile, "P&rint Setup..."};
    tk::MenuItem sepFile5{menufile, captions::kSeparator};
    tk::MenuItem runprogram{menufile, "R&un another VOZ-U7vur program"};
    tk::MenuItem sepFile6{menufile, captions::kSeparator};
    tk::MenuItem fileexit{menufile, "E&xit"};

    // View menu.
    tk::MenuItem menuview{*this, "&View"};
    tk::MenuItem viewcolorname{menuview, "&Colors "};
    tk::MenuItem sepView1{menuview, captions::kSeparator};
    tk::ControlArray<tk::MenuItem> Parameter_window =
        MenuItems(menuview, captions::kParameterWindow); // (0) tall, (1) wide
    tk::MenuItem sepView2{menuview, captions::kSeparator};
    tk::MenuItem viewtoolbar{menuview, "Tool&bar"};
    tk::MenuItem mnuViewStatusBar{menuview, "&Status Bar"};
    tk::MenuItem sepView3{menuview, captions::kSeparator};
    tk::MenuItem mnuGrid{menuview, "&Grid Display"};
    tk::MenuItem viewsampletime{menuview, "S&amples or time"};
    tk::MenuItem displaytime{viewsampletime, "Display &Time"};
    tk::MenuItem displaysample{viewsampletime, "Display &Samples"};
    tk::MenuItem displayFrequency{viewsampletime, "Display &Frequency"};
    tk::MenuItem sepView4{menuview, captions::kSeparator};
    tk::MenuItem mnuSearch{menuview, "Search D15-D0 data"};
    tk::MenuItem sepView5{menuview, captions::kSeparator};
    tk::MenuItem mnuFreq{menuview, "Electronic  Counter"};
    tk::ControlArray<tk::MenuItem> mnuCount = MenuItems(mnuFreq, captions::kCounter);
    tk::MenuItem sepCounter{mnuFreq, captions::kSeparator};
    tk::MenuItem mnuFreqRes{mnuFreq, "Counter resolution"};
    tk::ControlArray<tk::MenuItem> mnuCountRes = MenuItems(mnuFreqRes, captions::kCounterRes, 1);
    tk::MenuItem mnuCountOffset{mnuFreq, "Counter offset"};
    tk::ControlArray<tk::MenuItem> mnuCountppm = MenuItems(mnuCountOffset, captions::kCountPpm);
    tk::MenuItem sepView6{menuview, captions::kSeparator};
    tk::MenuItem mnujitter{menuview, "Clock  Jitter"};
    tk::ControlArray<tk::MenuItem> mnuPjitter = MenuItems(mnujitter, captions::kJitter);
    tk::MenuItem sepView7{menuview, captions::kSeparator};
    tk::MenuItem munsTATE{menuview, "Group edit"};
    tk::MenuItem munsTATETIMING{menuview, "Channel/State/Timing setup"};
    tk::MenuItem munsTATEview{menuview, "State of logic analyzer"};
    tk::MenuItem sepView8{menuview, captions::kSeparator};
    tk::MenuItem instantshow{menuview, "Software capture,rate<=100hz"};

    // Timing menu.
    tk::MenuItem menutiming{*this, "&Timing"};
    tk::MenuItem Clocksource{menutiming, "&Clock source"};
    tk::ControlArray<tk::MenuItem> mnuInternal = MenuItems(Clocksource, captions::kClock);
    tk::ControlArray<tk::MenuItem> mnurising = MenuItems(mnuInternal[1], captions::kEdge);
    tk::MenuItem sepTiming1{menutiming, captions::kSeparator};
    tk::MenuItem data2timing{menutiming, "Data1-10 to timing by &point"};
    tk::MenuItem data2timingbyauto{menutiming, "Data1-10 to timing by &auto"};
    tk::MenuItem sepTiming2{menutiming, captions::kSeparator};
    tk::ControlArray<tk::MenuItem> munTiming =
        MenuItems(menutiming, captions::kTiming); // checked = view open
    tk::MenuItem sepTiming3{menutiming, captions::kSeparator};
    tk::MenuItem timingline{menutiming, "&Lines"};
    tk::MenuItem timingdot{menutiming, "&Dots"};
    tk::MenuItem timinglinedot{menutiming, "Lines a&nd Dots"};
    tk::MenuItem sepTiming4{menutiming, captions::kSeparator};
    tk::MenuItem timinglinethickness{menutiming, "Line &Thickness"};
    tk::ControlArray<tk::MenuItem> thickness = MenuItems(timinglinethickness, captions::kThickness);
    tk::MenuItem interpolatefilter{menutiming, "&Filter"};
    tk::MenuItem timingpersistence{menutiming, "&Persistence"};
    tk::MenuItem refreshscreen{menutiming, "&Refresh Screen"};
    tk::MenuItem sepTiming5{menutiming, captions::kSeparator};

    // The top-level items after the Timing menu.
    tk::MenuItem pod{*this, "&Pod"};
    tk::MenuItem mnubackup{*this, "&Backup"};
    tk::MenuItem menumeasure{*this, "&Measure"};
    tk::MenuItem mnuMeasureSetup{menumeasure, "&Measurements"};
    tk::MenuItem mDisplay_Measurements{menumeasure, "&Display Measurements"};
    tk::MenuItem Hardwaredebug{menumeasure, "&Hardware debug"};
    tk::MenuItem mnutrigger{*this, "Tr&igger"};
    tk::MenuItem menuwindow{*this, "&Window"};
    tk::MenuItem mnuXYplot{menuwindow, "&XY Plot ..."};
    tk::MenuItem sepWindow1{menuwindow, captions::kSeparator};
    tk::MenuItem mnuMeasure{menuwindow, "&Measure Box"};
    tk::MenuItem sepWindow2{menuwindow, captions::kSeparator};
    tk::MenuItem mnuFFT{menuwindow, "&FFT"};
    tk::ControlArray<tk::MenuItem> mnuFFTopt = MenuItems(mnuFFT, captions::kFftOpt);
    tk::MenuItem sepWindow3{menuwindow, captions::kSeparator};
    tk::MenuItem Tile_windows{menuwindow, "Tile &windows"};
    tk::MenuItem windowCascade{Tile_windows, "&Cascade"};
    tk::MenuItem windowTileHorizontal{Tile_windows, "&TileHorizontal"};
    tk::MenuItem windowTileVertical{Tile_windows, "&TileVertical"};
    tk::MenuItem windowArrangeIcons{Tile_windows, "&ArrangeIcons"};
    tk::MenuItem menuhelp{*this, "&Help"};
    tk::MenuItem Help_Topics{menuhelp, "&Help Topics"};
    tk::MenuItem sepHelp1{menuhelp, captions::kSeparator};
    tk::MenuItem About_dso{menuhelp, "&About dso..."};
    tk::MenuItem Quorinwebsite{menuhelp, "&Quorin website"};
    tk::MenuItem sepHelp2{menuhelp, captions::kSeparator};
    tk::MenuItem menureset{menuhelp, "&Reset"};

    // The toolbar with its parameter strip: fixed caption boxes that open the Parameters
    // window, and the bars that change the parameters.
    tk::Toolbar Toolbar1{*this};
    tk::TextBox Text21{Toolbar1, "Status"}; // capture status, written by the capture loop
    tk::TextBox Text22{Toolbar1, "Count"};  // capture count, written by the capture loop
    tk::TextBox Text1{Toolbar1, "v/div"};
    tk::ScrollBar VScroll1{Toolbar1, Qt::Vertical}; // volts/div of the pair's first channel
    tk::ScrollBar VScroll2{Toolbar1, Qt::Vertical}; // volts/div of its second channel
    tk::TextBox Text2{Toolbar1, "offset"};
    tk::ControlArray<tk::ScrollBar> VScroll3; // (0..1) positions of the pair's channels
    tk::TextBox Text3{Toolbar1, "level"};
    tk::ScrollBar VScroll5{Toolbar1, Qt::Vertical}; // trigger level or logic threshold
    tk::TextBox Text4{Toolbar1, "trig"};
    tk::ScrollBar VScroll7{Toolbar1, Qt::Vertical}; // trigger source
    tk::TextBox Text5{Toolbar1, "rate"};
    tk::ScrollBar VScroll8{Toolbar1, Qt::Vertical}; // sample-rate list item
    tk::TextBox Text6{Toolbar1, "mode"};
    tk::ScrollBar VScroll4{Toolbar1, Qt::Vertical}; // capture mode
    tk::TextBox Text7{Toolbar1, "slop"};
    tk::ScrollBar VScroll6{Toolbar1, Qt::Vertical}; // trigger slope

    tk::StatusBar sbStatusBar{*this};

    tk::Timer Timer1; // hides the trigger-level marker

    // Closing the main window runs the shutdown of "E&xit"; it is never refused.
    void MDIForm_Unload(int& Cancel) override;

    // Opens or closes view `index` (also called by start-up and reset).
    void munTiming_Click(int index);
    // Keeps the stored open state of view `index` ("True"/"False", saved with the settings) in
    // step with its Timing menu item.
    void StoreTimingMenuState(int index);
    // Shows or hides the Parameters window by the two View-menu checks and places it.
    void Parameter_window1(int index);

    // The main window's own menu handlers.
    void viewcolorname_Click();
    void viewtoolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuGrid_Click();
    void displaytime_Click();
    void displaysample_Click();
    void displayFrequency_Click();
    void mnuInternal_Click(int index);
    void mnurising_Click(int index);
    void data2timing_Click();
    void data2timingbyauto_Click();
    void timingline_Click();
    void timingdot_Click();
    void timinglinedot_Click();
    void thickness_Click(int index);
    void interpolatefilter_Click();
    void timingpersistence_Click();
    void refreshscreen_Click();
    void Hardwaredebug_Click();
    void windowCascade_Click();
    void windowTileHorizontal_Click();
    void windowTileVertical_Click();
    void windowArrangeIcons_Click();
    void Help_Topics_Click();
    void About_dso_Click();
    void Quorinwebsite_Click();
    void Parameter_window_Click(int index);

    // The strip's handlers.
    void VScroll1_Change();
    void VScroll2_Change();
    void VScroll3_Change(int index);
    void VScroll4_Change();
    void VScroll5_Change();
    void VScroll6_Change();
    void VScroll7_Change();
    void VScroll8_Change();
    void StripBox_Click(); // Text1_Click .. Text7_Click, all alike

  private:
    void WireMenus();
    // The items and toolbar keys whose routines belong to other parts of the program; defined
    // with the start-up, which sees every part.
    void WireCommands();
    void BuildStrip();
    void SetDisplayUnits(int clicked);
    void SetLineStyle(int style);
    void RenameTimingItems(bool everyView);
};

// The main window, created on first use (app/mainwindow/windows.cpp).
DsoQ7& MainWindow();

} // namespace mainwindow
