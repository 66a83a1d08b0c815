// The trigger poll and the read-back of every analyzer board's five banks into the caller's
// rows, with the trigger located near the trigger position.
#pragma once

#include <cstdint>

#include "ladriver/row_table.h"

namespace laj818 {

uint8_t PollTrigger(const uint8_t* present, const uint8_t* podMode, int16_t* settings,
                    uint8_t* status);

struct EndArgs {
    const uint8_t* present;
    int16_t* settings;
    uint8_t* status;
    const uint8_t* podMode;
    uint8_t entries;
    uint8_t clockCode;
    const int32_t* recLen;
    const RowTable* rows;
    const int32_t* levelWord;
    const uint8_t* levelBits;
    int32_t trigPos;
    uint8_t edgeFlag;
    int32_t* timeAdj;
};
int ReadBackCapture(const EndArgs& args);

} // namespace laj818
