// Detection of the older driver through its exports: without any device, and against the
// simulated older board.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "render/legacy/models.h"
#include "tests/legacy/legacy_fixture.h"

namespace {

using legacy_test::LegacyTest;
namespace state = outr5::legacy::state;
namespace shadow = outr5::legacy::shadow;

TEST(LegacyFindPort, NoParallelPortEverAnswers) {
    // These are the three customary parallel port bases of a PC, then zero and a negative number;
    // each must come back as 0.
    for (int32_t port : {0x3BC, 0x378, 0x278, 0, -1})
        EXPECT_EQ(outr5::FindPort(port), 0) << port;
}

TEST_F(LegacyTest, NoDeviceReportsNoneAndDerivesModel28) {
    // The fields start at 9, so the zeros expected below can only come from detection writing
    // them, not from the fixture's zeroed record.
    Sh()[shadow::kInterfaceCode] = 9;
    Sh()[shadow::kLinkCode] = 9;
    // One element of the sum range is marked with 77, because detection must leave it alone while
    // it presets its neighbours to 0xFB00.
    st_[state::kSumKeptAtDetection] = 77;
    EXPECT_EQ(Detect(), 0);
    // Every status read of the no-device pair returns 1: status bit 0, no pair answers.
    EXPECT_EQ(result_, 28);
    EXPECT_EQ(Sh()[shadow::kModelCode], 28);
    EXPECT_EQ(Sh()[shadow::kInterfaceCode], 0);
    EXPECT_EQ(Sh()[shadow::kLinkCode], 0);
    EXPECT_EQ(Sh()[shadow::kTransport], 0);
    EXPECT_EQ(Sh()[shadow::kPortKind], 0);
    EXPECT_EQ(Sh()[shadow::kStatusBit0], 1);
    EXPECT_EQ(Sh()[shadow::kDetected], 1);
    EXPECT_EQ(Sh()[shadow::kDetectMarker], 0xFF);
    EXPECT_EQ(st_[state::kDriverKind], 1);
    EXPECT_EQ(st_[state::kRawBase], 0);
    EXPECT_EQ(st_[state::kRecordBase], 0x80400);
    // With no device the register numbers still run upwards from 0x3BC, so n = 7 gives 0x3C3, and
    // both channel maps become the identity.
    for (std::size_t n = 0; n < 8; ++n) {
        EXPECT_EQ(st_[state::kRegisterNumbers + n], 0x3BC + static_cast<int32_t>(n));
        EXPECT_EQ(Sh()[shadow::kChannelMap + n], n);
        EXPECT_EQ(Sh()[shadow::kChannelMap2 + n], n);
    }
    for (std::size_t e = state::kSums; e < state::kSums + state::kSumCount; ++e)
        EXPECT_EQ(st_[e], e == state::kSumKeptAtDetection ? 77 : 0xFB00) << e;
    // The offset DAC codes of codes 0..3 are preset.
    for (std::size_t e : {113u, 117u, 114u, 118u})
        EXPECT_EQ(st_[e], 4000) << e;
}

struct ModelCase {
    uint8_t identity;
    int pairs;
    uint8_t model;
};

// A board of each model: its status bits and the channel pairs that answer the probe.
constexpr ModelCase kModelBoards[] = {
    {0x0, 1, 27}, {0x1, 1, 28}, {0x0, 2, 29}, {0x0, 3, 30}, {0x1, 4, 31}, {0x2, 1, 42},
    {0x2, 2, 43}, {0x6, 1, 38}, {0x6, 2, 39}, {0xE, 1, 34}, {0xE, 2, 35},
};

// Every model code the library's model table can give.
std::vector<uint8_t> TableModels() {
    namespace legacy = outr5::legacy;
    // The set drops models that several rows share. Each code must appear once, since it also
    // forms the test's name and gtest refuses duplicate names in a suite.
    std::set<uint8_t> codes{legacy::kDefaultModel, legacy::kStatusBitZeroModel};
    for (const legacy::ProbeRow& row : legacy::kProbeRows)
        codes.insert(row.model);
    // A row of this table can give either of two models, so both need a board.
    for (const legacy::BitOneRow& row : legacy::kBitOneRows)
        codes.insert({row.model, row.modelFourPairs});
    return {codes.begin(), codes.end()};
}

class DetectedModel : public LegacyTest {
  protected:
    // The board has to be attached before detection runs. The model is then checked in three
    // places that must agree: the reference argument, the return value and the shadow byte.
    // Without a device the first two differ, being 0 and 28.
    void ExpectModel(const ModelCase& c) {
        Attach({c.identity, c.pairs});
        EXPECT_EQ(Detect(), c.model);
        EXPECT_EQ(result_, c.model);
        EXPECT_EQ(Sh()[shadow::kModelCode], c.model);
        EXPECT_EQ(Sh()[shadow::kInterfaceCode], outr5::legacy::kInterfaceUsb);
        EXPECT_EQ(Sh()[shadow::kLinkCode], outr5::legacy::kLinkUsb20);
        EXPECT_EQ(Sh()[shadow::kTransport], outr5::legacy::kTransportUsb);
        EXPECT_EQ(board_->IndexedIndex(), 15);
        EXPECT_EQ(board_->IndexedValue(), 1);
        // The shadow keeps each bit at its own weight, not as 0 or 1. Identity 0xE therefore
        // expects 2, 2, 4 and 8 here, while 0x6 expects 2, 2, 4 and 0.
        EXPECT_EQ(Sh()[shadow::kStatusBit1], c.identity & 2);
        EXPECT_EQ(Sh()[shadow::kStatusBit1Copy], c.identity & 2);
        EXPECT_EQ(Sh()[shadow::kStatusBit2], c.identity & 4);
        EXPECT_EQ(Sh()[shadow::kStatusBit3], c.identity & 8);
    }
};

// Runs over the library's model table, so that a model added there without a board here fails.
class LegacyModel : public DetectedModel, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(LegacyModel, StatusBitsAndPairProbeGiveTheModel) {
    const uint8_t model = GetParam();
    const auto* board = std::find_if(std::begin(kModelBoards), std::end(kModelBoards),
                                     [&](const ModelCase& c) { return c.model == model; });
    // Stopping here keeps the end iterator from being dereferenced below.
    ASSERT_NE(board, std::end(kModelBoards)) << "no board for model " << int(model);
    ExpectModel(*board);
}

INSTANTIATE_TEST_SUITE_P(Table, LegacyModel, ::testing::ValuesIn(TableModels()),
                         [](const ::testing::TestParamInfo<uint8_t>& info) {
                             // The uint8_t parameter promotes to int, so model 28 is named
                             // "Model28" and not after a character.
                             return "Model" + std::to_string(info.param);
                         });

// Later rows of the model table override earlier ones; the rows with status bit 1 apply only
// when bit 1 was kept.
class LegacyModelOverride : public DetectedModel,
                            public ::testing::WithParamInterface<ModelCase> {};

TEST_P(LegacyModelOverride, LaterRowsWin) {
    ExpectModel(GetParam());
}

// Identity 0x3 has bits 0 and 1 set and expects 28 or 29, whereas bit 1 alone (0x2) gives 42 or 43
// with the same pairs. Identity 0xA has bit 3 without bit 2 and ends at 28 or 29 as well, unlike
// 0xE with 34 or 35.
INSTANTIATE_TEST_SUITE_P(Table, LegacyModelOverride,
                         ::testing::Values(ModelCase{0x3, 1, 28}, ModelCase{0x3, 2, 29},
                                           ModelCase{0xA, 1, 28}, ModelCase{0xA, 2, 29}));

TEST_F(LegacyTest, UsbOneLinkGivesLinkCode3) {
    // The third value keeps the handshake working and the fourth selects the slower link. The
    // model must still be 34, so only the link code depends on it.
    Attach({0xE, 1, true, true});
    EXPECT_EQ(Detect(), 34);
    EXPECT_EQ(Sh()[shadow::kLinkCode], outr5::legacy::kLinkUsb11);
}

TEST_F(LegacyTest, FailedHandshakeLeavesNoDevice) {
    // A board that fails the handshake must look the same as none at all: 0 reported, 28 returned,
    // and no write reaching the board.
    Attach({0xE, 1, false});
    EXPECT_EQ(Detect(), 0);
    EXPECT_EQ(result_, 28);
    EXPECT_EQ(Sh()[shadow::kInterfaceCode], 0);
    EXPECT_EQ(board_->Writes().size(), 0u);
}

TEST_F(LegacyTest, StatusThatNeverSettlesLeavesTheKeptBits) {
    Attach({0xE, 1});
    // Bits 0..2 alternate for every read of detection's settle loop: never six agreements.
    for (int read = 0; read < 201; ++read)
        bridge_->ScriptBytes(usbbridge::kReqStatus, {static_cast<uint8_t>((read & 1) ^ 0xC0)});
    // No single status bit masks to 7, as the possible values are 0, 1, 2, 4 and 8. A 7 that
    // survives detection thus proves the field was not written.
    for (std::size_t b : {shadow::kStatusBit1, shadow::kStatusBit1Copy, shadow::kStatusBit2,
                          shadow::kStatusBit0, shadow::kStatusBit3})
        Sh()[b] = 7;
    Detect();
    for (std::size_t b : {shadow::kStatusBit1, shadow::kStatusBit1Copy, shadow::kStatusBit2,
                          shadow::kStatusBit0, shadow::kStatusBit3})
        EXPECT_EQ(Sh()[b], 7) << b;
}

TEST_F(LegacyTest, PowerOnQueuesOneControlWriteUntilTheNextFlush) {
    Attach({0xE, 1});
    Detect();
    // Detection's own writes are dropped, so that front() below is the first write made after
    // power-on.
    board_->ClearWrites();
    const std::size_t packets = bridge_->Packets().size();
    Sh()[shadow::kPowerControl] = 0x01;
    outr5::PowerOn(st_, Sh());
    // Power-on adds bit 2 and keeps bit 0, turning 0x01 into 0x05. The unchanged packet count
    // shows that the write is only queued so far.
    EXPECT_EQ(Sh()[shadow::kPowerControl], 0x05);
    EXPECT_EQ(bridge_->Packets().size(), packets);
    // A poll past the completion tick sends what was queued before its own writes.
    st_[state::kCompletionTick] = static_cast<int32_t>(clock_.Now());
    uint8_t rows[6][16] = {};
    uint8_t codes[40] = {}, slopes[40] = {}, couplings[8] = {}, probes[8] = {};
    int32_t voff[8] = {}, adjust[40] = {};
    outr5::GetTrigStat(rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], 1024, 6, 34, st_, Sh(),
                       codes, 12, 0, slopes, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, couplings, probes,
                       0, voff, 0, 0, adjust, 16);
    ASSERT_FALSE(board_->Writes().empty());
    // The queued control write has to come out ahead of the poll's own writes, still carrying the
    // 0x05 set by power-on.
    EXPECT_EQ(board_->Writes().front(), (sim::LegacyBoard::Write{0xFF, 0x05}));

    // Power-off clears bit 2 again and leaves bit 0 as it was before power-on.
    outr5::PowerOff(st_, Sh());
    EXPECT_EQ(Sh()[shadow::kPowerControl], 0x01);
}

} // namespace
