/*
 * Merges one member's range and coupling into the pair's two bytes through a table of per-member
 * masks. The range goes first, because ground coupling then clears whichever range relay it set.
 */
#include "scopecore/front_end_bits.h"

#include <array>

namespace scopecore {

namespace {

// Relay bits of each member: DC coupling, direct and attenuated range, ground.
struct MemberRelayBits {
    uint8_t dc, direct, attenuated, ground;
    uint8_t gainShift;
};
inline constexpr std::array<MemberRelayBits, 2> kMemberBits{{
    {0x80, 0x40, 0x20, 0x10, 0},
    {0x02, 0x01, 0x04, 0x08, 4},
}};

} // namespace

void ComposeMember(uint8_t& relay, uint8_t& gain, int member, const MemberRange* range,
                   uint8_t coupling) {
    const MemberRelayBits& bits = kMemberBits[static_cast<std::size_t>(member & 1)];
    if (range != nullptr) {
        // The select is only ORed in, so the member's gain field must be clear on entry; select 5
        // for member 1 adds 0x50.
        gain |= static_cast<uint8_t>(range->gainSelect << bits.gainShift);
        relay |= range->attenuated ? bits.attenuated : bits.direct;
        relay &= static_cast<uint8_t>(~(range->attenuated ? bits.direct : bits.attenuated));
    }
    if (coupling == kCouplingGnd) {
        relay &= static_cast<uint8_t>(~(bits.direct | bits.attenuated));
        relay |= bits.ground;
    } else if (coupling == kCouplingDc) {
        relay |= bits.dc;
    }
}

} // namespace scopecore
