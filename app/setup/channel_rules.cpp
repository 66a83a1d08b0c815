#include "app/setup/channel_rules.h"

#include <string>

#include "app/model/vdiv_ladder.h"

namespace setup {

std::optional<int> PairChannel(int chPair, int side) {
    if (chPair < 0 || chPair > kLastPair || side < 0 || side > 1) {
        return std::nullopt;
    }
    return 2 * chPair + side;
}

// Each channel is looked up on its own: a pair routine that keeps "the code as it was" for a bad
// index would hand one channel the code of the channel looked up before it.
void RefreshScaleCodes(state::ChannelSettings& ch) {
    for (std::size_t k = 0; k < state::kAnalogChannels; ++k) {
        if (const auto choice = model::VdivChoiceOf(ch.P_attn[k], ch.Div[k])) {
            ch.S_val[k] = static_cast<std::uint8_t>(choice->code);
            ch.VdivText[k] = std::string(choice->caption);
        }
    }
}

} // namespace setup
