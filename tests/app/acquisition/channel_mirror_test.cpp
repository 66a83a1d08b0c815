// The channel-settings mirror: the fields' text form, the bytes a publish writes, and what a
// second copy adopts.
#include <gtest/gtest.h>

#include "app/acquisition/channel_mirror.h"
#include "tests/app/acquisition/block_fixture.h"

namespace acquisition_test {
namespace {

using namespace acquisition::block;

// Channel settings travel between running copies as two-character decimal fields in a shared
// block. One copy publishes its settings at fixed offsets; another reads the fields, takes over
// what differs from its own values, and returns 1 if it adopted something or 0 if not. The tests
// go from the text form of a single field, through the offsets, to a full exchange between two
// copies, and end with values outside their ranges, which the receiver must leave alone.
TEST(MirrorField, WritesDigitsLeftAlignedAndReadsLeadingDigits) {
    struct Case {
        int value;
        const char* field;
    };
    for (const Case c : {Case{0, "0 "}, Case{3, "3 "}, Case{15, "15"}, Case{21, "21"}}) {
        EXPECT_EQ(acquisition::MirrorField(c.value), c.field);
        EXPECT_EQ(acquisition::ReadMirrorField(c.field), c.value);
    }
    struct Read {
        const char* field;
        int value;
    };
    // Reading skips a leading blank and stops at the first character that is no digit, so "4x"
    // gives 4 and "x1" gives 0. The last row is a field of two NUL bytes, which also reads as 0;
    // the length 2 is passed explicitly because a plain C string would end at the first NUL.
    for (const Read r : {Read{"  ", 0}, Read{" 7", 7}, Read{"x1", 0}, Read{"4x", 4},
                         Read{std::string_view("\0\0", 2).data(), 0}})
        EXPECT_EQ(acquisition::ReadMirrorField(std::string_view(r.field, 2)), r.value) << r.field;
}

// The two parts of the program state that publishing and receiving take together.
struct Settings {
    state::ChannelSettings channels;
    state::AcquisitionSettings acquisition;
};

// Builds settings that differ between channels and seeds yet stay inside the ranges the receiver
// accepts: the moduli 4, 9, 22 and 3 are one more than the highest valid probe, volts/div, scale
// and coupling values. For seed 5, channel 5 gets probe 10 % 4 = 2, volts/div 15 % 9 = 6, scale 20
// % 22 = 20 and coupling 10 % 3 = 1.
Settings MakeSettings(int seed, int oneChannel) {
    Settings s;
    for (int c = 0; c < kMirrorChannels; ++c) {
        s.channels.P_attn[c] = static_cast<std::uint8_t>((c + seed) % 4);
        s.channels.Div[c] = static_cast<std::uint8_t>((2 * c + seed) % 9);
        s.channels.S_val[c] = static_cast<std::uint8_t>((3 * c + seed) % 22);
        s.channels.Cp_val[c] = static_cast<std::uint8_t>((c + seed) % 3);
    }
    s.acquisition.onechannel = oneChannel;
    return s;
}

class MirrorTest : public BlockTest {};

TEST_F(MirrorTest, PublishWritesEveryFieldWhereTheLayoutPutsIt) {
    acquisition::SharedInstanceBlock& block = Copy();
    const Settings s = MakeSettings(5, 1);
    acquisition::PublishChannelSettings(block, s.channels, s.acquisition);
    for (int c = 0; c < kMirrorChannels; ++c) {
        // The offsets are written out as numbers so that a moved field fails here, even if
        // publisher and receiver moved together and still understood each other.
        EXPECT_EQ(block.Read(1030 + 2 * c, 2), acquisition::MirrorField(s.channels.P_attn[c]));
        EXPECT_EQ(block.Read(1050 + 2 * c, 2), acquisition::MirrorField(s.channels.Div[c]));
        EXPECT_EQ(block.Read(1070 + 2 * c, 2), acquisition::MirrorField(s.channels.S_val[c]));
        EXPECT_EQ(block.Read(1090 + 2 * c, 2), acquisition::MirrorField(s.channels.Cp_val[c]));
    }
    // The one-channel flag has a field of its own after the last coupling field.
    EXPECT_EQ(block.Read(1106, 2), "1 ");
    // Read again after the flag, at 1090 + 2 * 5, to show that channel 5's coupling and the flag
    // at 1106 do not share a place.
    EXPECT_EQ(block.Read(1100, 2), acquisition::MirrorField(s.channels.Cp_val[5]));
}

TEST_F(MirrorTest, SecondCopyAdoptsTheSettingsOnce) {
    acquisition::SharedInstanceBlock& publisher = Copy();
    acquisition::SharedInstanceBlock& receiver = Copy();
    for (const auto& [seed, oneChannel] : {std::pair{0, 0}, {1, 1}, {7, 0}, {11, 1}}) {
        const Settings published = MakeSettings(seed, oneChannel);
        acquisition::PublishChannelSettings(publisher, published.channels, published.acquisition);
        // A seed shifted by 2 changes each channel's four values, since 2 is no multiple of 4, 9,
        // 22 or 3, and the flag is inverted. No field can match by chance before the receive.
        Settings own = MakeSettings(seed + 2, 1 - oneChannel);
        EXPECT_EQ(acquisition::ReceiveChannelSettings(receiver, own.channels, own.acquisition), 1);
        EXPECT_EQ(own.channels.P_attn, published.channels.P_attn);
        EXPECT_EQ(own.channels.Div, published.channels.Div);
        EXPECT_EQ(own.channels.S_val, published.channels.S_val);
        EXPECT_EQ(own.channels.Cp_val, published.channels.Cp_val);
        EXPECT_EQ(own.acquisition.onechannel, oneChannel);
        // The receiver now holds what the block holds, so a second receive finds no difference and
        // returns 0 though the fields are still there.
        EXPECT_EQ(acquisition::ReceiveChannelSettings(receiver, own.channels, own.acquisition), 0);
        EXPECT_EQ(own.acquisition.SettingsReceived, 0);
    }
}

TEST_F(MirrorTest, OneChangedCouplingIsAdopted) {
    acquisition::SharedInstanceBlock& publisher = Copy();
    acquisition::SharedInstanceBlock& receiver = Copy();
    Settings s = MakeSettings(3, 0);
    Settings other = s;
    acquisition::PublishChannelSettings(publisher, s.channels, s.acquisition);
    s.channels.Cp_val[5] = 2;
    // The two sets were copied from one another, so coupling 5 is their one difference, 2
    // published against 1 held. The result 1 must come from that field.
    other.channels.Cp_val[5] = 1;
    acquisition::PublishChannelSettings(publisher, s.channels, s.acquisition);
    EXPECT_EQ(acquisition::ReceiveChannelSettings(receiver, other.channels, other.acquisition), 1);
    EXPECT_EQ(other.channels.Cp_val[5], 2);
    EXPECT_EQ(other.acquisition.onechannel, 0);
}

// A field holding a value its setting cannot take is not adopted: the values become list
// indexes and ladder positions.
TEST_F(MirrorTest, ValuesOutsideTheirRangeAreNotAdopted) {
    acquisition::SharedInstanceBlock& block = Copy();
    Settings own = MakeSettings(0, 0);
    acquisition::PublishChannelSettings(block, own.channels, own.acquisition);
    // The fields chosen below hold 1, 4, 9 and 1 at seed 0, so a receiver that replaced a bad
    // value by 0 would show up as well as one that adopted it.
    const Settings before = own;
    // Each bad value lies one past its upper limit and in a different channel. The other fields
    // still equal the receiver's own, so the result 0 means that none of the five was taken.
    block.Write(1030 + 2 * 1, "4 "); // probe 0..3
    block.Write(1050 + 2 * 2, "9 "); // volts/div 0..8
    block.Write(1070 + 2 * 3, "22"); // scale 0..21
    block.Write(1090 + 2 * 4, "3 "); // coupling 0..2
    block.Write(1106, "2 ");         // one-channel 0..1
    EXPECT_EQ(acquisition::ReceiveChannelSettings(block, own.channels, own.acquisition), 0);
    EXPECT_EQ(own.channels.P_attn, before.channels.P_attn);
    EXPECT_EQ(own.channels.Div, before.channels.Div);
    EXPECT_EQ(own.channels.S_val, before.channels.S_val);
    EXPECT_EQ(own.channels.Cp_val, before.channels.Cp_val);
    EXPECT_EQ(own.acquisition.onechannel, 0);
}

} // namespace
} // namespace acquisition_test
