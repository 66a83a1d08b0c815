// The libusb backend of the USB device operations.
//
// Device path index i is the i-th device on the bus list that carries one of our vendor ids; no
// other device is ever opened. A process keeps one libusb handle per physical device, shared by
// every path handle opened on it (the three libraries each open the same bridge). Vendor requests
// go to the device recipient with wValue 0. Bulk data moves on the first bulk IN and the first
// bulk OUT endpoint of interface 0, which is claimed only for the span of one transfer, so that
// copies of the program that take turns never fight over it. Control requests time out after
// 1 s and bulk transfers after 5 s; a timeout, a short transfer or a vanished device is a failed
// request, and after a vanished device every request fails at once.
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/byte_order.h"
#include "platform/usb.h"
#include "platform/usb_backend.h"
#include "platform/usb_ids.h"

namespace platform::usb {
namespace {

constexpr int kBulkInterface = 0;
constexpr uint8_t kVendorToDevice = uint8_t{LIBUSB_REQUEST_TYPE_VENDOR} | LIBUSB_RECIPIENT_DEVICE;
constexpr uint8_t kVendorOut = kVendorToDevice | uint8_t{LIBUSB_ENDPOINT_OUT};
constexpr uint8_t kVendorIn = kVendorToDevice | uint8_t{LIBUSB_ENDPOINT_IN};
constexpr uint16_t kRequestValue = 0;
// Another copy may hold the interface for the rest of its transfer.
constexpr auto kClaimRetryFor = std::chrono::milliseconds(200);
constexpr auto kClaimRetryStep = std::chrono::milliseconds(1);

// The process's libusb context, created on first use; nullptr when libusb cannot be used. Never
// released: devices may still be closed by other static destructors at exit.
libusb_context* Context() {
    static libusb_context* context = [] {
        libusb_context* created = nullptr;
        return libusb_init(&created) == 0 ? created : nullptr;
    }();
    return context;
}

// The standard 18-byte form of a device descriptor.
void EncodeDescriptor(const libusb_device_descriptor& d, uint8_t (&out)[kDeviceDescriptorSize]) {
    out[0] = d.bLength;
    out[1] = d.bDescriptorType;
    PutLe16(out + 2, d.bcdUSB);
    out[4] = d.bDeviceClass;
    out[5] = d.bDeviceSubClass;
    out[6] = d.bDeviceProtocol;
    out[7] = d.bMaxPacketSize0;
    PutLe16(out + kDescriptorVendorOffset, d.idVendor);
    PutLe16(out + kDescriptorProductOffset, d.idProduct);
    PutLe16(out + 12, d.bcdDevice);
    out[14] = d.iManufacturer;
    out[15] = d.iProduct;
    out[16] = d.iSerialNumber;
    out[17] = d.bNumConfigurations;
}

struct BulkEndpoints {
    uint8_t in = 0;
    uint8_t out = 0;
};

// The first bulk IN and OUT endpoints of interface 0, alternate setting 0; 0 where there is none.
BulkEndpoints FindBulkEndpoints(libusb_device* device) {
    BulkEndpoints found;
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0)
        return found;
    if (config->bNumInterfaces > kBulkInterface &&
        config->interface[kBulkInterface].num_altsetting > 0) {
        const libusb_interface_descriptor& setting =
            config->interface[kBulkInterface].altsetting[0];
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
            if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                continue;
            bool in = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
            uint8_t& slot = in ? found.in : found.out;
            if (slot == 0)
                slot = endpoint.bEndpointAddress;
        }
    }
    libusb_free_config_descriptor(config);
    return found;
}

class LibusbDevice : public Device {
  public:
    LibusbDevice(libusb_device_handle* handle, const libusb_device_descriptor& descriptor,
                 BulkEndpoints endpoints)
        : handle_(handle), endpoints_(endpoints) {
        EncodeDescriptor(descriptor, descriptor_);
        libusb_set_auto_detach_kernel_driver(handle_, 1);
    }
    ~LibusbDevice() override { libusb_close(handle_); }
    LibusbDevice(const LibusbDevice&) = delete;
    LibusbDevice& operator=(const LibusbDevice&) = delete;

    bool ControlIn(uint8_t request, uint16_t index, uint8_t* data, uint16_t length) override {
        return Control(kVendorIn, request, index, data, length);
    }
    bool ControlOut(uint8_t request, uint16_t index, const uint8_t* data,
                    uint16_t length) override {
        // libusb only reads the buffer of an OUT transfer.
        return Control(kVendorOut, request, index, const_cast<uint8_t*>(data), length);
    }
    bool BulkIn(uint8_t* data, uint32_t length) override {
        return Bulk(endpoints_.in, data, length);
    }
    bool BulkOut(const uint8_t* data, uint32_t length) override {
        return Bulk(endpoints_.out, const_cast<uint8_t*>(data), length);
    }
    bool GetDeviceDescriptor(uint8_t (&descriptor)[kDeviceDescriptorSize]) override {
        if (gone_)
            return false;
        std::copy(std::begin(descriptor_), std::end(descriptor_), descriptor);
        return true;
    }

    bool Gone() const override { return gone_; }

  private:
    // Notes a vanished device; true when `result` is a success.
    bool Check(int result) {
        if (result == LIBUSB_ERROR_NO_DEVICE)
            gone_ = true;
        return result >= 0;
    }

    bool Control(uint8_t type, uint8_t request, uint16_t index, uint8_t* data, uint16_t length) {
        if (gone_)
            return false;
        int result = libusb_control_transfer(handle_, type, request, kRequestValue, index, data,
                                             length, kControlTimeoutMs);
        return Check(result) && result == length;
    }

    bool Claim() {
        auto deadline = std::chrono::steady_clock::now() + kClaimRetryFor;
        for (;;) {
            int result = libusb_claim_interface(handle_, kBulkInterface);
            if (result != LIBUSB_ERROR_BUSY || std::chrono::steady_clock::now() >= deadline)
                return Check(result);
            std::this_thread::sleep_for(kClaimRetryStep);
        }
    }

    bool Bulk(uint8_t endpoint, uint8_t* data, uint32_t length) {
        // libusb counts a transfer in an int.
        if (gone_ || endpoint == 0 || length > uint32_t{std::numeric_limits<int>::max()})
            return false;
        if (length == 0)
            return true;
        if (!Claim())
            return false;
        int transferred = 0;
        int result = libusb_bulk_transfer(handle_, endpoint, data, static_cast<int>(length),
                                          &transferred, kBulkTimeoutMs);
        bool ok = Check(result) && static_cast<uint32_t>(transferred) == length;
        Check(libusb_release_interface(handle_, kBulkInterface));
        return ok;
    }

    libusb_device_handle* handle_;
    BulkEndpoints endpoints_;
    uint8_t descriptor_[kDeviceDescriptorSize] = {};
    bool gone_ = false;
};

// A physical device: its bus and its address on the bus (a re-plugged device gets a new one).
using DeviceKey = std::pair<uint8_t, uint8_t>;

std::mutex gOpenMutex;
std::map<DeviceKey, std::weak_ptr<LibusbDevice>> gOpenDevices;

std::shared_ptr<Device> OpenOrShare(libusb_device* device,
                                    const libusb_device_descriptor& descriptor) {
    DeviceKey key{libusb_get_bus_number(device), libusb_get_device_address(device)};
    if (auto shared = gOpenDevices[key].lock())
        return shared;
    libusb_device_handle* handle = nullptr;
    if (libusb_open(device, &handle) != 0)
        return nullptr;
    auto opened = std::make_shared<LibusbDevice>(handle, descriptor, FindBulkEndpoints(device));
    gOpenDevices[key] = opened;
    return opened;
}

} // namespace

std::shared_ptr<Device> OpenLibusbDevice(int index) {
    libusb_context* context = Context();
    if (context == nullptr || index < 0)
        return nullptr;
    std::lock_guard lock(gOpenMutex);
    std::erase_if(gOpenDevices, [](const auto& entry) { return entry.second.expired(); });
    libusb_device** list = nullptr;
    ssize_t count = libusb_get_device_list(context, &list);
    std::shared_ptr<Device> result;
    int ours = 0;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) != 0 ||
            !IsOurVendor(descriptor.idVendor))
            continue;
        if (ours++ == index) {
            result = OpenOrShare(list[i], descriptor);
            break;
        }
    }
    if (count >= 0)
        libusb_free_device_list(list, 1);
    return result;
}

} // namespace platform::usb
