#include "ladriver/batch.h"

#include <algorithm>
#include <span>

#include "ladriver/api/la_records.h"
#include "ladriver/la_state.h"
#include "ladriver/registers.h"
#include "usbbridge/command_queue.h"

namespace laj818 {

void DiscardWrite(uint8_t, uint8_t) {}

// Without a device every status read answers 1, as the memory-configuration entry does.
int SetupMemConfigRead() {
    return 1;
}

namespace {

// The batch is a queue of its own, apart from the transport's command queue, sent through the
// transport's packets.
class TransportPackets final : public usbbridge::PacketSink {
  public:
    bool SendPacket(std::span<const uint8_t> packet) override {
        return Transport().UsbSendPacket(packet.data(), packet.size());
    }
};

usbbridge::CommandQueue& Batch() {
    static TransportPackets packets;
    static usbbridge::CommandQueue batch(packets);
    return batch;
}

} // namespace

void LaQueueWrite(uint8_t reg, uint8_t value) {
    // A full trigger-memory download with five or more boards queues more than a 16-bit count
    // holds; the queue sends itself whenever it is full, keeping every write in its order.
    const uint8_t pair[2] = {reg, value};
    Batch().Append(pair);
}

bool LaFlushQueue() {
    if (Batch().size() == 0)
        return false;
    return Batch().Flush();
}

int LaReadStatus() {
    LaFlushQueue();
    Transport().UsbWriteByte(usbbridge::kReqCommand, kCmdUpload);
    return Transport().UsbReadByte(usbbridge::kReqStatus);
}

bool LaReadBlock(uint8_t command, uint32_t count, uint8_t* buffer) {
    LaFlushQueue();
    if (!Transport().UsbWriteByte(usbbridge::kReqCommand, command))
        return false;
    return Transport().UsbBulkRead(buffer, count, {usbbridge::kBulkDirRead, 0, 0, 0}) != 0;
}

void InstallPlaceholderProcs() {
    State().writeProc = &DiscardWrite;
    State().readProc = &SetupMemConfigRead;
}

void InstallBatchProcs() {
    State().writeProc = &LaQueueWrite;
    State().readProc = &LaReadStatus;
}

void WriteReg(uint8_t reg, uint8_t value) {
    State().writeProc(reg, value);
}
void WriteReg1() {
    WriteReg(kRegClock, State().reg1);
}
void WriteReg4() {
    WriteReg(kRegControl4, State().block[kStaReg4Shadow]);
}
void WriteReg8() {
    WriteReg(kRegPod, State().reg8);
}
void SelectBoardSlot(uint8_t mask) {
    WriteReg(kRegBoardSelect, mask);
}

void CommitControl() {
    WriteReg(kRegControl3, State().reg3);
    WriteReg(kRegControl2, State().reg2);
}

void PulseReg3(uint8_t bits) {
    State().reg3 |= bits;
    CommitControl();
    State().reg3 &= static_cast<uint8_t>(~bits);
    CommitControl();
}

int ReadStatus() {
    return State().readProc();
}

void LoadLaShadows(const uint8_t* status) {
    LaState& s = State();
    s.reg3 = status[kStaReg3Shadow];
    s.reg2 = status[kStaReg2Shadow];
    std::copy_n(status, kStaMirrorCount, s.block.begin());
}

void StoreLaShadows(uint8_t* status) {
    const LaState& s = State();
    status[kStaReg3Shadow] = s.reg3;
    status[kStaReg2Shadow] = s.reg2;
    std::copy_n(s.block.begin(), kStaMirrorCount, status);
}

bool IsExpansionMode(const int16_t* settings) {
    return settings[kSetExpansionMode] == ExpansionMarker;
}

} // namespace laj818
