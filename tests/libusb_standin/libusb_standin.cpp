// The libusb entry points the platform's backend uses, played over the stand-in's bus.
#include <libusb.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "tests/libusb_standin/standin_bus.h"

// libusb leaves these types opaque; the stand-in gives them its own content.
struct libusb_context {
    int unused = 0;
};
namespace standin {
// Only the name is needed here, as the two libusb types hold pointers. The full type must follow
// them because it contains a libusb_device by value.
struct Played;
}
struct libusb_device {
    standin::Played* played = nullptr;
};
// Each open allocates its own handle, and several handles may point to the same played device and
// share its state and counts.
struct libusb_device_handle {
    standin::Played* played = nullptr;
};

namespace standin {
namespace {

constexpr int kBulkInterface = 0;
constexpr uint8_t kBusNumber = 3;
constexpr uint8_t kFirstAddress = 10;
constexpr uint8_t kBulkAttributes = LIBUSB_TRANSFER_TYPE_BULK;
constexpr uint8_t kInterruptAttributes = LIBUSB_TRANSFER_TYPE_INTERRUPT;
constexpr uint16_t kMaxPacket = 512;

} // namespace

// One device on the bus, with the faults planned for it and the counts the tests read back. It
// must stay at one address for its whole life, because its id and the open handles point to it;
// the bus therefore holds it through a unique_ptr.
struct Played {
    DeviceSetup setup;
    // Its address is what callers receive as their libusb_device pointer, so the device list owns
    // nothing itself.
    libusb_device id;
    uint8_t address = 0;
    DeviceCounts counts;
    bool claimed = false;
    // Nothing clears this flag: a device comes back only as a new entry made by Plug.
    bool vanished = false;
    bool shortenNext = false;
    int timeOutIn = -1; // transfers to go before one times out; -1 for none
    // A positive number counts down one per refused claim, a negative one refuses claims without
    // end, and 0 lets them through.
    int busyClaims = 0;
};

namespace {

struct Bus {
    // Guards the lists and the devices' state. The helpers Find, TimesOut and Live take no lock,
    // so their callers must hold it. It is not recursive and is held while a played device handles
    // a transfer, so such a device must not call back into functions that lock the bus.
    std::mutex mutex;
    std::vector<std::unique_ptr<Played>> devices;
    // Devices taken off by Reset stay here: the backend may still hold handles on them.
    std::vector<std::unique_ptr<Played>> retired;
    uint8_t nextAddress = kFirstAddress; // a device plugged again gets a new address
    libusb_context context;
};

Bus& TheBus() {
    // The bus is deliberately never deleted, so calls made while static objects are being
    // destroyed still find it.
    static Bus* bus = new Bus;
    return *bus;
}

Played* Find(int bus) {
    auto& devices = TheBus().devices;
    // The number is an index into the current list. After Reset, an old number finds nothing until
    // enough devices are plugged, and then it means a new device.
    return bus >= 0 && static_cast<std::size_t>(bus) < devices.size() ? devices[bus].get()
                                                                      : nullptr;
}

// True when this transfer of `played` is the one planned to time out.
bool TimesOut(Played& played) {
    // With 2, two transfers pass and the third finds 0 and times out. The decrement then leaves
    // -1, so the plan fires once. Control and bulk transfers draw on the same count.
    if (played.timeOutIn < 0)
        return false;
    return played.timeOutIn-- == 0;
}

// Builds a configuration of one interface with one setting from four separate allocations.
// libusb_free_config_descriptor must release exactly these, so a change to the shape here needs
// the same change there.
libusb_config_descriptor* MakeConfig(const DeviceSetup& setup) {
    std::vector<uint8_t> addresses(setup.interruptEndpoints.begin(),
                                   setup.interruptEndpoints.end());
    // Address 0 means that the device has no such endpoint, so it is left out of the descriptor.
    if (setup.bulkIn != 0)
        addresses.push_back(setup.bulkIn);
    if (setup.bulkOut != 0)
        addresses.push_back(setup.bulkOut);
    // The braces zero the fields not set below. The extra entry is not included in bNumEndpoints.
    auto* endpoints = new libusb_endpoint_descriptor[addresses.size() + 1]{};
    for (std::size_t e = 0; e < addresses.size(); ++e) {
        endpoints[e].bLength = LIBUSB_DT_ENDPOINT_SIZE;
        endpoints[e].bDescriptorType = LIBUSB_DT_ENDPOINT;
        endpoints[e].bEndpointAddress = addresses[e];
        // The set decides the type, so a bulk address that is also in the set would be described
        // as interrupt.
        endpoints[e].bmAttributes = setup.interruptEndpoints.contains(addresses[e])
                                        ? kInterruptAttributes
                                        : kBulkAttributes;
        endpoints[e].wMaxPacketSize = kMaxPacket;
    }
    auto* setting = new libusb_interface_descriptor{};
    setting->bLength = LIBUSB_DT_INTERFACE_SIZE;
    setting->bDescriptorType = LIBUSB_DT_INTERFACE;
    setting->bInterfaceNumber = kBulkInterface;
    setting->bNumEndpoints = static_cast<uint8_t>(addresses.size());
    setting->bInterfaceClass = LIBUSB_CLASS_VENDOR_SPEC;
    setting->endpoint = endpoints;
    auto* interface = new libusb_interface{};
    interface->altsetting = setting;
    interface->num_altsetting = 1;
    auto* config = new libusb_config_descriptor{};
    config->bLength = LIBUSB_DT_CONFIG_SIZE;
    config->bDescriptorType = LIBUSB_DT_CONFIG;
    config->bNumInterfaces = 1;
    config->bConfigurationValue = 1;
    config->interface = interface;
    return config;
}

} // namespace

// The returned index is the bus number that the fault and count functions take. It stays valid
// until Reset, since Vanish leaves the entry in its place.
int Plug(const DeviceSetup& setup) {
    std::lock_guard lock(TheBus().mutex);
    auto& devices = TheBus().devices;
    auto played = std::make_unique<Played>();
    played->setup = setup;
    // The back pointer can be set before the move below, because moving the unique_ptr does not
    // move the device.
    played->id.played = played.get();
    played->address = TheBus().nextAddress++;
    devices.push_back(std::move(played));
    return static_cast<int>(devices.size()) - 1;
}

void Reset() {
    std::lock_guard lock(TheBus().mutex);
    Bus& bus = TheBus();
    for (auto& played : bus.devices) {
        // Handles opened earlier still point to this device, so they must find the flag and answer
        // LIBUSB_ERROR_NO_DEVICE. The address counter is not rewound, so devices plugged next look
        // new.
        played->vanished = true;
        bus.retired.push_back(std::move(played));
    }
    bus.devices.clear();
}

// A fromNow of 0 hits the very next transfer, and a negative value cancels the plan.
void TimeOutTransfer(int bus, int fromNow) {
    std::lock_guard lock(TheBus().mutex);
    if (Played* played = Find(bus))
        played->timeOutIn = fromNow;
}

void KeepBusy(int bus, int claims) {
    std::lock_guard lock(TheBus().mutex);
    if (Played* played = Find(bus))
        played->busyClaims = claims;
}

void Vanish(int bus) {
    std::lock_guard lock(TheBus().mutex);
    // The entry stays in the list, so other bus numbers do not shift and its counts can still be
    // read.
    if (Played* played = Find(bus))
        played->vanished = true;
}

void ShortenNextBulk(int bus) {
    std::lock_guard lock(TheBus().mutex);
    if (Played* played = Find(bus))
        played->shortenNext = true;
}

DeviceCounts Counts(int bus) {
    std::lock_guard lock(TheBus().mutex);
    Played* played = Find(bus);
    // The caller gets a copy taken under the lock; an unknown number gives default counts.
    return played != nullptr ? played->counts : DeviceCounts{};
}

} // namespace standin

using standin::Played;
using standin::TheBus;

namespace {

// The device behind a handle, or nullptr when it has left the bus (then the call answers
// LIBUSB_ERROR_NO_DEVICE).
Played* Live(const libusb_device_handle* handle) {
    Played* played = handle->played;
    if (!played->vanished)
        return played;
    // The call is counted, so a test can tell whether the backend keeps using a handle after the
    // device has gone.
    ++played->counts.callsWhileGone;
    return nullptr;
}

} // namespace

extern "C" {

// Every caller gets the same context, and nothing is counted or allocated, so repeated calls have
// no further effect.
STANDIN_API int libusb_init(libusb_context** context) {
    if (context != nullptr)
        *context = &TheBus().context;
    return LIBUSB_SUCCESS;
}

STANDIN_API ssize_t libusb_get_device_list(libusb_context*, libusb_device*** list) {
    std::lock_guard lock(TheBus().mutex);
    std::vector<libusb_device*> present;
    for (auto& played : TheBus().devices)
        if (!played->vanished)
            present.push_back(&played->id);
    // The zeroed extra slot ends the list with a null pointer, as libusb does; the returned count
    // leaves it out. An empty bus gives a list holding just that terminator.
    auto** out = static_cast<libusb_device**>(std::calloc(present.size() + 1, sizeof(void*)));
    if (out == nullptr)
        return LIBUSB_ERROR_NO_MEM;
    for (std::size_t i = 0; i < present.size(); ++i)
        out[i] = present[i];
    *list = out;
    return static_cast<ssize_t>(present.size());
}

STANDIN_API void libusb_free_device_list(libusb_device** list, int) {
    // Only the array is freed. The devices belong to the bus and carry no reference count, so the
    // unref argument has no effect here.
    std::free(list);
}

STANDIN_API int libusb_get_device_descriptor(libusb_device* device,
                                             libusb_device_descriptor* descriptor) {
    std::lock_guard lock(TheBus().mutex);
    // A device that vanished after being listed still answers, as its entry stays allocated.
    Played* played = device->played;
    *descriptor = libusb_device_descriptor{};
    descriptor->bLength = LIBUSB_DT_DEVICE_SIZE;
    descriptor->bDescriptorType = LIBUSB_DT_DEVICE;
    descriptor->bcdUSB = 0x0200;
    descriptor->bMaxPacketSize0 = 64;
    descriptor->idVendor = played->setup.vendor;
    descriptor->idProduct = played->setup.product;
    descriptor->bNumConfigurations = 1;
    return LIBUSB_SUCCESS;
}

STANDIN_API int libusb_get_active_config_descriptor(libusb_device* device,
                                                    libusb_config_descriptor** config) {
    std::lock_guard lock(TheBus().mutex);
    Played* played = device->played;
    *config = standin::MakeConfig(played->setup);
    return LIBUSB_SUCCESS;
}

// Frees what MakeConfig allocated, innermost first, because each piece is reached through the one
// around it. The endpoints were made as an array and need delete[].
STANDIN_API void libusb_free_config_descriptor(libusb_config_descriptor* config) {
    if (config == nullptr)
        return;
    delete[] config->interface->altsetting->endpoint;
    delete config->interface->altsetting;
    delete config->interface;
    delete config;
}

STANDIN_API uint8_t libusb_get_bus_number(libusb_device*) {
    return standin::kBusNumber;
}

STANDIN_API uint8_t libusb_get_device_address(libusb_device* device) {
    return device->played->address;
}

STANDIN_API int libusb_open(libusb_device* device, libusb_device_handle** handle) {
    std::lock_guard lock(TheBus().mutex);
    Played* played = device->played;
    // A refused open is not counted and leaves the caller's handle pointer untouched.
    if (played->vanished)
        return LIBUSB_ERROR_NO_DEVICE;
    ++played->counts.opens;
    *handle = new libusb_device_handle{played};
    return LIBUSB_SUCCESS;
}

STANDIN_API void libusb_close(libusb_device_handle* handle) {
    std::lock_guard lock(TheBus().mutex);
    // Live is not used here: a handle must be freed even when its device has gone, and closing it
    // does not count as a call on a missing device.
    ++handle->played->counts.closes;
    delete handle;
}

STANDIN_API int libusb_set_auto_detach_kernel_driver(libusb_device_handle*, int) {
    return LIBUSB_SUCCESS;
}

STANDIN_API int libusb_claim_interface(libusb_device_handle* handle, int interface) {
    std::lock_guard lock(TheBus().mutex);
    Played* played = Live(handle);
    if (played == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    if (interface != standin::kBulkInterface)
        return LIBUSB_ERROR_NOT_FOUND;
    // With busyClaims at 2, two claims answer busy and the third succeeds. Refused claims are left
    // out of the claims count.
    if (played->busyClaims != 0) {
        if (played->busyClaims > 0)
            --played->busyClaims;
        return LIBUSB_ERROR_BUSY;
    }
    played->claimed = true;
    ++played->counts.claims;
    return LIBUSB_SUCCESS;
}

STANDIN_API int libusb_release_interface(libusb_device_handle* handle, int interface) {
    std::lock_guard lock(TheBus().mutex);
    Played* played = Live(handle);
    if (played == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    // Releasing an interface that is not claimed is an error, so a second release fails and is not
    // counted.
    if (interface != standin::kBulkInterface || !played->claimed)
        return LIBUSB_ERROR_NOT_FOUND;
    played->claimed = false;
    ++played->counts.releases;
    return LIBUSB_SUCCESS;
}

STANDIN_API int libusb_control_transfer(libusb_device_handle* handle, uint8_t type, uint8_t request,
                                        uint16_t value, uint16_t index, unsigned char* data,
                                        uint16_t length, unsigned timeout) {
    std::lock_guard lock(TheBus().mutex);
    Played* played = Live(handle);
    if (played == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    standin::DeviceCounts& counts = played->counts;
    // Counts and last values are taken before the planned timeout is tested, so a transfer that
    // times out is still recorded although the device does not see it.
    ++counts.controlTransfers;
    counts.lastControlTimeout = timeout;
    counts.lastControlType = type;
    // A nonzero value is only noted for the test; the transfer carries on.
    if (value != 0)
        ++counts.wrongValue;
    if (standin::TimesOut(*played))
        return LIBUSB_ERROR_TIMEOUT;
    platform::usb::Device* device = played->setup.device.get();
    // A setup without a device object can still be listed, opened and claimed, but its transfers
    // fail from here on.
    if (device == nullptr)
        return LIBUSB_ERROR_PIPE;
    const bool in = (type & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
    const bool ok = in ? device->ControlIn(request, index, data, length)
                       : device->ControlOut(request, index, data, length);
    // As in libusb, success returns the number of bytes, here the full length asked for. A refusal
    // by the device becomes a pipe error.
    return ok ? int{length} : int{LIBUSB_ERROR_PIPE};
}

STANDIN_API int libusb_bulk_transfer(libusb_device_handle* handle, unsigned char endpoint,
                                     unsigned char* data, int length, int* transferred,
                                     unsigned timeout) {
    std::lock_guard lock(TheBus().mutex);
    *transferred = 0;
    // The transferred count was zeroed first, so each error return below reports no bytes.
    Played* played = Live(handle);
    if (played == nullptr)
        return LIBUSB_ERROR_NO_DEVICE;
    standin::DeviceCounts& counts = played->counts;
    ++counts.bulkTransfers;
    counts.lastBulkTimeout = timeout;
    counts.lastBulkEndpoint = endpoint;
    // A transfer without a claim is only counted and then goes through, leaving the judgement to
    // the test.
    if (!played->claimed)
        ++counts.bulkWithoutClaim;
    if (standin::TimesOut(*played))
        return LIBUSB_ERROR_TIMEOUT;
    platform::usb::Device* device = played->setup.device.get();
    const bool in = (endpoint & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
    // The top bit of the endpoint address gives the direction, and the address must then match the
    // one in the setup. A negative length is refused before the cast would turn it into a huge
    // unsigned count.
    const uint8_t expected = in ? played->setup.bulkIn : played->setup.bulkOut;
    if (device == nullptr || endpoint != expected || length < 0)
        return LIBUSB_ERROR_PIPE;
    const auto count = static_cast<uint32_t>(length);
    const bool ok = in ? device->BulkIn(data, count) : device->BulkOut(data, count);
    if (!ok)
        return LIBUSB_ERROR_PIPE;
    *transferred = length;
    // The device has already moved all the bytes; only the reported count drops, for example from
    // 512 to 511. The flag stays armed through failed and empty transfers, so the first successful
    // one with data uses it up.
    if (played->shortenNext && length > 0) {
        played->shortenNext = false;
        *transferred = length - 1;
    }
    return LIBUSB_SUCCESS;
}

} // extern "C"
