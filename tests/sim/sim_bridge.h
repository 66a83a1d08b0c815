// A simulated USB bridge for tests: a platform::usb::Device that plugs in at a device path index,
// records every request in order, answers from scripts, and forwards the decoded traffic to an
// optional board model (the simulated oscilloscope and logic-analyzer boards).
//
// Typical use:
//
//     auto bridge = sim::AttachBridge(0, vendor, product);   // at "\\.\Usbscan0" / "\\.\Geneusb0"
//     bridge->ScriptBytes(usbbridge::kReqStatus, {0x80, 0x86});
//     ... run the code under test ...
//     EXPECT_EQ(bridge->Packets(), (std::vector<sim::Bytes>{{0xA6, 0x00}}));
//     platform::usb::DetachSimulatedDevices();                // in the fixture's TearDown
//
// How the bridge answers
// - Control reads (one-byte requests 0x84, 0x86, 0x8A, 0x8E, or any other read): each byte comes
//   from the request's script while it lasts (ScriptBytes), else from the board model
//   (ReadStatus for 0x84, ReadByte otherwise), else the request's default byte (SetDefaultByte,
//   0 unless set).
// - Bulk reads: bytes come from the bulk script while it lasts (ScriptBulkData; a read takes what
//   it needs and the script keeps the rest, and a read that empties it gets the fill byte for the
//   rest); with no script bytes left the board fills the read (BulkRead), else the fill byte
//   (SetBulkFill, 0 unless set).
// - Writes are decoded and handed to the board: every 0x83 packet to Packet (whose default splits
//   it into WriteRegister pairs and Command bytes), 0x82 to OnBulkHeader, 0x8C to WriteIndexed, the
//   other one-byte writes to WriteByte, bulk writes to BulkWrite.
// - A failed request (FailAt, VanishAt, Vanish) is recorded with ok = false, returns false to the
//   caller, and reaches no board and consumes no script.
//
// The wire mapping is the platform's: wValue is always 0, so a control request is its code, its
// wIndex (the transport's sticky index) and its data bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "platform/usb_device.h"

namespace sim {

using Bytes = std::vector<uint8_t>;

enum class Transfer : uint8_t {
    ControlIn,  // vendor control read
    ControlOut, // vendor control write
    BulkIn,     // ReadFile
    BulkOut,    // WriteFile
    Descriptor, // device descriptor (and the id block, which the platform derives from it)
};

// One request as the bridge received it.
struct Request {
    Transfer transfer;
    uint8_t request; // vendor request code; 0 for bulk transfers and descriptor reads
    uint16_t index;  // wIndex of control transfers, else 0
    uint32_t length; // bytes asked to move
    Bytes data;      // bytes sent (ControlOut, BulkOut) or answered (ControlIn, BulkIn,
                     // Descriptor); empty when the request failed
    bool ok;
    bool operator==(const Request&) const = default;
};

// The 8-byte header of request 0x82, decoded.
struct BulkHeader {
    uint8_t direction; // 0 read, 1 write
    uint8_t mode;      // 0 plain, 1 and 0x11 write modes, 0x0C sized read
    uint8_t value;
    uint8_t reserved;
    uint32_t count; // bytes 4..7 little-endian; in the sized form element size (low 16 bits)
                    // and element count (high 16 bits)

    static constexpr uint8_t kModeSized = 0x0C;
    // Bytes the transfer that follows the header moves.
    uint32_t Length() const {
        return mode == kModeSized ? (count & 0xFFFF) * (count >> 16) : count;
    }
    static std::optional<BulkHeader> Decode(std::span<const uint8_t> bytes);
    bool operator==(const BulkHeader&) const = default;
};

// A simulated board behind the bridge. Override what the board answers or reacts to; every
// default does nothing or leaves the answer to the bridge's scripts and defaults.
class BoardModel {
  public:
    virtual ~BoardModel() = default;

    // One 0x83 packet. The default splits it in order: a one-byte packet is a Command; otherwise
    // (register, value) pairs go to WriteRegister, and an odd last byte to Command.
    virtual void Packet(std::span<const uint8_t> bytes);
    virtual void WriteRegister(uint8_t reg, uint8_t value);
    // A single command byte: a channel-pair selector before a block read, or a logic-analyzer
    // command (5 download, 6 upload).
    virtual void Command(uint8_t command);

    // Request 0x84: the status byte as it goes on the wire (a queued register read XORs it with
    // 0xC0 afterwards). nullopt: the bridge answers.
    virtual std::optional<uint8_t> ReadStatus();
    // Other one-byte reads: 0x86 (handshake), 0x8A, 0x8E (link byte). nullopt: the bridge answers.
    virtual std::optional<uint8_t> ReadByte(uint8_t request);
    // One-byte writes 0x85, 0x87, 0x88 (handshake), 0x89, 0x8B.
    virtual void WriteByte(uint8_t request, uint8_t value);
    // Request 0x8C: one byte with an index (16 selects the function: 4 oscilloscope, 8 logic
    // analyzer).
    virtual void WriteIndexed(uint16_t index, uint8_t value);

    // Request 0x82, before each bulk transfer.
    virtual void OnBulkHeader(const BulkHeader& header);
    // Fills a bulk read; false leaves it to the bridge's fill byte.
    virtual bool BulkRead(std::span<uint8_t> data);
    virtual void BulkWrite(std::span<const uint8_t> data);
};

class SimBridge : public platform::usb::Device {
  public:
    SimBridge(uint16_t vendor, uint16_t product);

    // --- platform::usb::Device ---
    bool ControlIn(uint8_t request, uint16_t index, uint8_t* data, uint16_t length) override;
    bool ControlOut(uint8_t request, uint16_t index, const uint8_t* data, uint16_t length) override;
    bool BulkIn(uint8_t* data, uint32_t length) override;
    bool BulkOut(const uint8_t* data, uint32_t length) override;
    bool GetDeviceDescriptor(uint8_t (&descriptor)[18]) override;
    // Gone once a vanish has taken effect: the next request fails.
    bool Gone() const override { return vanishAt_ && received_ >= *vanishAt_; }

    // --- the board behind the bridge; nullptr for none (the scripts and defaults answer) ---
    void SetBoard(std::shared_ptr<BoardModel> board) { board_ = std::move(board); }

    // --- scripted answers ---
    // Appends answers for the read request `request`, one byte per byte read.
    void ScriptBytes(uint8_t request, std::initializer_list<uint8_t> bytes);
    // The answer of `request` once its script is used up and no board answers.
    void SetDefaultByte(uint8_t request, uint8_t value) { defaults_[request] = value; }
    // Appends bytes that bulk reads return, in order, across reads.
    void ScriptBulkData(std::span<const uint8_t> bytes);
    void SetBulkFill(uint8_t value) { bulkFill_ = value; }

    // --- faults ---
    // Requests are numbered from 0 in the order received (Received() is the next number). The
    // request with number n fails; every other goes on normally.
    void FailAt(std::size_t n) { failAt_.insert(n); }
    // From request number n on, every request fails, as after an unplug.
    void VanishAt(std::size_t n) { vanishAt_ = n; }
    void Vanish() { vanishAt_ = received_; }

    // --- what was received ---
    const std::vector<Request>& Log() const { return log_; }
    // Forgets the log; request numbers go on counting.
    void ClearLog() { log_.clear(); }
    std::size_t Received() const { return received_; }
    // The control requests of one code, in order.
    std::vector<Request> RequestsOf(uint8_t request) const;
    // The data of every successful 0x83 packet, in order.
    std::vector<Bytes> Packets() const;
    // Every successful 0x82 header, decoded, in order.
    std::vector<BulkHeader> BulkHeaders() const;
    // The length of every bulk transfer (in or out, failed ones too), in order.
    std::vector<uint32_t> BulkLengths() const;

  private:
    // Numbers and logs a request; false when it is to fail.
    bool Admit(Transfer transfer, uint8_t request, uint16_t index, uint32_t length);
    uint8_t AnswerByte(uint8_t request);
    void DeliverWrite(uint8_t request, uint16_t index, std::span<const uint8_t> data);

    uint16_t vendor_;
    uint16_t product_;
    std::shared_ptr<BoardModel> board_;
    std::map<uint8_t, std::deque<uint8_t>> scripts_;
    std::map<uint8_t, uint8_t> defaults_;
    std::deque<uint8_t> bulkScript_;
    uint8_t bulkFill_ = 0;
    std::set<std::size_t> failAt_;
    std::optional<std::size_t> vanishAt_;
    std::size_t received_ = 0;
    std::vector<Request> log_;
};

// Creates a bridge with the given identifiers and attaches it at device path index `index`.
std::shared_ptr<SimBridge> AttachBridge(int index, uint16_t vendor, uint16_t product);

} // namespace sim
