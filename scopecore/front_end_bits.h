// The front-end word of one channel pair: a relay byte (coupling, range and ground relays of both
// members) and a gain byte (gain select of both members and the interleave mode), shifted into
// the pair's front end as relay byte << 8 | gain byte.
#pragma once

#include <cstdint>

namespace scopecore {

inline constexpr uint8_t kGainNormal = 0x08;     // gain byte preset in normal mode
inline constexpr uint8_t kGainOneChannel = 0x80; // gain byte preset in one-channel mode
inline constexpr uint8_t kCouplingAc = 0;
inline constexpr uint8_t kCouplingDc = 1;
inline constexpr uint8_t kCouplingGnd = 2;

// A member's range: its gain select (three bits) and whether the attenuator is in.
struct MemberRange {
    uint8_t gainSelect;
    bool attenuated;
};

// Sets member 0 or 1 of a pair to `range` (nullptr: the probe and code have no range step, the
// bits stay as they are), then applies its coupling: ground clears both range relays and grounds
// the input, DC sets the DC relay, AC changes nothing.
void ComposeMember(uint8_t& relay, uint8_t& gain, int member, const MemberRange* range,
                   uint8_t coupling);

} // namespace scopecore
