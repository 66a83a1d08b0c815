#include "ladriver/threshold_dac.h"

#include "ladriver/batch.h"
#include "ladriver/la_state.h"
#include "ladriver/registers.h"

namespace laj818 {
namespace {

constexpr uint8_t kLineData = 1;
constexpr uint8_t kLineClock = 2;
constexpr uint8_t kFrameCommand = 0x08;

class FrameWriter {
public:
    explicit FrameWriter(DacFrame& frame) : frame_(frame) {}
    void Samples(std::initializer_list<uint8_t> samples) {
        for (uint8_t sample : samples)
            frame_[at_++] = sample;
    }
    // Most significant bit first, three samples a bit: the clock line pulses around the data.
    void Byte(uint8_t byte) {
        for (int bit = 7; bit >= 0; --bit) {
            const uint8_t data = (byte >> bit) & kLineData;
            Samples({data, static_cast<uint8_t>(data | kLineClock), data});
        }
    }
    // The acknowledge clock and the pause after each byte.
    void Acknowledge() { Samples({0, kLineClock, 0, 0, 0, 0}); }

private:
    DacFrame& frame_;
    std::size_t at_ = 0;
};

} // namespace

DacFrame BuildDacFrame(uint8_t device, uint8_t subAddress, uint16_t value) {
    DacFrame frame{};
    FrameWriter w(frame);
    const uint8_t high = static_cast<uint8_t>(value >> 8);
    w.Samples({kLineData | kLineClock, kLineClock, 0});
    w.Byte(kFrameCommand);
    w.Acknowledge();
    w.Samples({kLineData | kLineClock, kLineClock, 0});
    w.Byte(device);
    w.Acknowledge();
    w.Byte(subAddress);
    w.Acknowledge();
    w.Byte(high);
    w.Acknowledge();
    w.Byte(high);
    w.Acknowledge();
    // The closing samples; the last one is the value's high byte as the boards expect it.
    w.Samples({kLineClock, kLineClock, kLineData | kLineClock, high});
    return frame;
}

void WriteThresholdDac(uint8_t device, uint8_t subAddress, uint16_t value) {
    const DacFrame frame = BuildDacFrame(device, subAddress, value);
    LaFlushQueue();
    Transport().UsbWriteByte(usbbridge::kReqCommand, kCmdDownload);
    Transport().UsbBulkWrite(frame.data(), kDacFrameSize, {usbbridge::kBulkDirWrite, 0, 0, 0});
}

} // namespace laj818
