/*
 * Answers one poll of a running capture with a small state code. Progress between calls lives in
 * the shared LaState: captureRunning is set by the poll that first finds the not-armed bit clear,
 * and addressLoaded by the following one, which loads the trigger address. Later polls go straight
 * to the status bits. Expansion mode bypasses these stages.
 */
#include "ladriver/api/la_records.h"
#include "ladriver/batch.h"
#include "ladriver/control_sequences.h"
#include "ladriver/end_capture.h"
#include "ladriver/la_state.h"
#include "ladriver/registers.h"

namespace laj818 {
namespace {

constexpr uint8_t kPollNotArmed = 0;
constexpr uint8_t kPollTriggered = 1;
constexpr uint8_t kPollWaiting = 3;
constexpr uint8_t kPollArmed = 4;

uint8_t ReadCaptureState() {
    // A clear triggered bit gives 4 at once; otherwise a second status read picks 1 if the
    // not-armed bit is set, else 3.
    if ((ReadStatus() & kStatusTriggered) == 0)
        return kPollArmed;
    return (ReadStatus() & kStatusNotArmed) != 0 ? kPollTriggered : kPollWaiting;
}

// Loads the trigger address kept by the set-up once the boards report the armed state.
void LoadTriggerAddress() {
    LaState& s = State();
    s.block[kStaReg4Shadow] |= kR4AddressLoad;
    WriteReg4();
    SetTriggerAddress(s.triggerAddress);
    s.addressLoaded = true;
    // Each bit change is committed separately, so the arm bit goes low and then high instead of
    // reaching the boards only as its final value.
    s.reg3 &= static_cast<uint8_t>(~kR3Arm);
    CommitControl();
    s.reg3 |= kR3Arm;
    CommitControl();
    s.reg2 &= static_cast<uint8_t>(~kR2ForceTrigger);
    CommitControl();
    s.reg3 &= static_cast<uint8_t>(~kR3Load);
    CommitControl();
    EndAddressLoad();
}

} // namespace

uint8_t PollTrigger(const uint8_t* present, const uint8_t* podMode, int16_t* settings,
                    uint8_t* status) {
    LaState& s = State();
    SelectBoardSlot(kSelectNone);
    // Here the result is just the queue flush as 1 or 0, whatever boards are present.
    if (IsExpansionMode(settings)) {
        s.block[kStaReg4Shadow] &= static_cast<uint8_t>(~kR4AddressLoad);
        WriteReg4();
        return LaFlushQueue() ? 1 : 0;
    }
    bool anyAnalyzer = false;
    for (int slot = 0; slot < kSlotCount; ++slot)
        anyAnalyzer = anyAnalyzer || (present[slot] == 1 && podMode[slot] != 0);
    if (!anyAnalyzer)
        return kPollWaiting;

    if (!s.captureRunning) {
        if ((ReadStatus() & kStatusNotArmed) != 0) {
            s.lastStatus = kPollNotArmed;
            return kPollNotArmed;
        }
        // Clearing addressLoaded makes the next poll load the address for this run.
        s.captureRunning = true;
        s.addressLoaded = false;
        s.lastStatus = kPollArmed;
        return kPollArmed;
    }

    LoadLaShadows(status);
    if (!s.addressLoaded)
        LoadTriggerAddress();
    if (s.immediateTrigger)
        ForceTriggerBit();
    const uint8_t result = ReadCaptureState();
    StoreLaShadows(status);
    return result;
}

} // namespace laj818
