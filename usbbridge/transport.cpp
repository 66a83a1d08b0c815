/*
 * Vendor reads and writes share one request block, and a bulk transfer is a header sent as such a
 * write followed by data moved through the same handle. Register writes only collect in the queue;
 * a flush comes back in through SendPacket and leaves as command requests. Direct requests and
 * bulk transfers bypass the queue, so writes that must reach the device before them need a flush
 * first, as UsbReadBlock does. Which register backend is active is set separately from opening or
 * closing the device.
 */
#include "usbbridge/transport.h"

#include <algorithm>
#include <cstdio>

#include "platform/byte_order.h"

namespace usbbridge {
namespace {

using platform::GetLe16;
using platform::PutLe16;
using platform::PutLe32;
using platform::usb::kInvalidHandle;

constexpr uint8_t kIndexedWriteLength = 1;
constexpr std::size_t kPathSize = 32;

// Moves `count` bytes in chunks of kBulkChunkSize. Every chunk, the last one too (1..61440 bytes,
// or 0 when the whole count was 0), goes after its own header carrying the chunk's count; the
// first failed header or chunk ends the transfer with 0.
template <class SendHeader, class MoveChunk>
int ChunkedTransfer(uint32_t count, BulkHeaderPrefix prefix, SendHeader sendHeader,
                    MoveChunk moveChunk) {
    uint8_t header[kBulkHeaderSize] = {prefix.direction, prefix.mode, prefix.value,
                                       prefix.reserved};
    uint32_t offset = 0;
    // The end test follows the transfer, so a count of 0 still sends one header. 100000 bytes go
    // as 61440 at offset 0, then 38560 at offset 61440; 122880 take exactly two rounds, with no
    // empty third.
    for (;;) {
        uint32_t chunk = std::min(count - offset, kBulkChunkSize);
        PutLe32(header + kBulkCountOffset, chunk);
        if (!sendHeader(header) || !moveChunk(offset, chunk))
            return 0;
        offset += chunk;
        if (offset == count)
            return 1;
    }
}

} // namespace

// The null register pair is set from the start, so the register calls work before a backend is
// chosen.
UsbTransport::UsbTransport()
    : handle_(kInvalidHandle), block_{}, queue_(*this), lastByte_(0),
      writeRegister_(&UsbTransport::NullWriteRegister),
      readRegister_(&UsbTransport::NullReadRegister) {}

UsbTransport::~UsbTransport() {
    UsbClose();
}

bool UsbTransport::UsbReadRequest(uint8_t request, uint8_t length, uint8_t* buffer) {
    block_.request = request;
    block_.length = length;
    block_.data = buffer;
    return platform::usb::DeviceIoControl(handle_, platform::usb::kIoctlVendorRead, &block_,
                                          sizeof block_, buffer, length);
}

bool UsbTransport::UsbWriteRequest(uint8_t request, uint8_t length, const uint8_t* data) {
    block_.request = request;
    block_.length = length;
    block_.data = const_cast<uint8_t*>(data); // the block's one field serves reads and writes
    return platform::usb::DeviceIoControl(handle_, platform::usb::kIoctlVendorWrite, &block_,
                                          sizeof block_, nullptr, 0);
}

bool UsbTransport::UsbWriteIndexedByte(uint8_t index, uint8_t value) {
    // The index stays in the block even when this request fails, and later requests carry it.
    block_.index = index;
    return UsbWriteRequest(kReqIndexedWrite, kIndexedWriteLength, &value);
}

bool UsbTransport::UsbWriteByte(uint8_t request, uint8_t value) {
    // The byte is remembered before the request goes out, so UsbLastByte reports it even when the
    // write fails.
    if (request == kReqWriteLast)
        lastByte_ = value;
    return UsbWriteRequest(request, 1, &value);
}

int UsbTransport::UsbReadByte(uint8_t request) {
    uint8_t value = 0;
    // -1 lies outside the byte range, which keeps a failure apart from a device that answers 0xFF.
    return UsbReadRequest(request, 1, &value) ? value : -1;
}

bool UsbTransport::UsbReadLinkKind(int& kind) {
    int link = UsbReadByte(kReqLinkKind);
    if (link < 0)
        return false;
    kind = (link & kLinkFullSpeedBit) ? kLinkKindFullSpeed : kLinkKindHighSpeed;
    return true;
}

bool UsbTransport::UsbSendPacket(const uint8_t* data, std::size_t n) {
    // The limit is applied before the narrowing: 256 becomes 64, where a bare cast would give 0.
    // Bytes past 64 are not sent; a queue flush never passes more.
    return UsbWriteRequest(kReqCommand, static_cast<uint8_t>(std::min(n, kPacketSize)), data);
}

bool UsbTransport::SendPacket(std::span<const uint8_t> packet) {
    return UsbSendPacket(packet.data(), packet.size());
}

bool UsbTransport::SendBulkHeader(const uint8_t (&header)[kBulkHeaderSize]) {
    return UsbWriteRequest(kReqBulkHeader, kBulkHeaderSize, header);
}

int UsbTransport::UsbBulkRead(uint8_t* buffer, uint32_t count, BulkHeaderPrefix header) {
    return ChunkedTransfer(
        count, header, [this](const uint8_t(&h)[kBulkHeaderSize]) { return SendBulkHeader(h); },
        [&](uint32_t offset, uint32_t chunk) {
            return platform::usb::ReadFile(handle_, buffer + offset, chunk);
        });
}

int UsbTransport::UsbBulkWrite(const uint8_t* buffer, uint32_t count, BulkHeaderPrefix header) {
    return ChunkedTransfer(
        count, header, [this](const uint8_t(&h)[kBulkHeaderSize]) { return SendBulkHeader(h); },
        [&](uint32_t offset, uint32_t chunk) {
            return platform::usb::WriteFile(handle_, buffer + offset, chunk);
        });
}

int UsbTransport::UsbBulkReadSized(uint8_t* buffer, uint16_t size, uint16_t count, uint8_t value) {
    uint8_t header[kBulkHeaderSize] = {kBulkDirRead, kBulkModeSized, value, 0};
    PutLe16(header + kBulkCountOffset, size);
    PutLe16(header + kBulkElementCountOffset, count);
    if (!SendBulkHeader(header))
        return 0;
    // Widening first keeps the product unsigned and in range: even 65535 x 65535 fits 32 bits. The
    // data comes in a single read, not in chunks.
    return platform::usb::ReadFile(handle_, buffer, uint32_t{size} * count) ? 1 : 0;
}

int UsbTransport::UsbReadBlock(uint8_t selector, uint32_t count, uint8_t* buffer) {
    // Queued register writes must arrive before the selector. A failed flush does not stop the
    // read, so the buffer may be filled although the answer is 0.
    const bool flushed = UsbFlushQueue() != 0;
    if (!UsbWriteByte(kReqCommand, PairSelector(selector)))
        return 0;
    const int read =
        UsbBulkRead(buffer, count, BulkHeaderPrefix{kBulkDirRead, kBulkModePlain, 0, 0});
    return flushed ? read : 0;
}

void UsbTransport::UsbQueueWrite(uint16_t reg, uint8_t value) {
    // Clamping differs from truncating: 0x1A6 is queued as 0xFF, where a cast alone would turn it
    // into 0xA6, a pair selector.
    const uint8_t pair[2] = {static_cast<uint8_t>(std::min<uint16_t>(reg, kHighestRegister)),
                             value};
    queue_.Append(pair);
}

int UsbTransport::UsbFlushQueue() {
    // Flush stands first so the queue is emptied even with no device open; its packets then fail,
    // but the answer is still 1.
    return (queue_.Flush() || !IsOpen()) ? 1 : 0;
}

uint8_t UsbTransport::UsbReadQueued(uint16_t reg) {
    // The selector is queued behind earlier writes and the flush sends them all, so the status is
    // read after them. The flush result is ignored; only the status read decides the value. A raw
    // 0xC5 returns 0x05.
    UsbQueueWrite(PairSelector(reg), 0);
    queue_.Flush();
    // A failed read (-1) gives 0xFF XOR 0xC0 = 0x3F, which callers rely on.
    return static_cast<uint8_t>(UsbReadByte(kReqStatus)) ^ kStatusXor;
}

bool UsbTransport::UsbOpenDevice(uint16_t vendor, uint16_t product, int driverKind) {
    // A handle kept from an earlier detection would otherwise leak on re-detection.
    UsbClose();
    const char* format = driverKind == kDriverStillImage ? "\\\\.\\Usbscan%d" : "\\\\.\\Geneusb%d";
    // Indexes 0 to 126 are tried. A path that opens but has other identifiers is closed before the
    // next one, so a failed scan ends with no device held.
    for (int i = 0; i < kDevicePathCount; ++i) {
        char path[kPathSize];
        std::snprintf(path, sizeof path, format, i);
        handle_ = platform::usb::CreateFileA(path);
        if (handle_ == kInvalidHandle)
            continue;
        if (UsbCheckIds(vendor, product, driverKind))
            return true;
        UsbClose();
    }
    return false;
}

int UsbTransport::UsbCheckIds(uint16_t vendor, uint16_t product, int driverKind) {
    using namespace platform::usb;
    if (driverKind == kDriverStillImage) {
        // Two zero identifiers accept the first still-image path that opens, without asking the
        // device. The generic kind has no such wildcard: there zeros must match the descriptor.
        if (vendor == 0 && product == 0)
            return 1;
        uint8_t ids[kIdBlockSize] = {};
        if (!DeviceIoControl(handle_, kIoctlGetIds, ids, sizeof ids, ids, sizeof ids))
            return 0;
        return GetLe16(ids + kIdBlockVendorOffset) == vendor &&
               GetLe16(ids + kIdBlockProductOffset) == product;
    }
    uint8_t descriptor[kDeviceDescriptorSize] = {};
    if (!DeviceIoControl(handle_, kIoctlGetDeviceDescriptor, nullptr, 0, descriptor,
                         sizeof descriptor))
        return 0;
    return GetLe16(descriptor + kDescriptorVendorOffset) == vendor &&
           GetLe16(descriptor + kDescriptorProductOffset) == product;
}

void UsbTransport::UsbClose() {
    if (handle_ != kInvalidHandle)
        platform::usb::CloseHandle(handle_);
    // Resetting the handle makes a repeated close do nothing, which the destructor and
    // UsbOpenDevice rely on. Bytes still queued stay in the queue.
    handle_ = kInvalidHandle;
}

// From here on a register write waits in the queue until a flush, and a register read causes one.
// Both pointers change together so that reads and writes use the same backend.
void UsbTransport::UseUsbRegisters() {
    writeRegister_ = &UsbTransport::UsbWriteRegister;
    readRegister_ = &UsbTransport::UsbReadRegister;
}

void UsbTransport::UseNullRegisters() {
    writeRegister_ = &UsbTransport::NullWriteRegister;
    readRegister_ = &UsbTransport::NullReadRegister;
}

} // namespace usbbridge
