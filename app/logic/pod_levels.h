#pragma once
// Pod levels: the readout of a level scroll position, and which level entries a board uses.

#include <cstdint>
#include <string>

namespace logic {

inline constexpr int kPodBoards = 8;
inline constexpr int kLevelsPerBoard = 3;    // thresholds of channels 0-7, 8-15, 16-31
inline constexpr int kOutputLevelFirst = 30; // v_tshd(30 + b): board b's output level
inline constexpr std::int32_t kPodLevelMax = 319;
inline constexpr std::uint8_t kPodPattern = 0;  // pPodMode: pattern generator
inline constexpr std::uint8_t kPodAnalyzer = 1; // pPodMode: logic analyzer

// The readout of level scroll position `value`: millivolts or volts from the board kind's zero
// point and gain, "-0" in front above the zero point and "0" at or below it ("03.33V").
std::string PodThresholdText(std::int32_t value, bool patternBoard);

} // namespace logic
