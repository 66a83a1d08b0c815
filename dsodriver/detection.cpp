/*
 * Searches for a board over USB, powers it up bank by bank, runs the bridge handshake and turns
 * the status bits into a model code and channel layout. FindHardware drives the order: open, power
 * up and handshake, agree on a stable status, derive the model, then preset levels, timebase, mode
 * and DAC words. The steps after the handshake run whether or not a board answered, so the records
 * are filled either way and the result's found flag tells the cases apart. The helpers pass
 * information through the shadow record, above all the last status byte, which has to be read
 * again after each register change it should reflect.
 */
#include "dsodriver/detection.h"

#include <array>

#include "dsodriver/device_ids.h"
#include "dsodriver/front_end.h"
#include "dsodriver/models.h"
#include "dsodriver/serial_frames.h"
#include "dsodriver/timebase.h"

namespace dsow3 {

// The records' link codes are the transport's.
static_assert(kLinkUsb11 == usbbridge::kLinkCodeUsb11 && kLinkUsb20 == usbbridge::kLinkCodeUsb20);

namespace {

// The layout is channel count, then group width: model 38 has two channels with a width of 4. A
// model without a row gets the default of two channels and width 8.
struct LayoutRow {
    uint8_t model;
    ChannelLayout layout;
};
inline constexpr std::array<LayoutRow, 8> kLayouts{{{35, {4, 8}},
                                                    {39, {4, 8}},
                                                    {46, {4, 8}},
                                                    {47, {4, 8}},
                                                    {38, {2, 4}},
                                                    {48, {8, 8}},
                                                    {49, {8, 8}},
                                                    {50, {8, 8}}}};
inline constexpr ChannelLayout kDefaultLayout{2, 8};

inline constexpr int32_t kMergedOffsetDefault = 0x40800;
inline constexpr int32_t kLevelSumPreset = 0xD800;
inline constexpr int32_t kDacWordUnset = 0xFFFF;
inline constexpr int32_t kPowerUpThreshold = 1800;
inline constexpr uint32_t kPowerSettleMs = 50;
inline constexpr int kStatusReads = 200;
inline constexpr int kStatusRunNeeded = 6;
inline constexpr uint8_t kFunctionSelectIndex = 16;
inline constexpr uint8_t kFunctionOscilloscope = 4;
inline constexpr uint8_t kHandshakeHigh = 255;
inline constexpr uint8_t kHandshakeLow = 0;
inline constexpr int kDetectTimebaseRate = 8;

// A row's want is kAny to accept both values, 1 to require true, and any other value to require
// false.
bool Matches(int8_t want, bool value) {
    return want == kAny || (want == 1) == value;
}

// Mark 0x5A5B selects the generic driver and 0x5A5C the still-image one. Any other value also
// gives the generic driver, but leaves kOtherPlatform at 1. FindHardware overwrites the mark with
// the result, so it must be read first.
int DriverKindOf(DsoContext& ctx) {
    const int32_t mark = ctx.St(state::kDriverKind);
    ctx.Sh(shadow::kOtherPlatform) = 0;
    if (mark == kDriverKindMark + 1)
        return usbbridge::kDriverGeneric;
    if (mark == kDriverKindMark + 2)
        return usbbridge::kDriverStillImage;
    ctx.Sh(shadow::kOtherPlatform) = 1;
    return usbbridge::kDriverGeneric;
}

// Stops at the first identifier pair that opens and leaves that device open, so the table's order
// decides which board wins when several are attached.
bool OpenBoard(DsoContext& ctx, int driverKind) {
    for (const platform::usb::UsbIds& ids : kBoardIds)
        if (ctx.Usb().UsbOpenDevice(ids.vendor, ids.product, driverKind))
            return true;
    return false;
}

// Status bit 4 follows bit 7 of the control register on a bank that answers: with the probe bit
// set the status shows it, and it clears once the bit is cleared.
bool ProbeFollows(DsoContext& ctx) {
    // Judges the status byte the caller has just read, so a ReadStatus must come directly before
    // the call. If the bit is not set, the control register stays untouched.
    if (!(ctx.Sh(shadow::kLastStatus) & kStatusProbe))
        return false;
    ctx.ClearBits(Reg::Control, 0, kControlProbe);
    ReadStatus(ctx);
    return !(ctx.Sh(shadow::kLastStatus) & kStatusProbe);
}

// The bank select is flushed before the strobe is cleared, so that the clear reaches the chosen
// bank. The second flush comes before the delay, otherwise the 50 ms would pass with the write
// still queued.
void PowerBank(DsoContext& ctx, uint8_t bank) {
    ctx.SelectBank(bank);
    ctx.Flush();
    ctx.ClearBits(Reg::TrigControl, 0, kTrigStrobe);
    ctx.Flush();
    DelayMs(kPowerSettleMs);
}

bool Handshake(DsoContext& ctx) {
    // Reads twice after each write and judges only the second byte; the first is discarded.
    auto secondRead = [&](uint8_t value) {
        ctx.Usb().UsbWriteByte(usbbridge::kReqWriteHandshake, value);
        ctx.Usb().UsbReadByte(usbbridge::kReqReadHandshake);
        return ctx.Usb().UsbReadByte(usbbridge::kReqReadHandshake);
    };
    // The probe bit must read set after writing 255 and clear after writing 0. A second bank found
    // earlier overrides both tests, though the writes and reads still take place, so the bank
    // probe has to run before this.
    const bool secondBank = ctx.Sh(shadow::kSecondBank) == 1;
    if (!((secondRead(kHandshakeHigh) & kStatusProbe) || secondBank))
        return false;
    return !(secondRead(kHandshakeLow) & kStatusProbe) || secondBank;
}

// Powers the board up, probes the second bank and the eight-channel board, and checks the
// bridge. Returns whether the handshake passed; `probe` tells whether eight channels answered.
bool PowerUpAndHandshake(DsoContext& ctx, bool& eightChannelProbe) {
    ctx.SelectBank(kBankIdle);
    ctx.SetBits(Reg::PowerReadMode, 0, kPowerAnalog);
    ctx.SetBits(Reg::Mode, 0, kModeLogic8);
    LoadLevelDac(ctx, 0, 0, kPowerUpThreshold);
    PowerBank(ctx, kBankFirst);

    ctx.Put(Reg::Control, 0, kProbeControl);
    ctx.Sh(shadow::kSecondBank) = 0;
    ctx.Sh(shadow::kSecondBankFlag) = 0;
    ReadStatus(ctx);
    ctx.St(state::kHardwareVersion) = ctx.Sh(shadow::kLastStatus) & kStatusVersion;
    ReadStatus(ctx);
    // Both second-bank flags were zeroed above, so a board without this answer does not keep them
    // from an earlier detection.
    if (ProbeFollows(ctx)) {
        ctx.Sh(shadow::kSecondBank) = 1;
        ctx.Sh(shadow::kSecondBankFlag) = 1;
    }

    PowerBank(ctx, kBankSecond);
    ctx.Put(Reg::Control, 0, kProbeControl);
    ReadStatus(ctx);
    if (ProbeFollows(ctx)) {
        // A fresh read is needed because ProbeFollows left the status taken with the probe bit
        // cleared. Eight channels count as present only if this bank also reports non-zero version
        // bits.
        ReadStatus(ctx);
        eightChannelProbe = (ctx.Sh(shadow::kLastStatus) & kStatusVersion) != 0;
    }
    // Returns to the first bank before the handshake, whatever the second one answered.
    ctx.SelectBank(kBankFirst);
    return Handshake(ctx);
}

// Accepts a status once its low three bits have repeated six times in a row; any change restarts
// the count at 0. A new non-zero pattern thus needs seven equal reads, while 0 needs only six at
// the start because `previous` begins at 0. If 200 reads bring no such run, the shadow fields keep
// their former values.
void AgreeOnStatus(DsoContext& ctx) {
    int previous = 0;
    int run = 0;
    for (int n = 0; n < kStatusReads; ++n) {
        ReadStatus(ctx);
        const uint8_t status = ctx.Sh(shadow::kLastStatus);
        const int bits = status & 7;
        run = bits == previous ? run + 1 : 0;
        if (run == kStatusRunNeeded) {
            // The fields hold masked bits rather than 0 or 1, which is why the family and memory
            // class are later tested against zero.
            ctx.Sh(shadow::kFamilyBit) = status & kStatusFamily;
            ctx.St(state::kTriggerLevelCount) = (status & kStatus512Levels) ? 512 : 2;
            ctx.Sh(shadow::kMemoryClass) = status & kStatusMemoryClass;
            ctx.Sh(shadow::kStatusBit1) = status & kStatusFamily;
            ctx.Sh(shadow::kFourChannel) = status & kStatusFourChannel;
            return;
        }
        previous = bits;
    }
}

} // namespace

// The first matching row wins. The probe must match exactly, as it has no kAny case.
uint8_t DeriveModelCode(const ModelBits& bits) {
    for (const ModelRow& row : kModelRows)
        if (Matches(row.family, bits.family) && Matches(row.memoryClass, bits.memoryClass) &&
            Matches(row.fourChannel, bits.fourChannel) && row.probe == bits.eightChannelProbe)
            return row.code;
    return kNoInstrumentModel; // unreachable: the rows cover every combination
}

ChannelLayout ChannelLayoutOf(uint8_t foundModel) {
    for (const LayoutRow& row : kLayouts)
        if (row.model == foundModel)
            return row.layout;
    return kDefaultLayout;
}

DetectionResult FindHardware(DsoContext& ctx) {
    DetectionResult result;
    // Set before the search starts, so it does not tell whether a board was found.
    ctx.Sh(shadow::kDetected) = 1;
    ctx.Sh(shadow::kInterleave) = 0;
    ctx.Sh(shadow::kCalReferenceStored) = 0;
    const int driverKind = DriverKindOf(ctx);
    ctx.St(state::kDriverKind) = driverKind;

    ctx.Sh(shadow::kDetectMarker) = 255;
    for (std::size_t k = 0; k < shadow::kChannelMapSize; ++k) {
        ctx.Sh(shadow::kChannelMap + k) = static_cast<uint8_t>(k);
        ctx.Sh(shadow::kChannelMap2 + k) = static_cast<uint8_t>(k);
    }
    ctx.St(state::kRawPassOffset) = 0;
    ctx.St(state::kMergedOffset) = kMergedOffsetDefault;
    bool eightChannelProbe = false;
    // A handle of an earlier detection is closed first: the device is opened anew.
    ctx.Usb().UsbClose();
    // The null registers stay selected until a device has opened, so the later steps can run
    // without one.
    ctx.Usb().UseNullRegisters();
    ctx.Sh(shadow::kInterfaceCode) = kInterfaceNone;
    ctx.Sh(shadow::kLinkCode) = kLinkNone;

    if (OpenBoard(ctx, driverKind)) {
        ctx.Usb().UseUsbRegisters();
        if (PowerUpAndHandshake(ctx, eightChannelProbe)) {
            ctx.Sh(shadow::kInterfaceCode) = kInterfaceUsb;
            result.found = true;
            result.handshake = true;
            // Filled with consecutive port numbers counting up from kFirstStatusPort, only once
            // the handshake has passed.
            for (std::size_t n = 0; n < state::kStatusRegisterCount; ++n)
                ctx.St(state::kStatusRegisters + n) = kFirstStatusPort + static_cast<int32_t>(n);
            ctx.Usb().UsbWriteIndexedByte(kFunctionSelectIndex, kFunctionOscilloscope);
            // A failed link read leaves the kind at USB 2.0.
            int kind = 2;
            ctx.Usb().UsbReadLinkKind(kind);
            ctx.Sh(shadow::kLinkCode) = usbbridge::LinkCodeOf(kind);
            ReadStatus(ctx);
        } else {
            ctx.Usb().UsbClose();
        }
    }

    AgreeOnStatus(ctx);
    const uint8_t model =
        DeriveModelCode({ctx.Sh(shadow::kFamilyBit) != 0, ctx.Sh(shadow::kMemoryClass) != 0,
                         ctx.Sh(shadow::kFourChannel) == 1, eightChannelProbe});
    // The shadow takes the derived code even when nothing was found, and SetTimebase below uses
    // it. The result reports 0 and kNoInstrumentModel in that case, and 0 leads to the default
    // layout.
    ctx.Sh(shadow::kModelCode) = model;
    result.foundModel = result.found ? model : 0;
    result.ownModel = result.found ? model : kNoInstrumentModel;

    const ChannelLayout layout = ChannelLayoutOf(result.foundModel);
    ctx.Sh(shadow::kChannelCount) = layout.count;
    ctx.Sh(shadow::kGroupWidth) = layout.width;
    result.channelCount = layout.count;
    result.groupWidth = layout.width;

    // The range includes its last element; the one excepted element keeps its value across
    // detection.
    for (std::size_t e = state::kLevelSums; e <= state::kLevelSumsLast; ++e)
        if (e != state::kLevelSumKeptAtDetection)
            ctx.St(e) = kLevelSumPreset;
    SetTimebase(ctx, ctx.Sh(shadow::kModelCode), kClockInternal, kDetectTimebaseRate);

    // Each Put issues its own register write, so the read-select bit drops one write before the
    // block-read bit.
    ctx.Put(Reg::Mode, 0, static_cast<uint8_t>(ctx.Shadow(Reg::Mode) & ~kModeReadSelect));
    ctx.Put(Reg::Mode, 0, static_cast<uint8_t>(ctx.Shadow(Reg::Mode) & ~kModeBlockRead));
    ctx.Put(
        Reg::Control, 0,
        static_cast<uint8_t>(ctx.Shadow(Reg::Control) & ~(kControlStatusSelect | kControlStart)));
    ctx.Write(Reg::Control);
    ctx.ClearBits(Reg::Control, 0, kControlStatusSelect);

    // The words must be in the record before LoadOffsetDacs is called, so that values from an
    // earlier session are gone by then.
    for (int p = 0; p < 4; ++p) {
        ctx.St(OffsetDacElement(p)) = kDacWordUnset;
        ctx.St(GainTrimElement(p)) = kDacWordUnset;
    }
    LoadOffsetDacs(ctx);
    ctx.Flush();

    ctx.SelectBank(kBankIdle);
    ctx.ClearBits(Reg::Control, 0, kControlStatusSelect);
    ctx.SetBits(Reg::Mode, 0, kModeLogic8);
    LoadLevelDac(ctx, 0, 0, kPowerUpThreshold);
    ctx.Flush();
    return result;
}

// Keeps the shadow flag and the mode bit in step, then flushes so the change does not wait in the
// queue; the flush's result is returned.
int32_t ChangeTo8La(DsoContext& ctx, int32_t on) {
    ctx.Sh(shadow::kLogic8) = static_cast<uint8_t>(on);
    if (on != 0)
        ctx.SetBits(Reg::Mode, 0, kModeLogic8);
    else
        ctx.ClearBits(Reg::Mode, 0, kModeLogic8);
    return ctx.Flush();
}

} // namespace dsow3
