// The exports: each unpacks its argument list and hands it to the operation of its concern.
#include "ladriver/api/laj818.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ladriver/batch.h"
#include "ladriver/capture_setup.h"
#include "ladriver/control_sequences.h"
#include "ladriver/detection.h"
#include "ladriver/end_capture.h"
#include "ladriver/la_state.h"
#include "ladriver/pattern.h"
#include "ladriver/power_and_rates.h"
#include "ladriver/row_table.h"

namespace laj818 {
namespace {

// The array size includes the terminating zero, so the copy in GetDLLVersion writes 7 bytes and
// leaves `model` a finished C string.
constexpr char kModelText[] = "ZUZ646";
constexpr float kDllVersion = 0.1f;

// The worker entry points receive the 40 row addresses themselves; their rows are taken as long as
// the stride of the memory code the call works with.
RowTable WorkerRows(uint8_t* const* pointers, const uint8_t* status, const int16_t* settings) {
    // The memory code is read from the caller's `status` at the moment of the call, so it must
    // already describe the buffers behind `pointers`; a stale code would give rows of the wrong
    // length. Both settings and status are read before the operation itself runs.
    return RowsFromPointers(pointers, status[kStaMemoryCode], IsExpansionMode(settings));
}

// Gathers the arguments the two start entries have in common. The result keeps the address of
// `rows`, not a copy, so the table must outlive it; both callers hold theirs in a local until
// ArmCapture returns.
StartArgs MakeStartArgs(const uint8_t* present, uint16_t port, int16_t* settings, uint8_t* status,
                        uint8_t deep, const uint8_t* podMode, uint8_t* podFlags, int32_t trigPos,
                        uint8_t patternHold, uint8_t extSlot, uint8_t clockSource,
                        uint8_t clockCode, const RowTable& rows, const uint8_t* levelBits,
                        const int32_t* levelWord, uint8_t clockOption, const int16_t* levels,
                        TriggerLevels sequencer) {
    // The values are matched to the fields by position alone. Many neighbours are plain bytes, so
    // two swapped entries would still compile; keep this order in step with StartArgs.
    return {present,  port,      settings,    status,      deep,        podMode,
            podFlags, trigPos,   patternHold, extSlot,     clockSource, clockCode,
            &rows,    levelBits, levelWord,   clockOption, levels,      sequencer};
}

} // namespace

uint8_t FindBoard1(uint16_t, uint8_t* present, uint8_t* kinds, uint8_t* infos, uint8_t* probeByte,
                   int16_t* settings, uint8_t* status, int32_t, uint8_t*, int32_t,
                   int16_t driverKind) noexcept {
    return FindBoards(present, kinds, infos, probeByte, settings, status, driverKind);
}

uint8_t DSOJ313FINDING(int32_t, int16_t* settings, uint8_t* status, int16_t driverKind) noexcept {
    return ProbeSelectedBoard(settings, status, driverKind);
}

// Takes the row length from the distance between the four row addresses, where StartCapture takes
// it from the memory code in `status`. From there on both run the same arming.
uint8_t StartCapture1(const uint8_t* present, uint8_t* row0, uint8_t* row1, uint8_t* row2,
                      uint8_t* row3, int32_t, uint16_t port, int16_t* settings, uint8_t* status,
                      uint8_t, uint8_t deep, uint8_t, const uint8_t* podMode, uint8_t,
                      uint8_t* podFlags, uint8_t*, int32_t trigPos, uint8_t patternHold,
                      uint8_t extSlot, uint8_t clockSource, uint8_t clockCode, uint8_t, uint8_t,
                      const int32_t*, const uint8_t* levelBits, uint8_t, const int32_t* levelWord,
                      uint8_t, uint8_t clockOption, uint8_t*, uint8_t, const int16_t* levels,
                      uint8_t, const int32_t* lvMode, const int32_t* lvCount, const int32_t* lvUnit,
                      const int32_t* lvElse, const int32_t* lvEdge) noexcept {
    const RowTable rows = RowsFromSlot(row0, row1, row2, row3);
    // The device is asked about only after arming has succeeded, so one that vanished along the
    // way gives 0 even though ArmCapture reported success. A failed arming gives 0 without that
    // question.
    return ArmCapture(MakeStartArgs(present, port, settings, status, deep, podMode, podFlags,
                                    trigPos, patternHold, extSlot, clockSource, clockCode, rows,
                                    levelBits, levelWord, clockOption, levels,
                                    {lvMode, lvCount, lvUnit, lvElse, lvEdge})) &&
                   !Transport().DeviceGone()
               ? 1
               : 0;
}

bool StartCapture(const uint8_t* present, int32_t, uint16_t port, int16_t* settings,
                  uint8_t* status, uint8_t, uint8_t deep, uint8_t, const uint8_t* podMode, uint8_t,
                  uint8_t* podFlags, uint8_t*, int32_t trigPos, uint8_t patternHold,
                  uint8_t extSlot, uint8_t clockSource, uint8_t clockCode, uint8_t, uint8_t,
                  const int32_t*, uint8_t* const* pointers, const uint8_t* levelBits, uint8_t,
                  const int32_t* levelWord, uint8_t, uint8_t clockOption, uint8_t*, uint8_t,
                  const int16_t* levels, uint8_t, const int32_t* lvMode, const int32_t* lvCount,
                  const int32_t* lvUnit, const int32_t* lvElse, const int32_t* lvEdge) noexcept {
    const RowTable rows = WorkerRows(pointers, status, settings);
    return ArmCapture(MakeStartArgs(present, port, settings, status, deep, podMode, podFlags,
                                    trigPos, patternHold, extSlot, clockSource, clockCode, rows,
                                    levelBits, levelWord, clockOption, levels,
                                    {lvMode, lvCount, lvUnit, lvElse, lvEdge})) &&
           !Transport().DeviceGone();
}

int patternwrite(unsigned char* present, char* podMode, char deep, unsigned short,
                 unsigned short* settings, unsigned char* status, char, int*,
                 unsigned char** pointers) noexcept {
    // Signed and unsigned forms of the same integer type may alias, so the library can read and
    // write the caller's words in place through this pointer.
    int16_t* words = reinterpret_cast<int16_t*>(settings);
    const RowTable rows = WorkerRows(pointers, status, words);
    // The cast keeps the bit pattern of `deep` where plain char is signed: -1 arrives as 255.
    return DownloadPattern(present, reinterpret_cast<const uint8_t*>(podMode),
                           static_cast<uint8_t>(deep), words, status, rows);
}

uint8_t GetTrigStat1(const uint8_t* present, const uint8_t* podMode, uint16_t port,
                     int16_t* settings, uint8_t* status) noexcept {
    return GetTrigStat(present, podMode, port, settings, status);
}

uint8_t GetTrigStat(const uint8_t* present, const uint8_t* podMode, uint16_t, int16_t* settings,
                    uint8_t* status) noexcept {
    // The device is checked on both sides of the poll. The first check skips the poll for a device
    // already known to be gone; the second replaces an answer obtained while the device vanished,
    // so a 1 from PollTrigger still becomes 0xFF. That value lies outside the poll's own answers
    // 0, 1, 3 and 4.
    if (Transport().DeviceGone())
        return kPollDeviceGone;
    const uint8_t result = PollTrigger(present, podMode, settings, status);
    return Transport().DeviceGone() ? kPollDeviceGone : result;
}

int EndCapture1(const uint8_t* present, uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3,
                int32_t, uint8_t, uint16_t, int16_t* settings, uint8_t* status, uint8_t,
                const uint8_t* podMode, uint8_t entries, uint8_t, uint8_t, uint8_t clockCode,
                uint8_t, uint8_t, const int32_t* recLen, const int32_t* levelWord,
                const uint8_t* levelBits, int32_t trigPos, int32_t, int32_t, uint8_t edgeFlag,
                int32_t* timeAdj, int32_t) noexcept {
    const RowTable rows = RowsFromSlot(row0, row1, row2, row3);
    // The argument record exists only for this call and points at the local `rows`, so
    // ReadBackCapture must not keep either beyond its return.
    return ReadBackCapture({present, settings, status, podMode, entries, clockCode, recLen, &rows,
                            levelWord, levelBits, trigPos, edgeFlag, timeAdj});
}

int EndCapture(const uint8_t* present, int32_t, uint8_t, uint16_t, int16_t* settings,
               uint8_t* status, uint8_t, const uint8_t* podMode, uint8_t entries, uint8_t, uint8_t,
               uint8_t clockCode, uint8_t, uint8_t, const int32_t* recLen, uint8_t* const* pointers,
               const int32_t* levelWord, const uint8_t* levelBits, int32_t trigPos, int32_t,
               int32_t, uint8_t edgeFlag, int32_t* timeAdj, int32_t) noexcept {
    // The row length comes from the memory code and expansion marker as they stand now, not as
    // they stood at StartCapture; if they changed in between, the same pointers would be read back
    // with another length.
    const RowTable rows = WorkerRows(pointers, status, settings);
    return ReadBackCapture({present, settings, status, podMode, entries, clockCode, recLen, &rows,
                            levelWord, levelBits, trigPos, edgeFlag, timeAdj});
}

void ForceTrigger1(uint16_t port, int16_t* settings, uint8_t* status) noexcept {
    ForceTrigger(port, settings, status);
}

// Neither record of the caller is read or updated here; the request acts on the library's own
// state alone.
void ForceTrigger(uint16_t, int16_t*, uint8_t*) noexcept {
    ForceTriggerBit();
}

float GetDLLVersion(char* model, char* version) noexcept {
    std::memcpy(model, kModelText, sizeof kModelText);
    // The bound is the 16 characters of the expected text plus the terminator, 17 bytes. %f prints
    // six decimals, which hides the rounding of the float 0.1; a longer version text would be cut,
    // not run past the buffer.
    std::snprintf(version, sizeof "DLL ver 0.100000", "DLL ver %f",
                  static_cast<double>(kDllVersion));
    // This is the float nearest 0.1, so comparing it with the double 0.1 gives unequal.
    return kDllVersion;
}

int SetupIO(int32_t, uint16_t port, int32_t* out) noexcept {
    return OpenWithoutProbe(port, out);
}

int32_t GetBufLenDisp(uint8_t slot, const int32_t* lengths, int32_t count) noexcept {
    if (slot >= kRecLenCount)
        return 0;
    // Takes off `count`, capped at 50, and one more entry, and never goes below 0. A length of
    // 1000 gives 979 for a count of 20 and 949 for a count of 80; a length of 30 with a count of
    // 50 comes to -21 and gives 0. The 64-bit type keeps the subtraction itself from overflowing.
    const int64_t length = static_cast<int64_t>(lengths[slot]) - std::min<int64_t>(count, 50) - 1;
    return length < 0 ? 0 : static_cast<int32_t>(length);
}

int32_t GetBufLenFull(const int32_t* lengths, uint8_t slot) noexcept {
    return slot < kRecLenCount ? lengths[slot] : 0;
}

void SetBufLenFull(int32_t* lengths, uint8_t slot, int32_t value) noexcept {
    // A slot past 20 is dropped without a sign to the caller. The value is stored unchecked:
    // GetBufLenFull returns a negative one as it is, while GetBufLenDisp turns it into 0 for
    // counts of 0 or more.
    if (slot < kRecLenCount)
        lengths[slot] = value;
}

bool LAPower(uint16_t port, uint8_t on) noexcept {
    // Only exactly 1 switches on; 0, 2 or 255 all switch off. The result is true whatever
    // SetPodPower does, so it says nothing about success.
    SetPodPower(port, on == 1, true);
    return true;
}

void PowerOff1(uint16_t port) noexcept {
    // Differs from LAPower with `on` 0 in the last argument, false here and true there, so the two
    // are not interchangeable.
    SetPodPower(port, false, false);
}

int SetupMemConfig() noexcept {
    // Answers the constant 1 without touching the device. The same function serves as the
    // placeholder status read, so changing its value changes both.
    return SetupMemConfigRead();
}

double GetRateNS(int32_t type, int32_t code) noexcept {
    return SamplePeriodNs(type, code);
}

} // namespace laj818
