// The batch of register writes on top of the USB bridge transport, the register writers and the
// shadow load and store around the capture calls.
#pragma once

#include <cstdint>

namespace laj818 {

// Register-access procedures: the placeholders in use while no device is open, and the batch
// procedures installed when a device answered.
void DiscardWrite(uint8_t reg, uint8_t value);
int SetupMemConfigRead();
void LaQueueWrite(uint8_t reg, uint8_t value);
int LaReadStatus();
void InstallPlaceholderProcs();
void InstallBatchProcs();

// Sends the batch in packets of at most 64 bytes; true when something was sent and every packet
// went out.
bool LaFlushQueue();
// Flush, the command byte, then a bulk read of `count` bytes; true when the command went out and
// the read arrived whole.
bool LaReadBlock(uint8_t command, uint32_t count, uint8_t* buffer);

// One writer per register, each through the write procedure in use.
void WriteReg(uint8_t reg, uint8_t value);
void WriteReg1();
void WriteReg4();
void WriteReg8();
void SelectBoardSlot(uint8_t mask);
// Register 3, then register 2, from their shadows.
void CommitControl();
// Shadow register 3 with `bits` set, committed, then cleared and committed again.
void PulseReg3(uint8_t bits);
inline uint8_t SlotMask(int slot) {
    return static_cast<uint8_t>(1u << slot);
}

// A status read through the read procedure in use: 0..255, or -1 when it failed.
int ReadStatus();

// The shadows and the mirrored configuration block between the library and `LaStatus`.
void LoadLaShadows(const uint8_t* status);
void StoreLaShadows(uint8_t* status);

// True when `LaSettings` element 1015 holds the expansion marker.
bool IsExpansionMode(const int16_t* settings);

} // namespace laj818
