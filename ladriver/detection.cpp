#include "ladriver/detection.h"

#include <algorithm>
#include <array>
#include <span>

#include "ladriver/api/la_records.h"
#include "ladriver/batch.h"
#include "ladriver/la_state.h"
#include "ladriver/registers.h"
#include "ladriver/usb_id_table.h"

namespace laj818 {

// The records' link codes are the transport's.
static_assert(kLinkUsb11 == usbbridge::kLinkCodeUsb11 && kLinkUsb20 == usbbridge::kLinkCodeUsb20);
namespace {

// Board kind by the low two bits of the second probe status.
constexpr std::array<uint8_t, 4> kKindByProbeBits{kKind1M, kKind512K, kKind256K, kKind128K};
constexpr uint8_t kIndexedRequestIndex = 16;
constexpr uint8_t kIndexedAnalyzerValue = 8;
constexpr int kWakeToggles = 200;

// Opens the device under the first pair of `ids` that answers. An earlier handle is closed
// first, so that detecting again after a reset does not leave it behind.
bool OpenDevice(std::span<const UsbIds> ids, int driverKind) {
    usbbridge::UsbTransport& usb = Transport();
    if (usb.IsOpen())
        usb.UsbClose();
    for (const UsbIds& id : ids)
        if (usb.UsbOpenDevice(id.vendor, id.product, driverKind))
            return true;
    return false;
}

void SetLinkCode(uint8_t* status, uint8_t code) {
    State().block[kBlkLinkCode] = code;
    status[kStaLinkCode] = code;
}

// Request 0x8C (index 16, value 8) tells the bridge that the analyzer is in use.
bool AnnounceAnalyzer() {
    return Transport().UsbWriteIndexedByte(kIndexedRequestIndex, kIndexedAnalyzerValue);
}

} // namespace

uint8_t ProbeBoardKind(uint8_t& probe) {
    LaState& s = State();
    LaFlushQueue();
    s.reg3 &= static_cast<uint8_t>(~(kR3InternalClock | kR3PodPower | kR3ProbeSecond));
    CommitControl();
    const int first = ReadStatus();
    if ((first & kStatusNoBoard) == 0)
        return kKindNone;
    s.reg3 |= kR3ProbeSecond;
    CommitControl();
    const int second = ReadStatus();
    probe = static_cast<uint8_t>(second & kStatusPodDetect);
    LaFlushQueue();
    // A failed read (-1) has bit 6 set and ends here: no board.
    if ((second & kStatusNoBoard) != 0)
        return kKindNone;
    s.block[kStaSlotInfo] = static_cast<uint8_t>((second >> 2) & 3);
    return kKindByProbeBits[second & 3];
}

uint8_t FindBoards(uint8_t* present, uint8_t* kinds, uint8_t* infos, uint8_t* probeByte,
                   int16_t* settings, uint8_t* status, int16_t driverKind) {
    LaState& s = State();
    InstallPlaceholderProcs();
    settings[kSetDriverKind] = driverKind;
    status[kStaPortCode] = 0;
    status[kStaLink] = 0;
    const bool expansion = IsExpansionMode(settings);

    if (!OpenDevice(kDetectionIds, driverKind)) {
        // The present flags and the expansion kind are what the program decides on; with no
        // device they must not keep an earlier detection's boards.
        std::fill_n(present, kSlotCount, uint8_t{0});
        if (expansion)
            status[kStaExpansionKind] = 0;
        return 0;
    }
    InstallBatchProcs();
    SetLinkCode(status, kLinkUsb11);
    // A capture cut short by a lost device leaves its control bits (armed, running) in the
    // shadow; a board found now starts from none of them, or it would be probed while armed.
    s.reg3 = 0;

    uint8_t memoryCode = kMemCode1M;
    int count = 0;
    uint8_t result = kKindNone;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        present[slot] = 0;
        SelectBoardSlot(SlotMask(slot));
        result = ProbeBoardKind(*probeByte);
        kinds[slot] = result;
        infos[slot] = s.block[kStaSlotInfo];
        if (result != kKindNone) {
            present[slot] = 1;
            ++count;
        }
        if (memoryCode == kMemCode1M && result == kKind512K)
            memoryCode = kMemCode512K;
        else if (result == kKind256K)
            memoryCode = kMemCode256K;
    }
    s.probeBit7 = *probeByte;
    SelectBoardSlot(kSelectNone);

    bool expansionAnswered = false;
    if (expansion) {
        result = ProbeBoardKind(*probeByte);
        status[kStaExpansionKind] = 0;
        std::fill_n(present, kSlotCount, uint8_t{0});
        if (result >= 1 && result <= kKind128K) {
            status[kStaExpansionKind] = result;
            present[0] = 1;
            expansionAnswered = true;
        }
        // The library's own memory code follows at the next shadow load.
        status[kStaMemoryCode] = result;
        status[kStaSlotInfo] = infos[0];
    } else {
        s.block[kStaMemoryCode] = memoryCode;
        status[kStaMemoryCode] = memoryCode;
        status[kStaSlotInfo] = infos[0];
    }

    // The device is closed only when nothing will use it: an answering expansion board is used by
    // the program even when no slot board answered.
    if (count == 0 && !expansionAnswered) {
        Transport().UsbClose();
        InstallPlaceholderProcs();
        return 0;
    }

    status[kStaPortCode] = kPortUsb;
    AnnounceAnalyzer();
    int linkKind = 0;
    Transport().UsbReadLinkKind(linkKind);
    const uint8_t link = usbbridge::LinkCodeOf(linkKind);
    status[kStaLink] = link;
    SetLinkCode(status, link);

    SelectBoardSlot(kSelectAll);
    s.reg8 &= static_cast<uint8_t>(~kR8PodBits);
    WriteReg8();
    SelectBoardSlot(kSelectNone);
    LaFlushQueue();
    return result;
}

uint8_t ProbeSelectedBoard(int16_t* settings, uint8_t* status, int16_t driverKind) {
    LaState& s = State();
    InstallPlaceholderProcs();
    settings[kSetDriverKind] = driverKind;
    std::array<UsbIds, kDetectionIds.size() - kSkippedByFinding> ids{};
    ids[0] = kDetectionIds[0];
    std::copy(kDetectionIds.begin() + 2, kDetectionIds.end(), ids.begin() + 1);
    if (!OpenDevice(ids, driverKind))
        return s.lastStatus;
    InstallBatchProcs();
    SetLinkCode(status, kLinkUsb11);
    for (int i = 0; i < kWakeToggles; ++i) {
        s.reg3 &= static_cast<uint8_t>(~kR3PodPower);
        CommitControl();
        s.reg3 |= kR3PodPower;
        CommitControl();
    }
    status[kStaPortCode] = 0;
    status[kStaLink] = 0;
    // The probe bit lands in the low byte of `LaSettings` element 0.
    uint8_t probe = static_cast<uint8_t>(settings[kSetProbeResult] & 0xFF);
    s.lastStatus = ProbeBoardKind(probe);
    settings[kSetProbeResult] = static_cast<int16_t>((settings[kSetProbeResult] & 0xFF00) | probe);
    return s.lastStatus;
}

int OpenWithoutProbe(uint16_t port, int32_t* out) {
    *out = port & 0xFF;
    State().block[kBlkLinkCode] = kLinkUsb11;
    if (!OpenDevice(std::span(kDetectionIds).first(kSetupIoIdCount), usbbridge::kDriverGeneric))
        return 0;
    InstallBatchProcs();
    AnnounceAnalyzer();
    return 1;
}

} // namespace laj818
