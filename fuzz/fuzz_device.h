// A USB device for fuzzing: every request takes its fate from the input (answered, failed, or the
// device vanishes for good), control reads and bulk reads take their bytes from it, and the
// descriptor carries the identifiers the driver under test looks for. Plugged in at device path 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/usb_device.h"

namespace fuzz {

// The input the device answers from, consumed front to back; zeros once it is used up.
class InputBytes {
  public:
    InputBytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t Word() { // four bytes, most significant first
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return v;
    }
    uint32_t Below(uint32_t limit) { return limit == 0 ? 0 : Byte() % limit; } // small choices
    int32_t Int32() { return static_cast<int32_t>(Word()); }
    void Fill(uint8_t* out, std::size_t n);
    bool Empty() const { return at_ >= size_; }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class FuzzDevice : public platform::usb::Device {
  public:
    FuzzDevice(InputBytes& input, uint16_t vendor, uint16_t product)
        : input_(input), vendor_(vendor), product_(product) {}

    bool ControlIn(uint8_t request, uint16_t index, uint8_t* data, uint16_t length) override;
    bool ControlOut(uint8_t request, uint16_t index, const uint8_t* data, uint16_t length) override;
    bool BulkIn(uint8_t* data, uint32_t length) override;
    bool BulkOut(const uint8_t* data, uint32_t length) override;
    bool GetDeviceDescriptor(uint8_t (&descriptor)[18]) override;
    bool Gone() const override { return gone_; }

  private:
    bool Answer();

    InputBytes& input_;
    uint16_t vendor_;
    uint16_t product_;
    bool gone_ = false;
};

// Attaches a FuzzDevice at path 0 for the life of the object, and a tick counter that advances
// 50 ms a read so that the drivers' waits end at once.
class PluggedDevice {
  public:
    PluggedDevice(InputBytes& input, uint16_t vendor, uint16_t product);
    ~PluggedDevice();
    PluggedDevice(const PluggedDevice&) = delete;
    PluggedDevice& operator=(const PluggedDevice&) = delete;

  private:
    uint32_t now_ = 0;
};

} // namespace fuzz
