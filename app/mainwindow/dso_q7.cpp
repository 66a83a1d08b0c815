#include "app/mainwindow/dso_q7.h"

#include <array>
#include <string>

namespace mainwindow {

namespace {

constexpr std::array<const char*, 16> kLoadDataItems{
    "Load Data(A&1)",      "Load Data(A&2)",     "Load Data(D&0-D7)", "Load Data(A&3)",
    "Load Data(A&4)",      "Load Data(D&8-D15)", "Load Data(A&5)",    "Load Data(A&6)",
    "Load Data(D&16-D23)", "Load Data(A&7)",     "Load Data(A&8)",    "Load Data(D&24-D31)",
    "Load Data(M&1)",      "Load Data(M&2)",     "Load Data(M&3)",    "Load Data(M&4)"};
constexpr std::array<const char*, 8> kTextExportItems{
    "A&1", "A&2", "A&3", "A&4", "Logic D0-7", "Logic D8-15", "Logic D16-23", "Logic D24-31"};
constexpr std::array<const char*, 2> kParameterItems{"&Tall Parameters window",
                                                     "&Wide Parameters window"};
constexpr std::array<const char*, 4> kCounterItems{"A1", "A2", "A3", "A4"};
constexpr std::array<const char*, 4> kJitterItems{
    "M1<--A1  Period Jitter , M2<--A1  Cycle to Cycle  Jitter",
    "M1<--A2  Period Jitter , M2<--A2  Cycle to Cycle  Jitter",
    "M3<--A1  Time Interval Period Jitter ", "M3<--A2  Time Interval Period Jitter "};
constexpr std::array<const char*, kTimingItems> kTimingCaptions{
    "Timing&1", "Timing&2", "Timing&3", "Timing&4", "Timing&5",
    "Timing&6", "Timing&7", "Timing&8", "Timing&9", "Timing1&0"};
constexpr int kTimer1Interval = 3000;

template <std::size_t N>
void LoadItems(tk::ControlArray<tk::MenuItem>& items, tk::MenuItem& parent,
               const std::array<const char*, N>& captions, int first = 0) {
    for (std::size_t i = 0; i < N; ++i) {
        items.Load(first + static_cast<int>(i), parent, captions[i]);
    }
}

} // namespace

DsoQ7::DsoQ7()
    : menufile(*this, "&File"), mnuLoaddataoption(menufile, "Load data &option"),
      mnuSaveTxt(menufile, "Save Data(text format)"),
      runprogram(menufile, "R&un another VOZ-U7vur program"), menuview(*this, "&View"),
      mnuSearch(menuview, "Search D15-D0 data"), mnuFreq(menuview, "Electronic  Counter"),
      mnuFreqRes(mnuFreq, "Counter resolution"), mnujitter(menuview, "Clock  Jitter"),
      munsTATEview(menuview, "State of logic analyzer"), menutiming(*this, "&Timing"),
      pod(*this, "&Pod"), menuwindow(*this, "&Window"), mnuXYplot(menuwindow, "&XY Plot ..."),
      VScroll1(*this, Qt::Vertical), VScroll2(*this, Qt::Vertical), VScroll5(*this, Qt::Vertical),
      VScroll7(*this, Qt::Vertical), VScroll8(*this, Qt::Vertical) {
    LoadItems(mnuLoaddata, mnuLoaddataoption, kLoadDataItems);
    LoadItems(mnuSaveTxtCh, mnuSaveTxt, kTextExportItems);
    LoadItems(Parameter_window, menuview, kParameterItems);
    LoadItems(mnuCount, mnuFreq, kCounterItems);
    mnuCountRes.Load(1, mnuFreqRes, "&6 Digital resolution (256k)");
    mnuCountRes.Load(2, mnuFreqRes, "&7 Digital resolution (256k)");
    LoadItems(mnuPjitter, mnujitter, kJitterItems);
    LoadItems(munTiming, menutiming, kTimingCaptions);
    mnuLoaddata.ForEach([](int, tk::MenuItem& item) { item.SetChecked(true); });
    munTiming[0].SetChecked(true);
    runprogram.SetEnabled(false);
    for (int i = 0; i < 2; ++i) {
        VScroll3.Load(i, *this, Qt::Vertical);
    }
    Timer1.SetInterval(kTimer1Interval);
    Timer1.SetEnabled(false);
}

} // namespace mainwindow
