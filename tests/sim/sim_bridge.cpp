/*
 * Plays the device end of USB transfers in memory for tests. Each transfer first goes through
 * Admit, which numbers it, decides whether it fails and appends its log entry; the transfer method
 * then stores the bytes through log_.back(), so no other request may reach the same bridge in
 * between. Reads are answered from scripts, the board and preset bytes in that order, while writes
 * are logged and then decoded for the board. The query methods rebuild their results from the log,
 * so clearing it empties them too.
 */
#include "tests/sim/sim_bridge.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/usb.h"
#include "usbbridge/transport.h"

namespace sim {
namespace {

constexpr std::size_t kRegisterPairSize = 2;

// The standard device descriptor of a full-featured USB 2.0 device with one configuration.
constexpr uint8_t kDescriptorLength = 18;
constexpr uint8_t kDescriptorTypeDevice = 1;
constexpr uint16_t kUsbVersion = 0x0200;
constexpr uint8_t kEndpointZeroSize = 64;

} // namespace

// The exact size check has to come first, because the fields are read by fixed position. For
// example, 00 0C 00 00 00 02 03 00 decodes to mode 0x0C and count 0x00030200, and Length() then
// gives 0x200 * 3 = 1536 bytes.
std::optional<BulkHeader> BulkHeader::Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() != usbbridge::kBulkHeaderSize)
        return std::nullopt;
    return BulkHeader{bytes[0], bytes[1], bytes[2], bytes[3], platform::GetLe32(&bytes[4])};
}

// Order within the packet is kept: A6 00 05 becomes WriteRegister(0xA6, 0x00) followed by
// Command(0x05). An empty packet calls nothing.
void BoardModel::Packet(std::span<const uint8_t> bytes) {
    if (bytes.size() == 1) {
        Command(bytes[0]);
        return;
    }
    for (; bytes.size() >= kRegisterPairSize; bytes = bytes.subspan(kRegisterPairSize))
        WriteRegister(bytes[0], bytes[1]);
    if (!bytes.empty())
        Command(bytes[0]);
}

void BoardModel::WriteRegister(uint8_t, uint8_t) {}
void BoardModel::Command(uint8_t) {}
// Returning nullopt instead of 0 lets AnswerByte go on to the preset byte of the request.
std::optional<uint8_t> BoardModel::ReadStatus() {
    return std::nullopt;
}
std::optional<uint8_t> BoardModel::ReadByte(uint8_t) {
    return std::nullopt;
}
void BoardModel::WriteByte(uint8_t, uint8_t) {}
void BoardModel::WriteIndexed(uint16_t, uint8_t) {}
void BoardModel::OnBulkHeader(const BulkHeader&) {}
bool BoardModel::BulkRead(std::span<uint8_t>) {
    return false;
}
void BoardModel::BulkWrite(std::span<const uint8_t>) {}

SimBridge::SimBridge(uint16_t vendor, uint16_t product) : vendor_(vendor), product_(product) {}

bool SimBridge::Admit(Transfer transfer, uint8_t request, uint16_t index, uint32_t length) {
    // The number is taken before counting up, and failed requests use one too, so FailAt(2) hits
    // the third request whatever happened to the first two.
    std::size_t number = received_++;
    bool ok = !(vanishAt_ && number >= *vanishAt_) && !failAt_.contains(number);
    // The entry starts with empty data; a failed request returns before filling it, which is how
    // the log shows that nothing moved.
    log_.push_back(Request{transfer, request, index, length, {}, ok});
    return ok;
}

// While script bytes remain the board is not asked at all, so a board that counts its status reads
// does not advance on scripted ones.
uint8_t SimBridge::AnswerByte(uint8_t request) {
    auto script = scripts_.find(request);
    // A used-up script stays in the map as an empty queue, so finding the key is not enough.
    if (script != scripts_.end() && !script->second.empty()) {
        uint8_t value = script->second.front();
        script->second.pop_front();
        return value;
    }
    if (board_) {
        std::optional<uint8_t> answer =
            request == usbbridge::kReqStatus ? board_->ReadStatus() : board_->ReadByte(request);
        if (answer)
            return *answer;
    }
    auto preset = defaults_.find(request);
    return preset != defaults_.end() ? preset->second : 0;
}

// Each byte is answered separately, so one read can cross sources: with one scripted byte and
// length 3, the first byte comes from the script and the board is then asked twice.
bool SimBridge::ControlIn(uint8_t request, uint16_t index, uint8_t* data, uint16_t length) {
    if (!Admit(Transfer::ControlIn, request, index, length))
        return false;
    for (uint16_t i = 0; i < length; ++i)
        data[i] = AnswerByte(request);
    log_.back().data.assign(data, data + length);
    return true;
}

bool SimBridge::ControlOut(uint8_t request, uint16_t index, const uint8_t* data, uint16_t length) {
    if (!Admit(Transfer::ControlOut, request, index, length))
        return false;
    // Stored before delivery, so the log entry is complete by the time the board reacts to the
    // write.
    log_.back().data.assign(data, data + length);
    DeliverWrite(request, index, std::span(data, length));
    return true;
}

void SimBridge::DeliverWrite(uint8_t request, uint16_t index, std::span<const uint8_t> data) {
    if (!board_)
        return;
    switch (request) {
    case usbbridge::kReqCommand:
        board_->Packet(data);
        break;
    case usbbridge::kReqBulkHeader:
        // A header of the wrong length is dropped here, yet the request itself still succeeds and
        // stays in the log.
        if (auto header = BulkHeader::Decode(data))
            board_->OnBulkHeader(*header);
        break;
    case usbbridge::kReqIndexedWrite:
        if (!data.empty())
            board_->WriteIndexed(index, data[0]);
        break;
    default:
        if (!data.empty())
            board_->WriteByte(request, data[0]);
        break;
    }
}

bool SimBridge::BulkIn(uint8_t* data, uint32_t length) {
    if (!Admit(Transfer::BulkIn, 0, 0, length))
        return false;
    std::span<uint8_t> out(data, length);
    // Capped by what the script holds: with 5 scripted bytes and a read of 8, 5 are copied and
    // removed, and the last 3 become the fill byte.
    std::size_t scripted = std::min<std::size_t>(length, bulkScript_.size());
    std::copy_n(bulkScript_.begin(), scripted, out.begin());
    bulkScript_.erase(bulkScript_.begin(),
                      bulkScript_.begin() + static_cast<std::ptrdiff_t>(scripted));
    std::span<uint8_t> rest = out.subspan(scripted);
    // The board is asked only when no scripted byte went into this read, so it never supplies just
    // the tail. If it returns false, the fill overwrites whatever it had put into the span.
    if (!rest.empty() && !(board_ && scripted == 0 && board_->BulkRead(rest)))
        std::fill(rest.begin(), rest.end(), bulkFill_);
    log_.back().data.assign(out.begin(), out.end());
    return true;
}

bool SimBridge::BulkOut(const uint8_t* data, uint32_t length) {
    if (!Admit(Transfer::BulkOut, 0, 0, length))
        return false;
    log_.back().data.assign(data, data + length);
    if (board_)
        board_->BulkWrite(std::span(data, length));
    return true;
}

// Descriptor reads pass through Admit like other transfers, so they use up request numbers that
// FailAt and VanishAt count.
bool SimBridge::GetDeviceDescriptor(uint8_t (&descriptor)[18]) {
    if (!Admit(Transfer::Descriptor, 0, 0, sizeof descriptor))
        return false;
    // Clears the fields not set below, so the caller's old buffer contents cannot show through.
    std::memset(descriptor, 0, sizeof descriptor);
    descriptor[0] = kDescriptorLength;
    descriptor[1] = kDescriptorTypeDevice;
    platform::PutLe16(descriptor + 2, kUsbVersion);
    descriptor[7] = kEndpointZeroSize;
    platform::PutLe16(descriptor + platform::usb::kDescriptorVendorOffset, vendor_);
    platform::PutLe16(descriptor + platform::usb::kDescriptorProductOffset, product_);
    descriptor[17] = 1; // one configuration
    log_.back().data.assign(descriptor, descriptor + sizeof descriptor);
    return true;
}

// Repeated calls for one request extend its queue; they do not replace the bytes still waiting.
void SimBridge::ScriptBytes(uint8_t request, std::initializer_list<uint8_t> bytes) {
    std::deque<uint8_t>& script = scripts_[request];
    script.insert(script.end(), bytes.begin(), bytes.end());
}

void SimBridge::ScriptBulkData(std::span<const uint8_t> bytes) {
    bulkScript_.insert(bulkScript_.end(), bytes.begin(), bytes.end());
}

std::vector<Request> SimBridge::RequestsOf(uint8_t request) const {
    std::vector<Request> found;
    // The transfer test matters because bulk and descriptor entries carry request 0 and would
    // otherwise match a search for code 0. Failed requests are included.
    for (const Request& r : log_)
        if ((r.transfer == Transfer::ControlIn || r.transfer == Transfer::ControlOut) &&
            r.request == request)
            found.push_back(r);
    return found;
}

std::vector<Bytes> SimBridge::Packets() const {
    std::vector<Bytes> packets;
    for (const Request& r : RequestsOf(usbbridge::kReqCommand))
        if (r.ok && r.transfer == Transfer::ControlOut)
            packets.push_back(r.data);
    return packets;
}

// Headers that do not decode are left out, so the result can be shorter than the number of logged
// header requests.
std::vector<BulkHeader> SimBridge::BulkHeaders() const {
    std::vector<BulkHeader> headers;
    for (const Request& r : RequestsOf(usbbridge::kReqBulkHeader))
        if (r.ok && r.transfer == Transfer::ControlOut)
            if (auto header = BulkHeader::Decode(r.data))
                headers.push_back(*header);
    return headers;
}

std::vector<uint32_t> SimBridge::BulkLengths() const {
    std::vector<uint32_t> lengths;
    for (const Request& r : log_)
        if (r.transfer == Transfer::BulkIn || r.transfer == Transfer::BulkOut)
            lengths.push_back(r.length);
    return lengths;
}

std::shared_ptr<SimBridge> AttachBridge(int index, uint16_t vendor, uint16_t product) {
    auto bridge = std::make_shared<SimBridge>(vendor, product);
    platform::usb::AttachSimulatedDevice(index, bridge);
    return bridge;
}

} // namespace sim
