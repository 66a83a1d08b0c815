// What the capture loop decides without a window: the status texts, the trigger-wait interval,
// when to force the trigger, how the capture mode ends a run, the repeat save's file names and
// the view captions stamped at the end of a run.
#pragma once

#include <cstdint>
#include <string>

namespace acquisition {

// The oscilloscope poll's answers.
inline constexpr std::uint8_t kPollPreTrigger = 0;
inline constexpr std::uint8_t kPollFilling = 2;
inline constexpr std::uint8_t kPollWaiting = 3;
inline constexpr std::uint8_t kPollComplete = 6;
inline constexpr std::uint8_t kPollNextPass = 8; // an equivalent-time pass merged, more needed

// Texts of the toolbar's "Status" box.
inline constexpr char kStatusPreTrigger[] = "Filling Pre_Trigger";
inline constexpr char kStatusWaiting[] = "Waiting for  Trigger";
inline constexpr char kStatusFilling[] = "Trigger Filling Buffer";
inline constexpr char kStatusGettingData[] = "Getting data";
inline constexpr char kStatusCompleted[] = "Completed";
inline constexpr char kStatusDeviceGone[] = "Hardware not answering: capture stopped";
inline constexpr char kStatusSaveFailed[] = "Repeat save failed: "; // followed by the file name

// Capture modes.
inline constexpr std::uint8_t kModeSingle = 0;
inline constexpr std::uint8_t kModeNormal = 1;
inline constexpr std::uint8_t kModeAuto = 2;

// The trigger-wait timer's interval in ms by sample-clock index: 50, from index 14 400, from
// index 23 800.
int TriggerWaitInterval(std::uint8_t rateIdx);

// The time in ms between two polls of a wait that lasts: 10, from index 14 20, from index 23
// 40; short beside a record's duration at those rates and beside the screen's refresh.
int PollInterval(std::uint8_t rateIdx);

// Whether the trigger is forced before a poll of the trigger wait.
struct ForceInputs {
    std::uint8_t capture;        // capture mode
    std::uint8_t triggerTimeout; // the trigger-wait timer ticked
    std::int32_t laJ313mode;     // the logic-analyzer expansion is in use
    std::int32_t trigboardsource;
    std::uint8_t trigLanesAllX; // no enabled analyzer lane of any word holds a condition
    std::uint8_t trigCh;
    std::uint8_t analogCount;
};
bool ForceBeforeWaitingPoll(const ForceInputs& in);

// CaptureCount after a pass: counted unless a settings change ended it; 0 (the run ends) in
// Single mode at a real-time rate, and in Single mode when an equivalent-time record completed.
std::int32_t CountAfterPass(std::int32_t count, bool settingsChanged, std::uint8_t clockCode,
                            std::uint8_t capture, std::uint8_t status);

// The number as the program writes it into texts: a blank before a non-negative number, a minus
// sign before a negative one.
std::string SignedNumber(std::int32_t n);

// A view caption stamped with the time of its data: the caption's first 15 characters, then
// "   time of last data=", the date, two blanks, the time, "  =", the tick and "ms".
std::string StampedCaption(const std::string& caption, const std::string& date,
                           const std::string& time, std::int32_t tick);

} // namespace acquisition
