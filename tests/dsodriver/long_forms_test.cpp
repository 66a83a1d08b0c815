// The older full-argument exports against their short forms: the same calls on the same fresh
// board, with a distinct value in every argument that matters and a stray value in every one
// that does not, send the same requests and leave the same records. An argument taken from the
// wrong place changes one or the other.
#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "dsodriver/detection.h"
#include "tests/dsodriver/capture_call.h"
#include "tests/dsodriver/dso_fixture.h"

namespace {

using namespace dsow3;
using dso_test::CaptureCall;

inline constexpr uint8_t kModel = 46;
inline constexpr int32_t kUnused = 0x5A5A5A5A;

struct Outcome {
    std::vector<sim::Request> requests;
    std::vector<int32_t> state;
    std::vector<uint8_t> shadow;
    std::vector<uint8_t> statuses;
    std::array<std::vector<uint8_t>, 8> rows;
};

class LongForm : public dso_test::DsoTest {
  protected:
    // The library's module state lives as long as the process: one whole session first, so that
    // both forms start from what a session leaves rather than the first from a fresh load.
    void SetUp() override { Capture(false); }

    // A fresh board and fresh records at the same tick, the board found by `find`. A detection
    // with nothing attached first closes whatever device the library still holds.
    template <class Find> void Fresh(Find find) {
        platform::usb::DetachSimulatedDevices();
        Detect();
        std::fill(std::begin(st_), std::end(st_), 0);
        std::fill(std::begin(sh_), std::end(sh_), 0);
        clock_.Advance(kStartTick - clock_.Now());
        Attach(sim::BoardConfigForModel(kModel));
        find();
    }
    Outcome Result(std::vector<uint8_t> statuses, const CaptureCall& call) const {
        return {bridge_->Log(),
                {std::begin(st_), std::end(st_)},
                {std::begin(sh_), std::end(sh_)},
                std::move(statuses),
                call.rows};
    }

    // A call whose every used argument differs from the others and from its default.
    static CaptureCall DistinctCall() {
        CaptureCall call(4096, kModel);
        call.depth = 3;
        call.rateIdx = 14;
        call.trigPosAdj = 321;
        call.vTshd = {20, 70, 110, 150};
        call.bnc = 1;
        for (std::size_t k = 0; k < 8; ++k) {
            call.sVal[k] = static_cast<uint8_t>(1 + k % 7);
            call.cpVal[k] = static_cast<uint8_t>(k % 2);
            call.pAttn[k] = static_cast<uint8_t>(k % 3 == 0);
            call.vOffDex[k] = static_cast<int32_t>(60 + 17 * k);
            call.trigSlop[k] = static_cast<uint8_t>(k % 2);
        }
        call.AnalogTrigger(1, 140, false);
        return call;
    }

    // Capture, polls and read-back, the capture and polls through the short or the long form.
    Outcome Capture(bool longForm, const std::vector<int32_t>& thresholdCodes = {}) {
        Fresh([&] { ASSERT_EQ(Detect(), kModel); });
        CaptureCall call = DistinctCall();
        SkipCalibration(call.sVal, call.rateIdx);
        for (std::size_t k = 0; k < thresholdCodes.size(); ++k)
            st_[state::kThresholdCode + k] = thresholdCodes[k];
        std::array<uint8_t, 40> changeStat;
        changeStat.fill(0xEE);
        if (longForm)
            call.CaptureLongForm(st_, sh_, changeStat.data(), kUnused);
        else
            call.Capture1(st_, sh_);
        if (longForm) {
            // The long form clears the 36 change flags, and only those.
            EXPECT_TRUE(std::all_of(changeStat.begin(), changeStat.begin() + 36,
                                    [](uint8_t v) { return v == 0; }));
            EXPECT_TRUE(std::all_of(changeStat.begin() + 36, changeStat.end(),
                                    [](uint8_t v) { return v == 0xEE; }));
        }
        PassCompletionTime();
        std::vector<uint8_t> statuses;
        for (int n = 0; n < 6 && (statuses.empty() || statuses.back() != 6); ++n)
            statuses.push_back(longForm ? call.PollLongForm(st_, sh_, kUnused)
                                        : call.Poll(st_, sh_));
        call.EndCapture(st_, sh_);
        return Result(std::move(statuses), call);
    }

    static constexpr uint32_t kStartTick = 5000;
};

// The index of the first element where `a` and `b` differ, or -1.
template <class T>
std::ptrdiff_t FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return m.first == a.end() && m.second == b.end() ? -1 : m.first - a.begin();
}

void ExpectSame(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.requests.size(), b.requests.size());
    EXPECT_EQ(FirstDifference(a.requests, b.requests), -1) << "first different request";
    EXPECT_EQ(FirstDifference(a.state, b.state), -1) << "first different state element";
    EXPECT_EQ(FirstDifference(a.shadow, b.shadow), -1) << "first different shadow element";
    EXPECT_EQ(a.statuses, b.statuses);
    EXPECT_EQ(a.rows, b.rows);
}

TEST_F(LongForm, CaptureAndPollMatchTheirShortForms) {
    const Outcome shortForm = Capture(false);
    ASSERT_FALSE(shortForm.statuses.empty());
    EXPECT_EQ(shortForm.statuses.back(), 6);
    // The threshold codes the short form computed from the four distinct thresholds.
    const std::vector<int32_t> codes(shortForm.state.begin() + state::kThresholdCode,
                                     shortForm.state.begin() + state::kThresholdCode +
                                         state::kThresholdCodeCount);
    ASSERT_EQ(std::set<int32_t>(codes.begin(), codes.end()).size(), codes.size());
    ExpectSame(Capture(true, codes), shortForm);
}

TEST_F(LongForm, FindHardwareFillsEveryResultAndMatchesFindHardware1) {
    uint8_t found[1] = {0xEE};
    Fresh([&] { EXPECT_EQ(FindHardware1(found, st_, sh_, dso_test::kPlatformNt), 0); });
    ASSERT_EQ(found[0], kModel);
    const Outcome viaShortForm = Result({}, CaptureCall(4096, kModel));

    uint8_t model = 0xE0, foundFlag = 0xE1, interfaceFlag = 0xE2, zero1 = 0xE3, ownModel = 0xE4,
            zero2 = 0xE5, one1 = 0xE6, groupWidth = 0xE7;
    int16_t channelCount = -11, one2 = -12, one3 = -13;
    Fresh([&] {
        // What FindHardware1 sets before it calls the worker: its mark plus the platform code.
        st_[state::kDriverKind] = kDriverKindMark + dso_test::kPlatformNt;
        EXPECT_EQ(FindHardware(model, foundFlag, interfaceFlag, zero1, st_, sh_, ownModel, zero2,
                               one1, channelCount, groupWidth, one2, one3),
                  0);
    });
    EXPECT_EQ(model, kModel);
    EXPECT_EQ(foundFlag, 1);
    EXPECT_EQ(interfaceFlag, 1);
    EXPECT_EQ(zero1, 0);
    EXPECT_EQ(ownModel, kModel);
    EXPECT_EQ(zero2, 0);
    EXPECT_EQ(one1, 1);
    EXPECT_EQ(channelCount, sh_[shadow::kChannelCount]);
    EXPECT_EQ(groupWidth, sh_[shadow::kGroupWidth]);
    EXPECT_EQ(one2, 1);
    EXPECT_EQ(one3, 1);
    ExpectSame(Result({}, CaptureCall(4096, kModel)), viaShortForm);
}

// The force export takes the records by reference like its short form.
TEST_F(LongForm, ForceTriggerMatchesForceTrigger1) {
    auto force = [&](void (*f)(DsoState&, DsoShadow&)) {
        Fresh([&] { ASSERT_EQ(Detect(), kModel); });
        CaptureCall call = DistinctCall();
        SkipCalibration(call.sVal, call.rateIdx);
        call.Capture1(st_, sh_);
        f(st_, sh_);
        PassCompletionTime();
        return Result({call.Poll(st_, sh_)}, call);
    };
    const Outcome viaShortForm = force(&ForceTrigger1);
    ExpectSame(force(&ForceTrigger), viaShortForm);
}

} // namespace
