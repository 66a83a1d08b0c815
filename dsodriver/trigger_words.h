// The trigger source bits, the 512-level trigger sequencer's memory and the trigger-delay
// counter.
#pragma once

#include <array>
#include <cstdint>

#include "dsodriver/api/records.h"
#include "dsodriver/dso_context.h"

namespace dsow3 {

// Trigger source codes of the caller (TrigLogic) and level sources of the sequencer.
inline constexpr int kTrigLogicGroup = 36;
inline constexpr int kTrigNone = 37;
inline constexpr int kSourceLogic = 4;
inline constexpr int kSourceNone = 5;

inline constexpr int kLevelModeDelay = 1;
inline constexpr std::size_t kLogicPatternBits = 8;

// The sequencer program of one capture, one entry per level (kSequencerLevels of each).
struct SequencerLevels {
    const char* conditions; // 256 characters per level
    const int32_t* source;  // 0..3 analog, 4 logic, 5 none
    const int32_t* mode;
    const int32_t* count;
    const int32_t* unit;
    const int32_t* elseFlag;
    const int32_t* edgeFlag;
    const int32_t* levelValue;
};

// The four bytes B0..B3 of one level's word and whether it goes into the trigger memory.
struct TriggerWord {
    std::array<uint8_t, 4> bytes;
    bool downloaded;
};
TriggerWord BuildTriggerWord(const SequencerLevels& levels, std::size_t level, bool oneChannel,
                             bool twoChannelModel);

uint8_t SetTriggerWords(DsoContext& ctx, int modelCode, const SequencerLevels& levels,
                        int trigLogic);
// The 20-bit word the trigger-delay counter receives.
uint32_t TriggerDelayWord(DsoContext& ctx, int modelCode, int rateIdx, int32_t position,
                          int depthCode);
void LoadTriggerDelay(DsoContext& ctx, int modelCode, int rateIdx, int32_t position,
                      int depthCode);

} // namespace dsow3
