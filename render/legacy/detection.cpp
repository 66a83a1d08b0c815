/*
 * Looks for the board on USB, fills both records with their starting values and works out the
 * model code. DetectHardware opens the device, checks it with a handshake and selects USB or null
 * registers. SettleStatus then has to run before DeriveModel, which reads the status bits it
 * keeps. The sums are preset before the first measurement. Without a board the same steps run on
 * the null registers, and `found` tells the caller the difference.
 */
#include "render/legacy/detection.h"

#include <array>

#include "platform/clock.h"
#include "render/legacy/calibration.h"
#include "render/legacy/front_end.h"
#include "render/legacy/models.h"
#include "scopecore/device_ids.h"

namespace outr5::legacy {

// The records' link codes are the transport's.
static_assert(kLinkUsb11 == usbbridge::kLinkCodeUsb11 && kLinkUsb20 == usbbridge::kLinkCodeUsb20);

namespace {

inline constexpr int32_t kRecordBaseAtDetection = 0x80400;
inline constexpr uint8_t kDetectMark = 0xFF;
inline constexpr uint8_t kHandshakeHigh = 0xFF;
inline constexpr uint8_t kHandshakeLow = 0;
inline constexpr uint8_t kHandshakeBit = 0x10;
inline constexpr uint8_t kLinkIndex = 15;
inline constexpr uint8_t kLinkEnable = 1;
inline constexpr int kStatusReads = 200;
inline constexpr int kAgreementsNeeded = 6;
inline constexpr uint8_t kSettleBits = 0x07;
inline constexpr uint8_t kModeAllSet = 0xFF;  // pulsed on the mode register once a device answers
inline constexpr int32_t kSumPreset = 0xFB00; // 502 samples at row 128
inline constexpr int32_t kDetectRateIdx = 11;
inline constexpr int32_t kOffsetCodePreset = 4000;
inline constexpr uint8_t kThresholdPreset = 250;
// The older board answers every identifier pair of the shared table but the second.
inline constexpr std::size_t kSkippedIdEntry = 1;

// Each phase writes a value and expects bit 0x10 of the answer to follow it: set after 0xFF, clear
// after 0. The first read of a phase is dropped and the second one decides; a negative result, a
// failed read, fails the handshake.
bool Handshake(usbbridge::UsbTransport& usb) {
    auto phase = [&](uint8_t value, bool bitSet) {
        usb.UsbWriteByte(usbbridge::kReqWriteHandshake, value);
        usb.UsbReadByte(usbbridge::kReqReadHandshake);
        const int second = usb.UsbReadByte(usbbridge::kReqReadHandshake);
        return second >= 0 && ((second & kHandshakeBit) != 0) == bitSet;
    };
    return phase(kHandshakeHigh, true) && phase(kHandshakeLow, false);
}

// Tries the identifier pairs in table order and stops at the first that opens. That device stays
// open, so the caller must close it if the handshake fails.
bool OpenBoard(usbbridge::UsbTransport& usb, int32_t driverKind) {
    for (std::size_t n = 0; n < scopecore::kBoardIds.size(); ++n) {
        if (n == kSkippedIdEntry)
            continue;
        if (usb.UsbOpenDevice(scopecore::kBoardIds[n].vendor, scopecore::kBoardIds[n].product,
                              driverKind))
            return true;
    }
    return false;
}

void SetRegisterNumbers(Context& ctx) {
    for (std::size_t n = 0; n < state::kRegisterNumberCount; ++n)
        ctx.St(state::kRegisterNumbers + n) = kFirstRegisterNumber + static_cast<int32_t>(n);
}

// The identification bits of a settled status byte and the bytes that keep them (each holds the
// masked bit).
struct KeptStatusBit {
    std::size_t element;
    uint8_t mask;
};
inline constexpr std::array<KeptStatusBit, 5> kKeptStatusBits{{
    {shadow::kStatusBit2, 0x04},
    {shadow::kStatusBit1, 0x02},
    {shadow::kStatusBit1Copy, 0x02},
    {shadow::kStatusBit3, 0x08},
    {shadow::kStatusBit0, 0x01},
}};
// The status bit the model's first test reads.
inline constexpr uint8_t kStatusFirstTest = 0x01;

// Waits for six agreements in a row on the low three status bits. As `previous` starts at 0, a
// steady 0 needs six reads and another steady value seven. If 200 reads bring no agreement, the
// kept bytes stay as they were. Bit 3 is not compared; it is taken from the last read.
void SettleStatus(Context& ctx) {
    int agreements = 0;
    uint8_t previous = 0;
    for (int read = 0; read < kStatusReads; ++read) {
        ReadStatus(ctx);
        const uint8_t bits = ctx.Sh(shadow::kLastStatus) & kSettleBits;
        agreements = bits == previous ? agreements + 1 : 0;
        previous = bits;
        if (agreements >= kAgreementsNeeded) {
            const uint8_t status = ctx.Sh(shadow::kLastStatus);
            for (const KeptStatusBit& kept : kKeptStatusBits)
                ctx.Sh(kept.element) = status & kept.mask;
            return;
        }
    }
}

inline constexpr int kFourPairs = 4;

// A negative `want` accepts either value; otherwise 1 asks for a set bit and 0 for a clear one.
bool Wants(int8_t want, bool value) {
    return want < 0 || (want == 1) == value;
}

} // namespace

// Neither loop stops at a match, so the last matching row wins and the order of both tables
// matters. When bit 1 is clear, the result of the probe rows stands; otherwise a matching bit row
// replaces it.
uint8_t DeriveModel(Context& ctx) {
    uint8_t model = kDefaultModel;
    if (ctx.Sh(shadow::kLastStatus) & kStatusFirstTest)
        model = kStatusBitZeroModel;
    // The probe runs afresh for each test, as the board answers it.
    for (const ProbeRow& row : kProbeRows)
        if (ProbeChannelPairs(ctx) == row.pairs)
            model = row.model;
    if (ctx.Sh(shadow::kStatusBit1) == 0)
        return model;
    const bool bit3 = ctx.Sh(shadow::kStatusBit3) != 0;
    const bool bit2 = ctx.Sh(shadow::kStatusBit2) != 0;
    const bool bit0 = (ctx.Sh(shadow::kLastStatus) & kStatusFirstTest) != 0;
    for (const BitOneRow& row : kBitOneRows)
        if (Wants(row.bit3, bit3) && Wants(row.bit2, bit2) && Wants(row.bit0, bit0))
            model = ProbeChannelPairs(ctx) == kFourPairs ? row.modelFourPairs : row.model;
    return model;
}

uint8_t DetectHardware(Context& ctx, uint8_t& found, int32_t driverKind) {
    usbbridge::UsbTransport& usb = ctx.Usb();
    ctx.St(state::kDetectionTick) = static_cast<int32_t>(platform::GetTickCount());
    ctx.Sh(shadow::kDetected) = 1;
    ctx.Sh(shadow::kDetectMarker) = kDetectMark;
    ctx.St(state::kDriverKind) = driverKind;
    for (std::size_t k = 0; k < shadow::kChannelMapSize; ++k) {
        ctx.Sh(shadow::kChannelMap + k) = static_cast<uint8_t>(k);
        ctx.Sh(shadow::kChannelMap2 + k) = static_cast<uint8_t>(k);
    }
    ctx.St(state::kRawBase) = 0;
    ctx.St(state::kRecordBase) = kRecordBaseAtDetection;
    ctx.Sh(shadow::kInterfaceCode) = 0;
    ctx.Sh(shadow::kLinkCode) = 0;
    // Selected before the search, so that register accesses stay on the null registers if no board
    // is found.
    usb.UseNullRegisters();

    bool present = false;
    if (OpenBoard(usb, driverKind)) {
        if (Handshake(usb)) {
            present = true;
        } else {
            usb.UsbClose();
        }
    }
    if (present) {
        ctx.Sh(shadow::kInterfaceCode) = kInterfaceUsb;
        usb.UseUsbRegisters();
        ctx.Sh(shadow::kTransport) = kTransportUsb;
        ctx.Sh(shadow::kEppFlag) = 0;
        SetRegisterNumbers(ctx);
        usb.UsbWriteIndexedByte(kLinkIndex, kLinkEnable);
        int kind = 0;
        usb.UsbReadLinkKind(kind);
        ctx.Sh(shadow::kLinkCode) = static_cast<uint8_t>(usbbridge::LinkCodeOf(kind));
        ctx.Put(kModeFamily, 0, kModeAllSet);
        ctx.Put(kModeFamily, 0, 0);
        ReadStatus(ctx);
    } else {
        // No parallel-port transport is built: without a USB device no board is present.
        ctx.Sh(shadow::kTransport) = 0;
        ctx.Sh(shadow::kPortKind) = 0;
        SetRegisterNumbers(ctx);
    }

    SettleStatus(ctx);
    const uint8_t model = DeriveModel(ctx);
    ctx.Sh(shadow::kModelCode) = model;
    if (present)
        ctx.Sh(shadow::kEppFlag) = 0;
    // Only `found` is 0 without a board; the return value is still the derived model code.
    found = present ? model : 0;

    // Presets that leave offsets alone: two of them total 128512, which OffsetStep divides by 502
    // to get exactly 256, and a mean of 128 counts as centred. One element keeps its earlier
    // value.
    for (std::size_t e = state::kSums; e < state::kSums + state::kSumCount; ++e)
        if (e != state::kSumKeptAtDetection)
            ctx.St(e) = kSumPreset;
    MeasureCalibration(ctx, model, kDetectRateIdx);
    for (int code = 0; code < 4; ++code)
        ctx.St(OffsetDacElement(code)) = kOffsetCodePreset;
    const uint8_t thresholds[4] = {kThresholdPreset, kThresholdPreset, kThresholdPreset,
                                   kThresholdPreset};
    LoadOffsetDacs(ctx, model, thresholds);
    usb.UsbFlushQueue();
    return model;
}

} // namespace outr5::legacy
