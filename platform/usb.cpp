/*
 * Turns driver-style calls (open a path, send a control code, read, write, close) into requests on
 * a Device. Opening parses the path to an index, takes the simulated device there or else asks the
 * libusb backend, and files the result under a new handle number. Later requests look the handle
 * up again and run their transfer with the registry's mutex released, so a slow transfer holds up
 * no other handle. That mutex is not recursive: code holding it must not call a function here that
 * locks it.
 */
#include "platform/usb.h"

#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/usb_backend.h"
#include "platform/usb_device.h"

namespace platform::usb {
namespace {

// Both kernel drivers' paths name the same i-th device; only the prefix differs.
constexpr std::string_view kPathPrefixes[] = {"\\\\.\\Usbscan", "\\\\.\\Geneusb"};

// Higher bits are dropped, not refused: a length of 0x140 moves 0x40 = 64 bytes, and 0x100 moves
// none.
constexpr uint32_t kRequestMask = 0xFF; // the block's request and length carry a byte each
constexpr uint32_t kIndexMask = 0xFFFF;

// The reference keeps the device alive while the handle is open. The libusb backend itself holds
// only weak ones, so a real device closes when its last user lets go.
struct OpenDevice {
    std::shared_ptr<Device> device;
    int index;
    bool simulated;
};

struct Registry {
    std::mutex mutex;
    std::map<int, std::shared_ptr<Device>> simulated;
    std::map<Handle, OpenDevice> handles;
    // Only counts up, so a closed handle's number is not given to a later device and a stale
    // handle stays unknown.
    Handle nextHandle = 1;
};

// Never destroyed: handles may still be closed from other static destructors at exit.
Registry& GetRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// The device index a path names, or -1 when it is not one of the two driver paths. The number is
// written as the driver names its devices: decimal, no sign, no leading zero.
int ParseDevicePath(const char* path) {
    if (path == nullptr)
        return -1;
    std::string_view text(path);
    for (std::string_view prefix : kPathPrefixes) {
        if (!text.starts_with(prefix))
            continue;
        std::string_view digits = text.substr(prefix.size());
        // from_chars would accept a leading minus, so the first character is checked here. "0" and
        // "10" pass; "", "-1" and "01" do not.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9' ||
            (digits.front() == '0' && digits.size() > 1))
            return -1;
        int index = -1;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // Trailing text ("3x" stops before the x) and a number too large for int both give -1.
        return error == std::errc() && end == digits.data() + digits.size() ? index : -1;
    }
    return -1;
}

// The device behind an open handle; nullptr when the handle is unknown or closed, or its
// simulated device has been detached since it was opened.
std::shared_ptr<Device> FindDevice(Handle handle) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.handles.find(handle);
    if (it == registry.handles.end())
        return nullptr;
    const OpenDevice& open = it->second;
    if (open.simulated) {
        auto sim = registry.simulated.find(open.index);
        // Compares the object as well as the index: after another device is attached at the same
        // index, a handle opened on the earlier one must not reach it.
        if (sim == registry.simulated.end() || sim->second != open.device)
            return nullptr;
    }
    return open.device;
}

// Copies the block out because `in` need not be aligned. The size includes tail padding: on a
// 64-bit host 4 + 4 + 8 + 4 bytes round up to 24.
bool ReadRequestBlock(const void* in, uint32_t inSize, RequestBlock& block) {
    if (in == nullptr || inSize < sizeof(RequestBlock))
        return false;
    std::memcpy(&block, in, sizeof block);
    return true;
}

// The data goes to `out`; the block's own data pointer is not used. `outSize` is compared with the
// masked length, the count that is really transferred.
bool VendorRead(Device& device, const void* in, uint32_t inSize, void* out, uint32_t outSize) {
    RequestBlock block;
    if (!ReadRequestBlock(in, inSize, block))
        return false;
    auto length = static_cast<uint16_t>(block.length & kRequestMask);
    if (outSize < length || (length > 0 && out == nullptr))
        return false;
    return device.ControlIn(static_cast<uint8_t>(block.request & kRequestMask),
                            static_cast<uint16_t>(block.index & kIndexMask),
                            static_cast<uint8_t*>(out), length);
}

// The bytes come from the address inside the block, which must stay readable for the masked length
// until the call returns.
bool VendorWrite(Device& device, const void* in, uint32_t inSize) {
    RequestBlock block;
    if (!ReadRequestBlock(in, inSize, block))
        return false;
    auto length = static_cast<uint16_t>(block.length & kRequestMask);
    if (length > 0 && block.data == nullptr)
        return false;
    return device.ControlOut(static_cast<uint8_t>(block.request & kRequestMask),
                             static_cast<uint16_t>(block.index & kIndexMask),
                             static_cast<const uint8_t*>(block.data), length);
}

bool GetDescriptor(Device& device, void* out, uint32_t outSize) {
    if (out == nullptr || outSize < kDeviceDescriptorSize)
        return false;
    // Filled locally first, so a failed request leaves the caller's buffer untouched.
    uint8_t descriptor[kDeviceDescriptorSize];
    if (!device.GetDeviceDescriptor(descriptor))
        return false;
    std::memcpy(out, descriptor, sizeof descriptor);
    return true;
}

// The id block: vendor id at offset 0 and product id at offset 2, little-endian, rest zero.
bool GetIds(Device& device, void* out, uint32_t outSize) {
    if (out == nullptr || outSize < kIdBlockSize)
        return false;
    uint8_t descriptor[kDeviceDescriptorSize];
    if (!device.GetDeviceDescriptor(descriptor))
        return false;
    uint8_t ids[kIdBlockSize] = {};
    // The descriptor already holds both ids little-endian, so plain byte copies suit any host:
    // vendor 0xF055 stays 55 F0.
    std::memcpy(ids + kIdBlockVendorOffset, descriptor + kDescriptorVendorOffset, 2);
    std::memcpy(ids + kIdBlockProductOffset, descriptor + kDescriptorProductOffset, 2);
    std::memcpy(out, ids, sizeof ids);
    return true;
}

} // namespace

Handle CreateFileA(const char* path) {
    int index = ParseDevicePath(path);
    if (index < 0)
        return kInvalidHandle;
    Registry& registry = GetRegistry();
    std::shared_ptr<Device> device;
    bool simulated = false;
    {
        // Held only for the lookup, because opening a real device walks the bus and must not stall
        // other handles.
        std::lock_guard lock(registry.mutex);
        auto sim = registry.simulated.find(index);
        if (sim != registry.simulated.end()) {
            device = sim->second;
            simulated = true;
        }
    }
    if (!device)
        device = OpenLibusbDevice(index);
    if (!device)
        return kInvalidHandle;
    std::lock_guard lock(registry.mutex);
    Handle handle = registry.nextHandle++;
    registry.handles.emplace(handle, OpenDevice{std::move(device), index, simulated});
    return handle;
}

bool DeviceIoControl(Handle handle, uint32_t code, const void* in, uint32_t inSize, void* out,
                     uint32_t outSize) {
    std::shared_ptr<Device> device = FindDevice(handle);
    if (!device)
        return false;
    switch (code) {
    case kIoctlVendorRead:
        return VendorRead(*device, in, inSize, out, outSize);
    case kIoctlVendorWrite:
        return VendorWrite(*device, in, inSize);
    case kIoctlGetDeviceDescriptor:
        return GetDescriptor(*device, out, outSize);
    case kIoctlGetIds:
        return GetIds(*device, out, outSize);
    default:
        return false;
    }
}

bool ReadFile(Handle handle, void* buffer, uint32_t count) {
    std::shared_ptr<Device> device = FindDevice(handle);
    if (!device || (count > 0 && buffer == nullptr))
        return false;
    return device->BulkIn(static_cast<uint8_t*>(buffer), count);
}

bool WriteFile(Handle handle, const void* buffer, uint32_t count) {
    std::shared_ptr<Device> device = FindDevice(handle);
    if (!device || (count > 0 && buffer == nullptr))
        return false;
    return device->BulkOut(static_cast<const uint8_t*>(buffer), count);
}

bool DeviceGone(Handle handle) {
    Registry& registry = GetRegistry();
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(registry.mutex);
        if (!registry.handles.contains(handle))
            return false;
    }
    // FindDevice returns nullptr for unknown and detached handles alike, so the check above has to
    // come first. It also takes the mutex itself, hence the closed scope.
    device = FindDevice(handle);
    return !device || device->Gone();
}

void CloseHandle(Handle handle) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // A transfer under way keeps its own reference and finishes. Otherwise the device's destructor
    // may run here under the mutex, so it must not call back into these functions.
    registry.handles.erase(handle);
}

void AttachSimulatedDevice(int index, std::shared_ptr<Device> device) {
    if (index < 0 || !device)
        return;
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // Replaces a device already at this index; handles opened on that one fail from then on.
    registry.simulated[index] = std::move(device);
}

void DetachSimulatedDevices() {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // The handle entries stay until closed, which lets DeviceGone report true for them.
    registry.simulated.clear();
}

} // namespace platform::usb
