// The instance block: the named shared memory through which up to ten running copies of the
// program find each other. Each copy claims one of ten slots, marks in it whether it is inside a
// capture pass, takes the hardware token before it talks to the hardware, and reads and writes
// the channel-settings mirror.
//
// The slots and statuses sit in the block where every copy reads them; who holds a slot and who
// holds the hardware is decided by byte-range locks (BlockLocks), which the kernel drops when a
// copy ends, so a copy that dies frees its slot and the hardware. The hardware token is also
// locked in this user's private lock file, one per user whatever the environment says, so it
// stays a real lock when the block cannot be had (another user created its name first, or
// opened it to others). A copy without that file must not reach the hardware at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/acquisition/block_locks.h"
#include "platform/sharedmem.h"

namespace acquisition {

struct ClaimResult {
    bool alone = false;   // no other copy held a slot: "run another copy" becomes available
    bool claimed = false; // this copy holds a slot (false when all ten were taken)
};

class SharedInstanceBlock {
  public:
    // `name`: the block's name; the program uses "dsoMemMap", tests a name of their own.
    explicit SharedInstanceBlock(std::string name = platform::kInstanceBlockName);

    // Owner fields.
    std::unique_ptr<platform::SharedMemory> MemMapHandle;
    std::uint8_t* MemMapView = nullptr;
    std::uint8_t InstanceSlot = 0; // this copy's slot; kept when no slot could be taken

    // Opens the block when it is not open yet; false when it cannot be opened, in which case
    // this copy runs without a slot and takes turns on the hardware through the lock file only.
    bool Open();
    // Takes the first free slot: marker "EXSIST", status "NOO". Slots whose holder has ended are
    // freed first. With all ten taken it takes none and InstanceSlot keeps its value.
    ClaimResult ClaimInstanceSlot();
    // "&Reset": blanks this copy's marker; the next claim takes the first free slot again.
    void ForgetMarker();
    // At exit: frees the slot this copy holds (marker and status blanked) and the token;
    // frees nothing it does not hold.
    void ReleaseInstanceSlot();
    bool HoldsSlot() const { return holdsSlot_; }
    // The first running copy: it holds slot 0. A copy without a slot counts as a further copy.
    bool FirstCopy() const { return holdsSlot_ && InstanceSlot == 0; }

    // The hardware token, for one holder at a time among the copies. A copy may take it again
    // while it holds it (a key handled inside its own capture pass); it is given back when every
    // take has been given back. Taking it writes "YES" and the owner digit; giving it back
    // writes "NOO".
    bool TryTakeToken();
    void GiveBackToken();
    bool HoldsToken() const { return tokenDepth_ > 0; }
    // True when this copy has its user's lock file, which every copy of the user that drives
    // the hardware holds the token in. Without it nothing keeps another copy off the hardware:
    // the copy runs without the hardware.
    bool HasHardwareLock();

    // This copy's status; nothing is written without a slot.
    void WriteStatus(std::string_view status);

    // Bytes of the block; reads of a block that is not open give blanks, writes do nothing.
    std::string Read(std::size_t offset, std::size_t length) const;
    void Write(std::size_t offset, std::string_view text);
    bool Holds(std::size_t offset, std::string_view text) const;

  private:
    void FreeEndedSlots(int ownSlot);
    BlockLocks* TokenFile();

    std::string name_;
    std::unique_ptr<BlockLocks> locks_;
    std::unique_ptr<BlockLocks> tokenFile_;
    bool tokenFileTried_ = false;
    bool holdsSlot_ = false;
    int tokenDepth_ = 0;
};

// The program's instance block ("dsoMemMap"), or the block put in its place.
SharedInstanceBlock& InstanceBlock();
// Puts `block` (not owned) in the place of the program's block; nullptr restores it. Tests run
// whole copies of the program on a block of their own with it.
void ReplaceInstanceBlock(SharedInstanceBlock* block);

} // namespace acquisition
