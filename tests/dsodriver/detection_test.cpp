// Detection through FindHardware1 against the simulated board, and without any device.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "dsodriver/models.h"
#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::DsoTest;

TEST_F(DsoTest, NoDeviceLeavesTheNoInstrumentDefaults) {
    sh_[shadow::kInterfaceCode] = 9;
    st_[state::kLevelSumKeptAtDetection] = 77;
    EXPECT_EQ(Detect(), 0);
    EXPECT_EQ(st_[state::kDriverKind], usbbridge::kDriverStillImage);
    EXPECT_EQ(sh_[shadow::kInterfaceCode], 0);
    EXPECT_EQ(sh_[shadow::kLinkCode], 0);
    EXPECT_EQ(sh_[shadow::kChannelCount], 2);
    EXPECT_EQ(sh_[shadow::kGroupWidth], 8);
    // Seven reads of status 1 settle the run: family clear, memory clear, four-channel set.
    EXPECT_EQ(sh_[shadow::kModelCode], 46);
    EXPECT_EQ(st_[state::kTriggerLevelCount], 2);
    EXPECT_EQ(sh_[shadow::kFourChannel], 1);
    EXPECT_EQ(sh_[shadow::kLastStatus], 1);
    EXPECT_EQ(st_[state::kMergedOffset], 0x40800);
    EXPECT_EQ(st_[state::kRawPassOffset], 0);
    EXPECT_EQ(sh_[shadow::kDetected], 1);
    EXPECT_EQ(sh_[shadow::kDetectMarker], 255);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(sh_[shadow::kChannelMap + k], k);
        EXPECT_EQ(sh_[shadow::kChannelMap2 + k], k);
    }
    for (std::size_t e = state::kLevelSums; e <= state::kLevelSumsLast; ++e)
        EXPECT_EQ(st_[e], e == state::kLevelSumKeptAtDetection ? 77 : 0xD800) << e;
    EXPECT_EQ(st_[state::kStatusRegisters], 0); // no device answered: not set
    for (std::size_t e : {112u, 116u, 113u, 117u, 132u, 140u, 133u, 141u})
        EXPECT_EQ(st_[e], 0xFFFF) << e;
}

TEST_F(DsoTest, PlatformCodeSelectsDriverKindAndMarksOtherPlatforms) {
    struct Case {
        int32_t platform;
        int32_t kind;
        uint8_t other;
    };
    for (const Case& c : {Case{1, 1, 0}, Case{2, 2, 0}, Case{0, 1, 1}, Case{7, 1, 1}}) {
        Detect(c.platform);
        EXPECT_EQ(st_[state::kDriverKind], c.kind) << c.platform;
        EXPECT_EQ(sh_[shadow::kOtherPlatform], c.other) << c.platform;
    }
}

// What detection records for a board of each model.
struct ModelCase {
    uint8_t model;
    uint8_t channels, width;
    int32_t levels;
};
constexpr ModelCase kModelCases[] = {
    {38, 2, 4, 512}, {39, 4, 8, 512}, {34, 2, 8, 512}, {35, 4, 8, 512},
    {48, 8, 8, 512}, {49, 8, 8, 512}, {44, 2, 8, 512}, {46, 4, 8, 512},
    {45, 2, 8, 512}, {47, 4, 8, 512}, {50, 8, 8, 512},
};

// Runs over the library's model table, so that a model added there without a case here fails.
class DetectModel : public DsoTest, public ::testing::WithParamInterface<ModelRow> {};

TEST_P(DetectModel, BoardOfEachModelIsDerived) {
    const uint8_t model = GetParam().code;
    const auto* found = std::find_if(std::begin(kModelCases), std::end(kModelCases),
                                     [&](const ModelCase& c) { return c.model == model; });
    ASSERT_NE(found, std::end(kModelCases)) << "no case for model " << int(model);
    const ModelCase c = *found;
    Attach(sim::BoardConfigForModel(c.model));
    EXPECT_EQ(Detect(), c.model);
    EXPECT_EQ(sh_[shadow::kModelCode], c.model);
    EXPECT_EQ(sh_[shadow::kChannelCount], c.channels);
    EXPECT_EQ(sh_[shadow::kGroupWidth], c.width);
    EXPECT_EQ(st_[state::kTriggerLevelCount], c.levels);
    EXPECT_EQ(sh_[shadow::kInterfaceCode], kInterfaceUsb);
    EXPECT_EQ(sh_[shadow::kLinkCode], kLinkUsb20);
    EXPECT_EQ(board_->FunctionSelect(), 4);
    for (std::size_t n = 0; n < 8; ++n)
        EXPECT_EQ(st_[state::kStatusRegisters + n], 0x3BC + static_cast<int32_t>(n));
    // Detection leaves the board idle with the level DAC at the power-up threshold.
    EXPECT_EQ(board_->Register(0x1A), 3);
    EXPECT_EQ(board_->LevelDacB(), 1800);
    EXPECT_EQ(board_->LevelDacA(), 0);
    EXPECT_EQ(board_->OffsetDac(0), 0xFFFF);
    EXPECT_EQ(board_->GainTrim(1), 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(ModelTable, DetectModel, ::testing::ValuesIn(kModelRows),
                         [](const ::testing::TestParamInfo<ModelRow>& info) {
                             return "Model" + std::to_string(info.param.code);
                         });

TEST_F(DsoTest, StatusBitsAndProbesDecideTheModelInTableOrder) {
    struct Case {
        uint8_t identity;
        bool probe;
        uint8_t model;
    };
    // The probe wins over the four-channel bit; with the family bit clear it gives 50 whatever
    // the memory class.
    const Case cases[] = {{0x06, true, 48}, {0x0E, true, 49},  {0x04, true, 50},
                          {0x0C, true, 50}, {0x01, false, 46}, {0x00, false, 44}};
    for (const Case& c : cases) {
        platform::usb::DetachSimulatedDevices();
        sim::DsoBoardConfig config;
        config.identity = c.identity;
        config.eightChannel = c.probe;
        Attach(config);
        EXPECT_EQ(Detect(), c.model) << int(c.identity);
        EXPECT_EQ(st_[state::kTriggerLevelCount], c.identity & 4 ? 512 : 2);
    }
}

TEST_F(DsoTest, LinkKindVersionAndSecondBankReachTheRecords) {
    sim::DsoBoardConfig config = sim::BoardConfigForModel(35);
    config.usb11 = true;
    config.identity |= 0x20;
    config.secondBank = true;
    Attach(config);
    EXPECT_EQ(Detect(), 35);
    EXPECT_EQ(sh_[shadow::kLinkCode], kLinkUsb11);
    EXPECT_EQ(st_[state::kHardwareVersion], 0x20);
    EXPECT_EQ(sh_[shadow::kSecondBank], 1);
    EXPECT_EQ(sh_[shadow::kSecondBankFlag], 1);
}

TEST_F(DsoTest, FailedHandshakeClosesTheDeviceAndReportsNoInstrument) {
    sim::DsoBoardConfig config = sim::BoardConfigForModel(39);
    config.handshakeEchoes = false;
    Attach(config);
    EXPECT_EQ(Detect(), 0);
    EXPECT_EQ(sh_[shadow::kInterfaceCode], 0);
    EXPECT_EQ(sh_[shadow::kLinkCode], 0);
    // Status reads on the closed device fail and yield 0x3F: 512 levels, family and memory
    // bits and four channels set.
    EXPECT_EQ(sh_[shadow::kLastStatus], 0x3F);
    EXPECT_EQ(sh_[shadow::kModelCode], 35);
    EXPECT_EQ(st_[state::kTriggerLevelCount], 512);
    EXPECT_EQ(board_->FunctionSelect(), 0);
    EXPECT_TRUE(bridge_->RequestsOf(usbbridge::kReqIndexedWrite).empty());
}

TEST_F(DsoTest, DeviceVanishingDuringDetection) {
    // Find where the handshake starts on a board that stays.
    Attach(sim::BoardConfigForModel(47));
    EXPECT_EQ(Detect(), 47);
    std::size_t handshakeAt = 0;
    for (std::size_t n = 0; n < bridge_->Log().size(); ++n)
        if (bridge_->Log()[n].request == usbbridge::kReqWriteHandshake) {
            handshakeAt = n;
            break;
        }
    ASSERT_GT(handshakeAt, 3u);
    // Gone before or during the handshake: no instrument.
    for (std::size_t n :
         {std::size_t{0}, std::size_t{1}, handshakeAt / 2, handshakeAt, handshakeAt + 2}) {
        platform::usb::DetachSimulatedDevices();
        Attach(sim::BoardConfigForModel(47));
        bridge_->VanishAt(n);
        EXPECT_EQ(Detect(), 0) << n;
        EXPECT_EQ(sh_[shadow::kInterfaceCode], 0) << n;
    }
    // Gone after it: detection ends normally, and the status reads of the lost device (0x3F)
    // decide the model.
    platform::usb::DetachSimulatedDevices();
    Attach(sim::BoardConfigForModel(47));
    bridge_->VanishAt(handshakeAt + 6);
    EXPECT_EQ(Detect(), 35);
    EXPECT_EQ(sh_[shadow::kLastStatus], 0x3F);
}

TEST_F(DsoTest, HandshakeSequenceOnTheWire) {
    Attach(sim::BoardConfigForModel(46));
    Detect();
    std::vector<std::pair<uint8_t, int>> handshake;
    bool afterHandshake = false;
    int statusReadsAfter = 0;
    for (const sim::Request& r : bridge_->Log()) {
        if (r.request == usbbridge::kReqWriteHandshake || r.request == usbbridge::kReqReadHandshake)
            handshake.push_back({r.request, r.data.empty() ? -1 : r.data[0]});
        if (r.request == usbbridge::kReqIndexedWrite) {
            EXPECT_EQ(r.index, 16);
            EXPECT_EQ(r.data, sim::Bytes{4});
            afterHandshake = true;
        }
        if (afterHandshake && r.request == usbbridge::kReqStatus)
            ++statusReadsAfter;
    }
    const std::vector<std::pair<uint8_t, int>> expected{{0x88, 255}, {0x86, 255}, {0x86, 255},
                                                        {0x88, 0},   {0x86, 0},   {0x86, 0}};
    EXPECT_EQ(handshake, expected);
    EXPECT_EQ(bridge_->RequestsOf(usbbridge::kReqLinkKind).size(), 1u);
    // Every control request other than the register packets, in order: three probe reads, the
    // handshake, the function select, the link kind, the dropped read and the agreement run.
    std::vector<uint8_t> codes;
    for (const sim::Request& r : bridge_->Log())
        if (r.transfer != sim::Transfer::Descriptor && r.request != usbbridge::kReqCommand)
            codes.push_back(r.request);
    const std::vector<uint8_t> expectedCodes{0x84, 0x84, 0x84, 0x88, 0x86, 0x86, 0x88,
                                             0x86, 0x86, 0x8C, 0x8E, 0x84, 0x84, 0x84,
                                             0x84, 0x84, 0x84, 0x84, 0x84};
    EXPECT_EQ(codes, expectedCodes);
    // The dropped status read plus the agreement run of seven reads.
    EXPECT_EQ(statusReadsAfter, 8);
}

TEST_F(DsoTest, PowerUpWritesBeforeTheFirstProbe) {
    Attach(sim::BoardConfigForModel(38));
    Detect();
    const auto& w = board_->Writes();
    ASSERT_GE(w.size(), 3u);
    using W = sim::DsoBoard::Write;
    EXPECT_EQ(w[0], (W{0x1A, 3}));
    EXPECT_EQ(w[1], (W{0xAB, 0x40}));
    EXPECT_EQ(w[2], (W{0xA8, 0x80}));
    // The first probe sets the control register to 0x83 in bank 1.
    auto probe = std::find(w.begin(), w.end(), W{0xAA, 0x83});
    ASSERT_NE(probe, w.end());
    auto bank = std::find(w.begin(), probe, W{0x1A, 1});
    EXPECT_NE(bank, probe);
}

TEST_F(DsoTest, UnsettledStatusKeepsThePreviousModelElements) {
    sh_[shadow::kFamilyBit] = 2;
    sh_[shadow::kMemoryClass] = 8;
    sh_[shadow::kFourChannel] = 1;
    st_[state::kTriggerLevelCount] = 77;
    // A board whose identity bits change on every status read never settles.
    class Flicker : public sim::DsoBoard {
      public:
        using DsoBoard::DsoBoard;
        std::optional<uint8_t> ReadStatus() override {
            Config().identity = static_cast<uint8_t>((Config().identity + 1) & 7);
            return DsoBoard::ReadStatus();
        }
    };
    board_ = std::make_shared<Flicker>(sim::BoardConfigForModel(44));
    bridge_ = sim::AttachDsoBoard(board_);
    Detect();
    EXPECT_EQ(st_[state::kTriggerLevelCount], 77);
    EXPECT_EQ(sh_[shadow::kModelCode], 35);
}

TEST_F(DsoTest, SixLeadingZeroReadsSettle) {
    sim::DsoBoardConfig config;
    config.identity = 0x00;
    Attach(config);
    EXPECT_EQ(Detect(), 44);
    EXPECT_EQ(st_[state::kTriggerLevelCount], 2);
}

TEST_F(DsoTest, ChangeTo8LaSwitchesOnlyBit7OfTheModeRegister) {
    Attach(sim::BoardConfigForModel(49));
    Detect();
    sh_[shadow::kMode] = 0x5A;
    EXPECT_EQ(changeto8la(st_, sh_, 1), 1);
    EXPECT_EQ(board_->Register(0xA8), 0xDA);
    EXPECT_EQ(sh_[shadow::kLogic8], 1);
    EXPECT_EQ(changeto8la(st_, sh_, 0), 1);
    EXPECT_EQ(board_->Register(0xA8), 0x5A);
    EXPECT_EQ(sh_[shadow::kLogic8], 0);
}

} // namespace
