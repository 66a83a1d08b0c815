/*
 * Creates the math window's source lists, two for two-channel models and two for the others, and
 * fills them with "None" and the channel names.
 */
#include "app/tools/frm_function.h"

#include <array>

namespace tools {

namespace {

constexpr std::array<int, 4> kSourceLists{1, 2, 4, 5};
constexpr int kFirstFourChannelList = 4;
constexpr std::array<const char*, 3> kTwoChannelSources{"None", "A1", "A2"};
constexpr std::array<const char*, 5> kFourChannelSources{"None", "A1", "A2", "A3", "A4"};

} // namespace

frmFunction::frmFunction() : tk::Form(tk::FormKind::Tool) {
    for (int i : kSourceLists) {
        tk::ComboBox& list = cmbSource.Load(i, *this);
        // "None" comes first, so a list index equals the channel number: 2 is A2 in either kind.
        if (i < kFirstFourChannelList) {
            for (const char* item : kTwoChannelSources) {
                list.AddItem(item);
            }
        } else {
            for (const char* item : kFourChannelSources) {
                list.AddItem(item);
            }
        }
    }
}

} // namespace tools
