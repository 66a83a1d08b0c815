// Board detection against the simulated board set: slot fillings and kinds, the expansion board,
// the link speed, and the records when nothing or only the expansion board answers.
#include <vector>

#include "tests/ladriver/la_fixture.h"

namespace la_test {
namespace {

using laj818::ExpansionMarker;

// Fields before present describe the simulated hardware and the mode asked for; present and those
// after it are what one detection must leave behind.
struct DetectionCase {
    const char* name;
    std::vector<std::pair<int, uint8_t>> boards; // slot, kind
    // Puts ExpansionMarker into the settings before the detection, which then reports the
    // expansion board in place of the slots.
    bool expansionMode;
    // Empty means that no expansion board is plugged in, which is a different case from the mode
    // being off.
    std::optional<uint8_t> expansionKind;
    // In expansion mode entry 0 stands for the expansion board, and a slot board leaves its own
    // entry 0: with a board in slot 2 and an expansion board the row is 1, 0, 0 and so on.
    std::array<uint8_t, 8> present;
    uint8_t memoryCode; // LaStatus 20
    uint8_t result;
    uint8_t expansionStatus; // LaStatus 22
    // Not the same as a board being present: a slot board found in expansion mode without an
    // expansion board leaves present all 0, yet the device stays open.
    bool deviceKept;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of DetectionCase; without it a failing case would be printed as raw bytes.
void PrintTo(const DetectionCase& c, std::ostream* os) {
    *os << c.name;
}

// Without expansion mode the result is the kind in slot 7, or 0 when that slot is empty, so a 0
// does not mean that nothing was found. The memory code is worked out apart from it: kind 4 in
// slot 0 and kind 2 in slot 7 give code 4 and result 2, and kinds 2 and 4 in the other order give
// code 4 as well. With no board at all the code is 3. In expansion mode both values follow the
// expansion board's kind, or are 0 without one.
const std::vector<DetectionCase> kCases{
    {"KindsTwoAndFourGiveCode4",
     {{1, 2}, {5, 4}},
     false,
     {},
     {0, 1, 0, 0, 0, 1, 0, 0},
     4,
     0,
     0,
     true},
    {"KindTwoAloneGivesCode2", {{0, 2}}, false, {}, {1, 0, 0, 0, 0, 0, 0, 0}, 2, 0, 0, true},
    {"KindFiveAloneKeepsCode3", {{0, 5}}, false, {}, {1, 0, 0, 0, 0, 0, 0, 0}, 3, 0, 0, true},
    {"OnlySlot3ReportsSlot7Probe", {{3, 3}}, false, {}, {0, 0, 0, 1, 0, 0, 0, 0}, 3, 0, 0, true},
    {"LastSlotResult", {{0, 4}, {7, 2}}, false, {}, {1, 0, 0, 0, 0, 0, 0, 1}, 4, 2, 0, true},
    {"AllSlots",
     {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}},
     false,
     {},
     {1, 1, 1, 1, 1, 1, 1, 1},
     3,
     3,
     0,
     true},
    {"NoBoardClosesDevice", {}, false, {}, {0, 0, 0, 0, 0, 0, 0, 0}, 3, 0, 0, false},
    {"ExpansionWithSlotBoard", {{2, 4}}, true, 2, {1, 0, 0, 0, 0, 0, 0, 0}, 2, 2, 2, true},
    {"ExpansionAloneKeepsDevice", {}, true, 4, {1, 0, 0, 0, 0, 0, 0, 0}, 4, 4, 4, true},
    {"ExpansionModeNothingAnswers",
     {},
     true,
     std::nullopt,
     {0, 0, 0, 0, 0, 0, 0, 0},
     0,
     0,
     0,
     false},
    {"ExpansionModeOnlySlotBoard",
     {{1, 2}},
     true,
     std::nullopt,
     {0, 0, 0, 0, 0, 0, 0, 0},
     0,
     0,
     0,
     true},
};

// Takes WithParamInterface and not TestWithParam, because LaTest already derives from
// ::testing::Test and a second Test base would make the fixture ambiguous.
class DetectionTable : public LaTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(DetectionTable, FillsRecordsAndKeepsDeviceOnlyWhenUsed) {
    const DetectionCase& c = GetParam();
    // The third slot value, the probe bit, stays false here;
    // DetectionReportsSubInformationAndProbeBit covers it.
    for (auto [slot, kind] : c.boards)
        board_->SetSlot(slot, {kind, static_cast<uint8_t>(slot % 4), false});
    if (c.expansionKind)
        board_->SetExpansion(sim::LaSlotBoard{*c.expansionKind, 1, false});
    if (c.expansionMode)
        settings_[laj818::kSetExpansionMode] = ExpansionMarker;
    Attach();

    EXPECT_EQ(FindBoard(), c.result);
    EXPECT_EQ((std::array<uint8_t, 8>{present_[0], present_[1], present_[2], present_[3],
                                      present_[4], present_[5], present_[6], present_[7]}),
              c.present);
    // SetUp fills kinds_ with 0xEE, so a 0 for an empty slot proves that detection wrote it. Slot
    // kinds are recorded in expansion mode too, even where present stays 0.
    for (int slot = 0; slot < 8; ++slot) {
        uint8_t kind = 0;
        for (auto [s, k] : c.boards)
            if (s == slot)
                kind = k;
        EXPECT_EQ(kinds_[slot], kind) << "slot " << slot;
    }
    EXPECT_EQ(status_[laj818::kStaMemoryCode], c.memoryCode);
    EXPECT_EQ(status_[laj818::kStaExpansionKind], c.expansionStatus);
    EXPECT_EQ(status_[laj818::kStaPortCode], c.deviceKept ? laj818::kPortUsb : 0);
    // Matches the last argument FindBoard passes, 2, and holds for the cases that close the device
    // as well.
    EXPECT_EQ(settings_[laj818::kSetDriverKind], 2);

    // A closed device hears nothing more; a kept one takes the next call.
    bridge_->ClearLog();
    laj818::ForceTrigger1(0, settings_.data(), status_.data());
    Poll();
    EXPECT_EQ(!bridge_->Log().empty(), c.deviceKept);
}

// The name function must give unique names made of letters and digits, or GoogleTest rejects the
// suite, so new rows need such a name.
INSTANTIATE_TEST_SUITE_P(Fillings, DetectionTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two boards carry different sub-information, 3 and 1, and only slot 4 has the probe bit, so
// each expected value shows which board it came from.
TEST_F(LaTest, DetectionReportsSubInformationAndProbeBit) {
    board_->SetSlot(0, {2, 3, false});
    board_->SetSlot(4, {4, 1, true});
    Attach();
    FindBoard();
    EXPECT_EQ(infos_[0], 3);
    EXPECT_EQ(infos_[4], 1);
    // An empty slot reports the sub-information of the last board that answered.
    EXPECT_EQ(infos_[5], 1);
    // Slot 0's value, although slot 4 answered later with 1.
    EXPECT_EQ(status_[laj818::kStaSlotInfo], 3);
    // Slot 7 has no board: its probe ends before the second status, so the byte is slot 4's.
    EXPECT_EQ(probe_, 0x80);
}

TEST_F(LaTest, DetectionEndsWithAnnounceLinkAndPodReset) {
    board_->SetSlot(0, {3, 0, false});
    Attach();
    FindBoard();
    const auto& log = bridge_->Log();
    // Has to be an ASSERT: with fewer than three requests the unsigned size() - 3 below would wrap
    // and index far outside the log.
    ASSERT_GE(log.size(), 3u);
    const sim::Request& indexed = log[log.size() - 3];
    EXPECT_EQ(indexed.request, usbbridge::kReqIndexedWrite);
    EXPECT_EQ(indexed.index, 16);
    EXPECT_EQ(indexed.data, (sim::Bytes{8}));
    EXPECT_EQ(log[log.size() - 2].request, usbbridge::kReqLinkKind);
    const sim::Request& last = log.back();
    EXPECT_EQ(last.request, usbbridge::kReqCommand);
    EXPECT_EQ(last.data, (sim::Bytes{0x09, 0x00, 0x09, 0xFF, 0x08, 0x00, 0x09, 0x00}));
}

TEST_F(LaTest, LinkByteSelectsLinkCode) {
    // The last value has every bit set except 0x08, so together the three show that this one bit
    // decides: set gives code 3, clear gives code 4 whatever the others hold.
    for (auto [linkByte, code] : {std::pair<uint8_t, uint8_t>{0x08, 3}, {0x00, 4}, {0xF7, 4}}) {
        board_->SetSlot(0, {3, 0, false});
        board_->SetLinkByte(linkByte);
        Attach();
        FindBoard();
        EXPECT_EQ(status_[laj818::kStaLink], code);
        EXPECT_EQ(status_[laj818::kStaLinkCode], code);
        // Frees path index 0 for the bridge that the next turn attaches.
        platform::usb::DetachSimulatedDevices();
    }
}

// Starts from leftovers of an earlier successful detection and attaches nothing, so each 0 below
// must have been written by this call.
TEST_F(LaTest, NoDeviceClearsWhatTheProgramDecidesOn) {
    present_.fill(1);
    status_[laj818::kStaExpansionKind] = 3;
    status_[laj818::kStaPortCode] = 4;
    status_[laj818::kStaLink] = 4;
    settings_[laj818::kSetExpansionMode] = ExpansionMarker;
    EXPECT_EQ(FindBoard(), 0);
    EXPECT_EQ(present_[0], 0);
    EXPECT_EQ(present_[7], 0);
    EXPECT_EQ(status_[laj818::kStaExpansionKind], 0);
    EXPECT_EQ(status_[laj818::kStaPortCode], 0);
    EXPECT_EQ(status_[laj818::kStaLink], 0);
    EXPECT_EQ(kinds_[0], 0xEE); // nothing probed, nothing written
}

// A board sits in slot 0 and would be found if the device were opened. The result would be 0 even
// then, since slot 7 is empty, so the port code is the check that decides.
TEST_F(LaTest, ForeignIdentifiersAreNotOpened) {
    board_->SetSlot(0, {3, 0, false});
    Attach(platform::usb::kBridgeVendorId, 0x0001);
    EXPECT_EQ(FindBoard(), 0);
    EXPECT_EQ(status_[laj818::kStaPortCode], 0);
}

// Detect has already run one detection, so the second one meets a device the library still holds
// open.
TEST_F(LaTest, RedetectionReopensTheDevice) {
    Detect({{0, 3}});
    EXPECT_EQ(present_[0], 1);
    EXPECT_EQ(FindBoard(), 0);
    EXPECT_EQ(present_[0], 1);
    EXPECT_EQ(status_[laj818::kStaPortCode], laj818::kPortUsb);
}

TEST_F(LaTest, DeviceVanishingDuringDetectionFindsNothing) {
    board_->SetSlot(0, {3, 0, false});
    Attach();
    // Must come after Attach, which creates bridge_.
    bridge_->VanishAt(0);
    EXPECT_EQ(FindBoard(), 0);
    EXPECT_EQ(present_[0], 0);
}

// The settings lack ExpansionMarker, so FindBoard reports slot 0 and the expansion board is
// reached by the single probe that follows.
TEST_F(LaTest, ProbeSelectedBoardPutsProbeBitInSettings) {
    board_->SetSlot(0, {3, 0, false});
    board_->SetExpansion(sim::LaSlotBoard{4, 2, true});
    Attach();
    FindBoard(); // ends with no slot selected: the next probe reaches the expansion board
    // A non-zero high byte shows that the probe bit is merged in: 0x1200 becomes 0x1280 and the
    // upper half is kept.
    settings_[laj818::kSetProbeResult] = 0x1200;
    EXPECT_EQ(laj818::DSOJ313FINDING(0, settings_.data(), status_.data(), 1), 4);
    EXPECT_EQ(settings_[laj818::kSetDriverKind], 1);
    // FindBoard had filled the port and link codes for the slot board; the probe sets both back to
    // 0.
    EXPECT_EQ(status_[laj818::kStaPortCode], 0);
    EXPECT_EQ(status_[laj818::kStaLink], 0);
    EXPECT_EQ(static_cast<uint16_t>(settings_[laj818::kSetProbeResult]), 0x1280);
}

// Without a device the probe answers the status of the last probe that reached a board.
TEST_F(LaTest, ProbeSelectedBoardWithoutDeviceKeepsLastStatus) {
    board_->SetSlot(0, {3, 0, false});
    board_->SetExpansion(sim::LaSlotBoard{4, 2, true});
    Attach();
    FindBoard();
    // The probe that leaves the remembered status; without its 4 the second answer would prove
    // nothing.
    ASSERT_EQ(laj818::DSOJ313FINDING(0, settings_.data(), status_.data(), 1), 4);
    platform::usb::DetachSimulatedDevices();
    // The first probe has set bit 0x80, so the word is put back to show that a probe without a
    // device leaves it alone.
    settings_[laj818::kSetProbeResult] = 0x1200;
    // Passes 2 where the first probe passed 1, so the driver kind below shows that this call still
    // wrote its record.
    EXPECT_EQ(laj818::DSOJ313FINDING(0, settings_.data(), status_.data(), 2), 4);
    EXPECT_EQ(settings_[laj818::kSetDriverKind], 2);
    EXPECT_EQ(static_cast<uint16_t>(settings_[laj818::kSetProbeResult]), 0x1200);
}

} // namespace
} // namespace la_test
