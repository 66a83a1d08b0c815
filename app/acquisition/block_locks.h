// Exclusive byte-range locks on the instance block's object, or on a private lock file of this
// user, taken through a descriptor of their own. The locks belong to that open descriptor: the
// kernel drops them when the copy closes it, exits or is killed, so a lock can never outlive its
// holder. They sit past the block's last byte and apart from the bytes the shared-memory layer
// locks for itself.
#pragma once

#include <memory>
#include <string>

namespace acquisition {

class BlockLocks {
  public:
    // The token: held by the one copy that talks to the hardware.
    static constexpr int kToken = 0;
    // Held while a copy claims a slot, so that claims run one at a time.
    static constexpr int kClaimGate = 1;
    // Held by the copy that holds slot i, for as long as it does.
    static constexpr int SlotLock(int slot) { return 2 + slot; }

    // Opens `objectName` (as shm_open takes it); nullptr when it cannot be opened or is not this
    // user's owner-only object.
    static std::unique_ptr<BlockLocks> Open(const std::string& objectName);
    // Opens, creating it when missing, this user's lock file for the block `blockName`: a file
    // only this user can reach, in the home folder the user's account names (in a private
    // folder of this user under /tmp for an account without a usable one). The place follows
    // from the account, whatever the environment says, so every copy of the user finds the same
    // file. nullptr when no such file can be had: another user made its name or folder first.
    static std::unique_ptr<BlockLocks> OpenPrivateFile(const std::string& blockName);
    // Where OpenPrivateFile keeps that file; empty when there is no private directory.
    static std::string PrivateFilePath(const std::string& blockName);
    ~BlockLocks();
    BlockLocks(const BlockLocks&) = delete;
    BlockLocks& operator=(const BlockLocks&) = delete;

    // Takes lock `which` without waiting; true when held (also when this descriptor held it).
    bool TryLock(int which);
    // Takes lock `which`, waiting for it.
    void Lock(int which);
    void Unlock(int which);
    // True when another descriptor holds lock `which`.
    bool HeldElsewhere(int which);

  private:
    explicit BlockLocks(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace acquisition
