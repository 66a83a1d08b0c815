#pragma once
// Record depth, capture mode and the flags with which the capture loop, the toolbar keys, the
// software-paced capture and the timers talk to each other.

#include <array>
#include <cstdint>

namespace state {

struct AcquisitionSettings {
    std::uint8_t Depth = 0;      // record-depth code 6..9 (depth list index + 6)
    std::int32_t RecLen = 0;     // record length in samples, doubled in one-channel mode
    std::int32_t FftLen = 0;     // RecLen, at most 131072
    std::int32_t DepthStep = 0;  // lower-limit step of the trigger-delay scroll bar
    std::int32_t BlockLen = 0;   // 1024, the unit of the record length
    std::uint8_t MemSel = 0;     // largest zoom step the record depth allows
    std::int32_t onechannel = 0; // 1 = one-channel (interleaved) mode
    std::uint8_t Capture = 0;    // 0 Single, 1 Normal, 2 Auto
    std::int32_t tridelay = 0;   // trigger-delay mode flag
    std::int32_t DelayBase = 0;  // offset of the trigger-delay scroll bar
    std::int32_t DelayScale = 0; // factor of the trigger-delay scroll bar
    std::uint8_t ClockSrc = 0;   // 0 internal, 1 external rising, 2 falling, 6 both edges
    std::int32_t ProbeChanged = 0;
    std::uint8_t StopCapture = 0;
    std::uint8_t TriggerTimeout = 0;
    std::int32_t CaptureCount = 0;
    std::int32_t SettingsReceived = 0;
    std::uint8_t CapDone = 0;
    std::int32_t SoftCaptureRunning = 0;
    std::int32_t SoftPhase = 0;
    std::int32_t SoftPoints = 0;
    std::int32_t SaveCount = 0;
    std::int32_t SaveLimit = 0;
    std::array<std::int32_t, 21> WinTick{}; // per data slot: tick of the last read-back
};

} // namespace state
