// Entries of the older interface: byte-buffer helpers and entries with a fixed result.
#include "dsodriver/api/dsow3.h"

namespace dsow3 {

// With a count of 0 or less the buffer is not touched. The capture export uses this to clear its
// caller's change flags.
void SetAllchange_stat(uint8_t* buffer, uint8_t value, int16_t count) noexcept {
    for (int16_t n = 0; n < count; ++n)
        buffer[n] = value;
}

// Bits already set stay set: a byte of 0x01 combined with the value 0x04 becomes 0x05, and a value
// of 0 changes nothing.
void SetAllchange_statOR(uint8_t* buffer, uint8_t value, int16_t count) noexcept {
    for (int16_t n = 0; n < count; ++n)
        buffer[n] |= value;
}

// Stops at the first nonzero byte and returns 1, not that byte. For the bytes 0, 0, 4 a count of 2
// gives 0 and a count of 3 gives 1; a count of 0 or less gives 0.
uint8_t HardwareNeedsConfiguring(const uint8_t* buffer, int16_t count) noexcept {
    for (int16_t n = 0; n < count; ++n)
        if (buffer[n] != 0)
            return 1;
    return 0;
}

// Answers 1 without looking for an instrument, and writes nothing through the two pointers, so the
// caller's arrays keep their contents.
uint8_t DsoDetect(int16_t, int32_t*, uint8_t*) noexcept { return 1; }

// The parameter list is part of the exported C++ symbol name, so adding, removing or retyping an
// unused parameter would break callers already linked to it. The same holds for SelectDso.
uint8_t EndCaptureRepetive(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) noexcept {
    return 1;
}

void SelectDso(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) noexcept {}

// The results from here to TimerTest are constants: a 0 or 1 says nothing about the state of the
// hardware.
uint8_t PrtDetect(...) noexcept { return 0; }
uint8_t offset_cal4(...) noexcept { return 1; }
uint8_t chip_stat(...) noexcept { return 1; }
uint8_t cal_dac(...) noexcept { return 0; }
int16_t calc_timer_2(...) noexcept { return 1000; }
int16_t cal_time(...) noexcept { return 1000; }
uint8_t AdcABTest(...) noexcept { return 0; }
uint8_t AdcCDTest(...) noexcept { return 0; }
uint8_t TrigMemTest(...) noexcept { return 0; }
uint8_t TrigMemTest2(...) noexcept { return 0; }
uint8_t MemTest(...) noexcept { return 0; }
uint8_t TrigCntTest(...) noexcept { return 0; }
uint8_t TimerTest(...) noexcept { return 0; }
void set_relay(...) noexcept {}
void set_off_v(...) noexcept {}
void set_p2_out(...) noexcept {}
void get_time_count2(...) noexcept {}
// Does not end a running capture; forcecomplete1 is the entry for that.
void StopDso(...) noexcept {}
void SetDSOMuxMode(...) noexcept {}
void CheckTriggerMode(...) noexcept {}

} // namespace dsow3
