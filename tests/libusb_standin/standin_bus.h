// The control side of the libusb stand-in: a small shared library that carries the libusb entry
// points the platform's backend uses and plays a bus of devices in their place. Each played
// device answers its control and bulk transfers through a platform::usb::Device (in tests a
// simulated bridge with a board behind it), and can be told to time out, to keep its interface
// busy or to vanish. Counters let a test see what the backend asked of libusb.
//
// The library is built as libusb-1.0.so.0 in a folder of its own; a test program linked against
// it loads it in place of the system's libusb, and the platform library binds to it by that name.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "platform/usb_device.h"

#if defined(__GNUC__)
#define STANDIN_API __attribute__((visibility("default")))
#else
#define STANDIN_API
#endif

namespace standin {

// How one played device behaves beyond its transfers.
struct DeviceSetup {
    uint16_t vendor = 0;
    uint16_t product = 0;
    // Answers the transfers; nullptr for a device that is only listed (another maker's device).
    std::shared_ptr<platform::usb::Device> device;
    // Endpoint addresses of interface 0, alternate setting 0, in descriptor order; attributes
    // 2 (bulk) or 3 (interrupt) in `interruptEndpoints`.
    std::set<uint8_t> interruptEndpoints{0x83};
    uint8_t bulkIn = 0x81;
    uint8_t bulkOut = 0x02;
};

// What the backend asked of one device's libusb side.
struct DeviceCounts {
    int opens = 0;
    int closes = 0;
    int claims = 0;   // successful claims of interface 0
    int releases = 0; // releases of interface 0
    int controlTransfers = 0;
    int bulkTransfers = 0;
    int bulkWithoutClaim = 0; // bulk transfers made while interface 0 was not claimed
    int wrongValue = 0;       // control transfers with a wValue other than 0
    int callsWhileGone = 0;   // calls made on a handle after the device vanished
    unsigned lastControlTimeout = 0;
    unsigned lastBulkTimeout = 0;
    uint8_t lastControlType = 0;
    uint8_t lastBulkEndpoint = 0;
};

// Adds a device at the end of the bus list; returns its number on the bus (0, 1, ...).
STANDIN_API int Plug(const DeviceSetup& setup);
// Empties the bus and forgets every count; handles still open fail from then on.
STANDIN_API void Reset();

// Fault plans of device `bus`, counted from its next transfer (control and bulk together).
STANDIN_API void TimeOutTransfer(int bus, int fromNow);
// The next `claims` claims of interface 0 answer busy; -1 keeps it busy for good.
STANDIN_API void KeepBusy(int bus, int claims);
// The device leaves the bus: every call on its handles answers "no device".
STANDIN_API void Vanish(int bus);
// The next bulk transfer of the device moves one byte less than asked.
STANDIN_API void ShortenNextBulk(int bus);

STANDIN_API DeviceCounts Counts(int bus);

} // namespace standin
