// A simulated oscilloscope board behind a plain pass-through device rather than the recording
// bridge of the tests, whose log of every transferred byte would be most of what is measured.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "dsodriver/device_ids.h"
#include "platform/usb_device.h"
#include "tests/sim/dso_board.h"
#include "usbbridge/transport.h"

namespace bench {

// Hands the traffic straight to the board: no log, no scripts.
class PassThrough : public platform::usb::Device {
  public:
    explicit PassThrough(std::shared_ptr<sim::DsoBoard> board) : board_(std::move(board)) {}
    bool ControlIn(uint8_t request, uint16_t, uint8_t* data, uint16_t length) override {
        const std::optional<uint8_t> answer =
            request == usbbridge::kReqStatus ? board_->ReadStatus() : board_->ReadByte(request);
        std::fill_n(data, length, answer.value_or(0));
        return true;
    }
    bool ControlOut(uint8_t request, uint16_t index, const uint8_t* data,
                    uint16_t length) override {
        if (request == usbbridge::kReqCommand)
            board_->Packet({data, length});
        else if (request == usbbridge::kReqIndexedWrite && length > 0)
            board_->WriteIndexed(index, data[0]);
        else if (request != usbbridge::kReqBulkHeader && length > 0)
            board_->WriteByte(request, data[0]);
        return true;
    }
    bool BulkIn(uint8_t* data, uint32_t length) override {
        if (!board_->BulkRead({data, length}))
            std::fill_n(data, length, 0);
        return true;
    }
    bool BulkOut(const uint8_t*, uint32_t) override { return true; }
    bool GetDeviceDescriptor(uint8_t (&descriptor)[18]) override {
        std::fill_n(descriptor, 18, 0);
        descriptor[8] = static_cast<uint8_t>(dsow3::kBoardIds[0].vendor);
        descriptor[9] = static_cast<uint8_t>(dsow3::kBoardIds[0].vendor >> 8);
        descriptor[10] = static_cast<uint8_t>(dsow3::kBoardIds[0].product);
        descriptor[11] = static_cast<uint8_t>(dsow3::kBoardIds[0].product >> 8);
        return true;
    }

  private:
    std::shared_ptr<sim::DsoBoard> board_;
};

} // namespace bench
