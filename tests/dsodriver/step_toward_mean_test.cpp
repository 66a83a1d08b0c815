// The step toward the 8-point mean: the form that runs stretches of the row side by side (and
// redoes those whose guessed start was wrong) against the pass written out plainly, byte for
// byte, on shapes that make the guesses right, wrong for a few samples, and wrong for a whole
// stretch, and on lengths around the width of one round of stretches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "scopecore/step_toward_mean.h"
#include "tests/dsodriver/step_reference.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Shape {
    const char* name;
    std::function<uint8_t(std::size_t, std::mt19937&)> at;
};

const Shape kShapes[] = {
    {"random", [](std::size_t, std::mt19937& g) { return static_cast<uint8_t>(g()); }},
    {"sawtooth",
     [](std::size_t i, std::mt19937&) { return static_cast<uint8_t>(20 + i * 7 % 200); }},
    {"noisy square",
     [](std::size_t i, std::mt19937& g) {
         return static_cast<uint8_t>((i / 300) % 2 ? 200 + g() % 5 : 40 + g() % 5);
     }},
    // A fall into a flat stretch leaves every later sample stepped up; a guess that starts from
    // unstepped bytes never meets the true run there, so whole stretches are redone.
    {"falls into flats",
     [](std::size_t i, std::mt19937&) {
         const std::size_t p = i % 5000;
         return static_cast<uint8_t>(p < 40 ? 250 - 5 * p : 50);
     }},
    {"rails",
     [](std::size_t i, std::mt19937& g) {
         return static_cast<uint8_t>(g() % 3 ? (i / 7) % 2 * 255 : g());
     }},
    {"constant", [](std::size_t, std::mt19937&) { return uint8_t{128}; }},
};

TEST(StepTowardMean, EveryFormMatchesThePlainPass) {
    // One round of stretches covers 4096 samples and reads 16 past its end.
    const std::size_t sizes[] = {0, 7, 8, 9, 30, 4096, 4136, 4137, 4138, 4200, 8231, 12345, 100003};
    for (const Shape& shape : kShapes) {
        std::mt19937 gen(11);
        Bytes start(100003 + 8);
        for (std::size_t i = 0; i < start.size(); ++i)
            start[i] = shape.at(i, gen);
        for (std::size_t size : sizes) {
            for (std::size_t base : {0u, 1u, 5u}) {
                Bytes expected(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(size));
                Bytes fast = expected, serial = expected;
                dso_test::ReferenceStep(expected, size, base);
                scopecore::StepTowardMean(fast.data(), size, base);
                scopecore::StepTowardMeanSerial(serial.data(), size, base);
                ASSERT_EQ(fast, expected) << shape.name << " size " << size << " base " << base;
                ASSERT_EQ(serial, expected) << shape.name << " size " << size << " base " << base;
            }
        }
    }
}

} // namespace
