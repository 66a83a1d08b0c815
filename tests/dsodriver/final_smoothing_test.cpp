// The byte-lane forms of the final smoothing pass against its 16-bit formula (the portable form)
// for every input: all 2^32 combinations of the byte before, the byte replaced and the two after,
// in both variants, through each form this processor runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "scopecore/final_smoothing.h"

namespace {

using namespace scopecore;

struct LanesForm {
    const char* name;
    FinalLanes run;
    bool usable;
};

std::vector<LanesForm> LanesForms() {
    return {{"avx512", FinalLanesAvx512, FinalLanesAvx512Usable()},
            {"avx512_streamed", FinalLanesAvx512Streamed, FinalLanesAvx512Usable()},
            {"avx2", FinalLanesAvx2, FinalLanesAvx2Usable()},
            {"avx2_streamed", FinalLanesAvx2Streamed, FinalLanesAvx2Usable()}};
}

constexpr std::size_t kPlane = 256 * 256; // every (x, n2)
constexpr int kSums = 511;                // every p + n1

class FinalSmoothingLanes : public testing::TestWithParam<LanesForm> {};

TEST_P(FinalSmoothingLanes, EqualsTheFormulaForEveryInput) {
    const LanesForm& form = GetParam();
    if (!form.usable)
        GTEST_SKIP() << form.name << " form: not supported by this processor";
    std::vector<uint8_t> x(kPlane), n2(kPlane);
    for (std::size_t k = 0; k < kPlane; ++k) {
        x[k] = static_cast<uint8_t>(k >> 8);
        n2[k] = static_cast<uint8_t>(k);
    }
    std::vector<uint8_t> p(kPlane), n1(kPlane), out(kPlane);
    for (bool fast : {false, true}) {
        // The formula reads p and n1 only through their sum: one plane of expected outputs per
        // sum, from the defining 16-bit loop.
        std::vector<uint8_t> expected(kPlane * kSums);
        for (int h = 0; h < kSums; ++h) {
            std::memset(p.data(), h < 256 ? h : 255, kPlane);
            std::memset(n1.data(), h < 256 ? 0 : h - 255, kPlane);
            FinalLanesPortable(expected.data() + kPlane * static_cast<std::size_t>(h), p.data(),
                               x.data(), n1.data(), n2.data(), kPlane, fast);
        }
        for (int a = 0; a < 256; ++a) {
            std::memset(p.data(), a, kPlane);
            for (int b = 0; b < 256; ++b) {
                std::memset(n1.data(), b, kPlane);
                form.run(out.data(), p.data(), x.data(), n1.data(), n2.data(), kPlane, fast);
                const uint8_t* want = expected.data() + kPlane * static_cast<std::size_t>(a + b);
                if (std::memcmp(out.data(), want, kPlane) != 0) {
                    std::size_t k = 0;
                    while (out[k] == want[k])
                        ++k;
                    FAIL() << form.name << (fast ? " fast" : " slow") << ": p " << a << " x "
                           << (k >> 8) << " n1 " << b << " n2 " << (k & 255) << " gives "
                           << int{out[k]} << ", the formula " << int{want[k]};
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FinalSmoothingLanes, testing::ValuesIn(LanesForms()),
                         [](const testing::TestParamInfo<LanesForm>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
