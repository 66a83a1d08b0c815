// Capture set-up: programs every present board for one capture and arms it.
#pragma once

#include <cstdint>

#include "ladriver/row_table.h"
#include "ladriver/trigger_program.h"

namespace laj818 {

struct StartArgs {
    const uint8_t* present;
    uint16_t port;
    int16_t* settings;
    uint8_t* status;
    uint8_t deep;
    const uint8_t* podMode;
    uint8_t* podFlags;
    int32_t trigPos;
    uint8_t patternHold;
    uint8_t extSlot;
    uint8_t clockSource;
    uint8_t clockCode;
    const RowTable* rows;
    const uint8_t* levelBits;
    const int32_t* levelWord;
    uint8_t clockOption;
    const int16_t* levels;
    TriggerLevels sequencer;
};

// The trigger addresses of a capture with a trigger condition: `shifted` goes to the boards at
// set-up, `loaded` is kept for the poll.
struct TriggerAddresses {
    uint32_t shifted;
    uint32_t loaded;
};
TriggerAddresses ComputeTriggerAddresses(int32_t trigPos, uint8_t channelMode, uint8_t deep,
                                         uint8_t memoryCode, uint8_t clockCode);
// The address kept for the poll when the capture triggers at once.
uint32_t ImmediateTriggerAddress(uint8_t deep, uint8_t memoryCode);

bool ArmCapture(const StartArgs& args);

} // namespace laj818
