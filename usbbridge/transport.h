// The USB bridge transport: control requests, the register command queue and bulk transfers to
// the boards behind the bridge chip. Each library holds one UsbTransport as its module state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/usb.h"
#include "usbbridge/command_queue.h"

namespace usbbridge {

// Vendor requests of the bridge.
inline constexpr uint8_t kReqBulkHeader = 0x82;
inline constexpr uint8_t kReqCommand = 0x83; // register pairs, or one command byte
inline constexpr uint8_t kReqStatus = 0x84;
inline constexpr uint8_t kReqWrite85 = 0x85;
inline constexpr uint8_t kReqReadHandshake = 0x86;
inline constexpr uint8_t kReqWriteLast = 0x87; // also kept as UsbLastByte
inline constexpr uint8_t kReqWriteHandshake = 0x88;
inline constexpr uint8_t kReqWrite89 = 0x89;
inline constexpr uint8_t kReqRead8A = 0x8A;
inline constexpr uint8_t kReqWrite8B = 0x8B;
inline constexpr uint8_t kReqIndexedWrite = 0x8C;
inline constexpr uint8_t kReqLinkKind = 0x8E;

inline constexpr uint32_t kBulkChunkSize = 61440;
inline constexpr std::size_t kBulkHeaderSize = 8;
// Header bytes 4..7: the chunk's byte count (32-bit), or in the sized form the element size and
// the element count (16-bit each).
inline constexpr std::size_t kBulkCountOffset = 4;
inline constexpr std::size_t kBulkElementCountOffset = 6;

// Bit 3 of the link byte (request 0x8E) is set on a USB 1.1 link.
inline constexpr uint8_t kLinkFullSpeedBit = 0x08;
inline constexpr int kLinkKindFullSpeed = 1;
inline constexpr int kLinkKindHighSpeed = 2;
// The link codes the drivers keep in their records: USB 1.1 for a full-speed link, USB 2.0 for
// any other kind (also when the kind could not be read).
inline constexpr uint8_t kLinkCodeUsb11 = 3;
inline constexpr uint8_t kLinkCodeUsb20 = 4;
constexpr uint8_t LinkCodeOf(int kind) {
    return kind == kLinkKindFullSpeed ? kLinkCodeUsb11 : kLinkCodeUsb20;
}

// A queued register read's status byte arrives XORed with this.
inline constexpr uint8_t kStatusXor = 0xC0;
// Registers above 255 are queued as this.
inline constexpr uint8_t kHighestRegister = 0xFF;
// Path indexes tried when opening.
inline constexpr int kDevicePathCount = 127;

// Channel-pair memory selectors; a block read or queued status read of anything else uses the
// first.
inline constexpr std::array<uint8_t, 4> kPairSelectors{0xA6, 0xB6, 0xC6, 0xD6};

// DriverKind as the callers' records hold it.
inline constexpr int kDriverGeneric = 1;    // "\\.\Geneusb%d", descriptor id check
inline constexpr int kDriverStillImage = 2; // "\\.\Usbscan%d", id-block check

// The bulk header's bytes 0..3; bytes 4..7 carry each chunk's count.
struct BulkHeaderPrefix {
    uint8_t direction; // 0 read, 1 write
    uint8_t mode;      // 0 plain; 1 and 0x11 further write modes; 0x0C the sized read
    uint8_t value;
    uint8_t reserved;
};
inline constexpr uint8_t kBulkDirRead = 0;
inline constexpr uint8_t kBulkDirWrite = 1;
inline constexpr uint8_t kBulkModePlain = 0;
inline constexpr uint8_t kBulkModeWrite1 = 0x01;
inline constexpr uint8_t kBulkModeWrite11 = 0x11;
inline constexpr uint8_t kBulkModeSized = 0x0C;

// The selector a block read or queued status read uses for `reg`.
constexpr uint8_t PairSelector(uint16_t reg) {
    for (uint8_t selector : kPairSelectors)
        if (reg == selector)
            return selector;
    return kPairSelectors[0];
}

// Not copyable: the command queue sends through the transport that owns it.
class UsbTransport : private PacketSink {
  public:
    UsbTransport();
    UsbTransport(const UsbTransport&) = delete;
    UsbTransport& operator=(const UsbTransport&) = delete;
    ~UsbTransport();

    // Control requests; true on success. Every request carries the index the last indexed
    // write left (0 before the first).
    bool UsbReadRequest(uint8_t request, uint8_t length, uint8_t* buffer);
    bool UsbWriteRequest(uint8_t request, uint8_t length, const uint8_t* data);
    bool UsbWriteIndexedByte(uint8_t index, uint8_t value);

    // One-byte operations. UsbWriteByte takes any of the one-byte write requests; UsbReadByte
    // returns 0..255, or -1 when the request fails.
    bool UsbWriteByte(uint8_t request, uint8_t value);
    int UsbReadByte(uint8_t request);
    // Request 0x8E: kind := 1 when bit 3 of the link byte is set, else 2. Untouched on failure.
    bool UsbReadLinkKind(int& kind);
    // Request 0x83 with at most 64 of the bytes.
    bool UsbSendPacket(const uint8_t* data, std::size_t n);

    // Bulk transfers in chunks of kBulkChunkSize, each after its own 0x82 header; 0 on the first
    // failure (the buffer keeps what came so far), else 1 (the last transfer succeeded).
    int UsbBulkRead(uint8_t* buffer, uint32_t count, BulkHeaderPrefix header);
    int UsbBulkWrite(const uint8_t* buffer, uint32_t count, BulkHeaderPrefix header);
    // One sized header (direction 0, mode 0x0C, value, 0, size, count), then one read of
    // size x count bytes.
    int UsbBulkReadSized(uint8_t* buffer, uint16_t size, uint16_t count, uint8_t value);
    // Flush, send the selector (any but the four pair selectors becomes 0xA6), then a plain bulk
    // read of `count` bytes; 0 when the selector did not go out (nothing is read then) or the
    // read failed.
    int UsbReadBlock(uint8_t selector, uint32_t count, uint8_t* buffer);

    // The register command queue. A flush answers 1 when every packet went out (or there was
    // nothing to send, or no device was ever open: the no-device backend), else 0.
    void UsbQueueWrite(uint16_t reg, uint8_t value);
    int UsbFlushQueue();
    uint8_t UsbReadQueued(uint16_t reg);

    // Closes any device held, then scans the device paths of `driverKind` for one whose
    // identifiers match; true with the device kept open.
    bool UsbOpenDevice(uint16_t vendor, uint16_t product, int driverKind);
    int UsbCheckIds(uint16_t vendor, uint16_t product, int driverKind);
    void UsbClose();
    bool IsOpen() const { return handle_ != platform::usb::kInvalidHandle; }
    // A device was open and has vanished since: every export answers failure until the next
    // detection opens one again. With no device from the start this stays false.
    bool DeviceGone() const { return IsOpen() && platform::usb::DeviceGone(handle_); }

    // The register-access pair of the oscilloscope drivers: the USB backend queues writes and
    // reads through the queue; the no-device backend ignores writes and reads 1.
    void UseUsbRegisters();
    void UseNullRegisters();
    void WriteRegisterProc(uint16_t reg, uint8_t value) { (this->*writeRegister_)(reg, value); }
    uint8_t ReadRegisterProc(uint16_t reg) { return (this->*readRegister_)(reg); }

    uint8_t UsbLastByte() const { return lastByte_; }
    std::size_t QueuedBytes() const { return queue_.size(); }

  private:
    bool SendPacket(std::span<const uint8_t> packet) override;
    void NullWriteRegister(uint16_t, uint8_t) {}
    uint8_t NullReadRegister(uint16_t) { return 1; }
    void UsbWriteRegister(uint16_t reg, uint8_t value) { UsbQueueWrite(reg, value); }
    uint8_t UsbReadRegister(uint16_t reg) { return UsbReadQueued(reg); }

    bool SendBulkHeader(const uint8_t (&header)[kBulkHeaderSize]);

    platform::usb::Handle handle_;
    // Reused by every control request; its index is sticky (see UsbReadRequest).
    platform::usb::RequestBlock block_;
    CommandQueue queue_;
    uint8_t lastByte_;
    void (UsbTransport::*writeRegister_)(uint16_t, uint8_t);
    uint8_t (UsbTransport::*readRegister_)(uint16_t);
};

} // namespace usbbridge
