// USB devices reached the way the bridge's kernel driver offers them: opened by device path,
// vendor requests carried by driver control codes, bulk data moved by reads and writes.
//
// Device paths are "\\.\Usbscan<i>" (still-image driver) and "\\.\Geneusb<i>" (generic driver);
// both name the i-th attached device. On libusb that is the i-th device carrying one of our
// vendor and product ids (usb_ids.h); a simulated device attached at index i (usb_device.h)
// takes that place in tests. A process keeps one libusb handle per physical device, shared by
// every handle opened on it; the bulk interface is claimed only for the span of one transfer so
// that copies of the program taking turns never fight over it.
#pragma once

#include <cstdint>

#include "platform_export.h"

namespace platform::usb {

using Handle = intptr_t;
inline constexpr Handle kInvalidHandle = -1;

// Control codes.
inline constexpr uint32_t kIoctlGetDeviceDescriptor = 0x80002000; // out: 18-byte descriptor
inline constexpr uint32_t kIoctlVendorRead = 0x8000200C;          // in: RequestBlock; out: the data
inline constexpr uint32_t kIoctlVendorWrite = 0x80002010;         // in: RequestBlock
inline constexpr uint32_t kIoctlGetIds = 0x80002018; // in/out: 8 bytes, vendor at 0, product at 2

inline constexpr int kDeviceDescriptorSize = 18;
inline constexpr int kDescriptorVendorOffset = 8;
inline constexpr int kDescriptorProductOffset = 10;
inline constexpr int kIdBlockSize = 8;
inline constexpr int kIdBlockVendorOffset = 0;
inline constexpr int kIdBlockProductOffset = 2;

// Request timeouts: a request that takes longer has failed.
inline constexpr unsigned kControlTimeoutMs = 1000;
inline constexpr unsigned kBulkTimeoutMs = 5000;

// The input of the vendor codes. `data` holds the address of the bytes to send (writes) or to
// fill (reads, where it equals the output buffer); on a 64-bit host it is pointer-wide.
struct RequestBlock {
    uint32_t request; // vendor request code, low byte used
    uint32_t length;  // number of data bytes, low byte used
    void* data;
    uint32_t index; // request index, low 16 bits used
};

// Opens a device path; kInvalidHandle when the path names no attached device or it cannot be
// opened.
PLATFORM_API Handle CreateFileA(const char* path);
// Performs a control code; false on failure (unknown code, short buffers, a failed or timed out
// transfer, a vanished device).
PLATFORM_API bool DeviceIoControl(Handle handle, uint32_t code, const void* in, uint32_t inSize,
                                  void* out, uint32_t outSize);
// Bulk IN of exactly `count` bytes; false on failure or timeout.
PLATFORM_API bool ReadFile(Handle handle, void* buffer, uint32_t count);
// Bulk OUT of `count` bytes; false on failure or timeout.
PLATFORM_API bool WriteFile(Handle handle, const void* buffer, uint32_t count);
PLATFORM_API void CloseHandle(Handle handle);
// True when `handle` was opened on a device that has vanished since (unplugged, or a simulated
// device detached); false for a device still there and for a handle that names none.
PLATFORM_API bool DeviceGone(Handle handle);

} // namespace platform::usb
