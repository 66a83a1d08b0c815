// The exports of the logic-analyzer library laJ818dll. The program owns `LaSettings` (16-bit words,
// elements 0..1100) and `LaStatus` (bytes, 0..1100) and passes them to every call; the arrays
// named by the records of the program keep the sizes given with each argument. Port arguments are
// accepted and ignored except by the power calls. Arguments named `unused*` are accepted and
// ignored.
#pragma once

#include <cstdint>

#include "ladriver/api/export.h"
#include "ladriver/api/la_records.h"

namespace laj818 {

// Detection. `present`, `kinds`, `infos`: one byte per board slot 0..7. Result: the last probe
// (slot 7, or the expansion board in expansion mode); 0 when no device or no board answered.
LAJ818_API uint8_t FindBoard1(uint16_t port, uint8_t* present, uint8_t* kinds, uint8_t* infos,
                              uint8_t* probeByte, int16_t* settings, uint8_t* status,
                              int32_t unused8, uint8_t* unused9, int32_t unused10,
                              int16_t driverKind) noexcept;
// Probes the board the slot selection holds; the probe bit goes to the low byte of element 0 of
// `LaSettings`.
LAJ818_API uint8_t DSOJ313FINDING(int32_t unused1, int16_t* settings, uint8_t* status,
                                  int16_t driverKind) noexcept;

// Capture set-up. `row0`..`row3`: rows 0..3 of data slot 0 of the capture buffer (the row length
// is their distance; the pattern generator reads the slot's logic rows 0..4). `levelBits`:
// 512 x 256 trigger characters; `levelWord`, `lvMode`..`lvEdge`: 512 entries each; `levels`:
// 61 words; `podMode`: 8 bytes; `recLen`: `LaRecLen`.
LAJ818_API uint8_t StartCapture1(
    const uint8_t* present, uint8_t* row0, uint8_t* row1, uint8_t* row2, uint8_t* row3,
    int32_t unused2, uint16_t port, int16_t* settings, uint8_t* status, uint8_t unused6,
    uint8_t deep, uint8_t unused8, const uint8_t* podMode, uint8_t unused10, uint8_t* podFlags,
    uint8_t* unused12, int32_t trigPos, uint8_t patternHold, uint8_t extSlot, uint8_t clockSource,
    uint8_t clockCode, uint8_t unused18, uint8_t unused19, const int32_t* recLen,
    const uint8_t* levelBits, uint8_t unused23, const int32_t* levelWord, uint8_t unused25,
    uint8_t clockOption, uint8_t* unused27, uint8_t unused28, const int16_t* levels,
    uint8_t unused30, const int32_t* lvMode, const int32_t* lvCount, const int32_t* lvUnit,
    const int32_t* lvElse, const int32_t* lvEdge) noexcept;
// The worker: `pointers` holds 40 row addresses (slot x 5 + bank, null for none), each a row of
// the stride the memory-size code gives (bank samples, doubled in expansion mode, plus 1024).
LAJ818_API bool StartCapture(const uint8_t* present, int32_t unused2, uint16_t port,
                             int16_t* settings, uint8_t* status, uint8_t unused6, uint8_t deep,
                             uint8_t unused8, const uint8_t* podMode, uint8_t unused10,
                             uint8_t* podFlags, uint8_t* unused12, int32_t trigPos,
                             uint8_t patternHold, uint8_t extSlot, uint8_t clockSource,
                             uint8_t clockCode, uint8_t unused18, uint8_t unused19,
                             const int32_t* recLen, uint8_t* const* pointers,
                             const uint8_t* levelBits, uint8_t unused23, const int32_t* levelWord,
                             uint8_t unused25, uint8_t clockOption, uint8_t* unused27,
                             uint8_t unused28, const int16_t* levels, uint8_t unused30,
                             const int32_t* lvMode, const int32_t* lvCount, const int32_t* lvUnit,
                             const int32_t* lvElse, const int32_t* lvEdge) noexcept;

// Pattern-generator download; `pointers` as for StartCapture.
LAJ818_API int patternwrite(unsigned char* present, char* podMode, char deep, unsigned short port,
                            unsigned short* settings, unsigned char* status, char unused7,
                            int* unused8, unsigned char** pointers) noexcept;

// The poll's answer once the device that was found has been unplugged. With no device from the
// start the poll never answers it.
inline constexpr uint8_t kPollDeviceGone = 0xFF;

// Trigger poll: 0 not armed, 4 armed, 1 or 3 by the capture state, 3 also without an analyzer
// board; in expansion mode 1 when the queued write went out, else 0; kPollDeviceGone when the
// device has vanished.
LAJ818_API uint8_t GetTrigStat1(const uint8_t* present, const uint8_t* podMode, uint16_t port,
                                int16_t* settings, uint8_t* status) noexcept;
LAJ818_API uint8_t GetTrigStat(const uint8_t* present, const uint8_t* podMode, uint16_t port,
                               int16_t* settings, uint8_t* status) noexcept;

// Read-back into rows 0..3 (and 4) of one data slot; `timeAdj`: `SlotTimeAdj`, at most 10 of
// its entries are written. Result 0, or kReadBackFailed when a block read failed (a board whose
// read failed leaves its rows as they were) or the device has vanished.
inline constexpr int kReadBackFailed = -1;
LAJ818_API int EndCapture1(const uint8_t* present, uint8_t* row0, uint8_t* row1, uint8_t* row2,
                           uint8_t* row3, int32_t unused2, uint8_t unused3, uint16_t port,
                           int16_t* settings, uint8_t* status, uint8_t unused7,
                           const uint8_t* podMode, uint8_t entries, uint8_t unused10,
                           uint8_t unused11, uint8_t clockCode, uint8_t unused13, uint8_t unused14,
                           const int32_t* recLen, const int32_t* levelWord,
                           const uint8_t* levelBits, int32_t trigPos, int32_t unused20,
                           int32_t unused21, uint8_t edgeFlag, int32_t* timeAdj,
                           int32_t unused24) noexcept;
LAJ818_API int EndCapture(const uint8_t* present, int32_t unused2, uint8_t unused3, uint16_t port,
                          int16_t* settings, uint8_t* status, uint8_t unused7,
                          const uint8_t* podMode, uint8_t entries, uint8_t unused10,
                          uint8_t unused11, uint8_t clockCode, uint8_t unused13, uint8_t unused14,
                          const int32_t* recLen, uint8_t* const* pointers, const int32_t* levelWord,
                          const uint8_t* levelBits, int32_t trigPos, int32_t unused20,
                          int32_t unused21, uint8_t edgeFlag, int32_t* timeAdj,
                          int32_t unused24) noexcept;

// Force trigger: register-2 bit 1; the write goes out with the next flush or status read.
LAJ818_API void ForceTrigger1(uint16_t port, int16_t* settings, uint8_t* status) noexcept;
LAJ818_API void ForceTrigger(uint16_t port, int16_t* settings, uint8_t* status) noexcept;

// "ZUZ646" into `model` (7 bytes) and "DLL ver 0.100000" into `version` (17 bytes); result 0.1.
LAJ818_API float GetDLLVersion(char* model, char* version) noexcept;
// Opens the device without probing a board; `out` receives the port's low byte.
LAJ818_API int SetupIO(int32_t unused1, uint16_t port, int32_t* out) noexcept;
// `lengths`: `LaRecLen`, 21 entries; a slot beyond them gives 0 and is not written.
LAJ818_API int32_t GetBufLenDisp(uint8_t slot, const int32_t* lengths, int32_t count) noexcept;
LAJ818_API int32_t GetBufLenFull(const int32_t* lengths, uint8_t slot) noexcept;
LAJ818_API void SetBufLenFull(int32_t* lengths, uint8_t slot, int32_t value) noexcept;
LAJ818_API bool LAPower(uint16_t port, uint8_t on) noexcept;
LAJ818_API void PowerOff1(uint16_t port) noexcept;
LAJ818_API int SetupMemConfig() noexcept;
LAJ818_API double GetRateNS(int32_t type, int32_t code) noexcept;

} // namespace laj818
