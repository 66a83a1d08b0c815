#pragma once
// What each of the three arrangements of the model table sets on the windows.

#include "app/model/model_table.h"

namespace model {

struct ArrangementRow {
    int sourceScrollMax;      // main window VScroll7.Max
    bool pairPageShown;       // Form2.HScroll1
    int pairPageMax;          // its Max when shown
    int combo7Sel;            // trigger-source combo in use
    bool hideTriggerWord2;    // Form2.Text2 (D15-D8)
    bool hideThreshold2;      // Form2.Label1(1)
    bool twoChannelMath;      // frmFunction.cmbSource(1,2) shown, (4,5) hidden; else the reverse
    int firstHiddenAnalogBox; // view 0: Text17(i), Check1(i) hidden from i on (8: none)
    int firstHiddenMathBox;   // view 0: Text18(i), Check2(i) hidden from i on (8: none)
    int firstHiddenLoadItem;  // main window mnuLoaddata(i) hidden from i on, to 11
};

inline constexpr int kNoneHidden = 8;

// Indexed by Arrangement: two-, four- and eight-channel.
inline constexpr ArrangementRow kArrangements[] = {
    {2, false, 0, 0, true, true, true, 2, 4, 3},
    {4, true, 1, 1, false, false, false, 4, 4, 5},
    {3, true, 3, 1, false, false, false, kNoneHidden, kNoneHidden, 5},
};

constexpr const ArrangementRow& ArrangementOf(Arrangement a) {
    return kArrangements[static_cast<int>(a)];
}

} // namespace model
