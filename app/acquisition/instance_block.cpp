/*
 * Keeps two layers in step: texts in shared memory that tell copies about each other, and locks
 * that decide who owns a slot or the token. A claim runs under one gate lock: it clears slots of
 * ended copies, initialises the block when no marker is left, then locks and marks a slot. Token
 * takes are counted in tokenDepth_, so only the first take and the last give-back touch the locks.
 */
#include "app/acquisition/instance_block.h"

#include <atomic>

#include "app/acquisition/instance_block_layout.h"

namespace acquisition {

using namespace block;

namespace {

constexpr char kBlank = ' ';

} // namespace

SharedInstanceBlock::SharedInstanceBlock(std::string name) : name_(std::move(name)) {}

bool SharedInstanceBlock::Open() {
    if (MemMapView != nullptr)
        return true;
    auto memory = platform::SharedMemory::Open(name_, platform::kInstanceBlockSize);
    if (!memory)
        return false;
    auto locks = BlockLocks::Open(memory->objectName());
    if (!locks)
        return false;
    // The members are set only after both the memory and its locks were opened, so a failed
    // attempt leaves nothing half open and a later call can try again.
    MemMapHandle = std::move(memory);
    MemMapView = MemMapHandle->data();
    locks_ = std::move(locks);
    return true;
}

std::string SharedInstanceBlock::Read(std::size_t offset, std::size_t length) const {
    std::string text(length, kBlank);
    if (MemMapView == nullptr || offset + length > platform::kInstanceBlockSize)
        return text;
    // Other copies may write these bytes meanwhile. Each byte is read atomically, but the text as
    // a whole is not, so a reader can see part of an old and part of a new status.
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(
            std::atomic_ref<std::uint8_t>(MemMapView[offset + i]).load(std::memory_order_relaxed));
    return text;
}

void SharedInstanceBlock::Write(std::size_t offset, std::string_view text) {
    // A text that would cross the end of the block is dropped whole, not cut.
    if (MemMapView == nullptr || offset + text.size() > platform::kInstanceBlockSize)
        return;
    for (std::size_t i = 0; i < text.size(); ++i)
        std::atomic_ref<std::uint8_t>(MemMapView[offset + i])
            .store(static_cast<std::uint8_t>(text[i]), std::memory_order_relaxed);
}

bool SharedInstanceBlock::Holds(std::size_t offset, std::string_view text) const {
    return MemMapView != nullptr && Read(offset, text.size()) == text;
}

void SharedInstanceBlock::WriteStatus(std::string_view status) {
    if (holdsSlot_)
        Write(StatusOffset(InstanceSlot), status);
}

// A slot whose lock nobody holds belongs to no running copy: whatever its marker and status
// say was left by a copy that ended without freeing it.
void SharedInstanceBlock::FreeEndedSlots(int ownSlot) {
    for (int i = 0; i < kSlotCount; ++i) {
        if (i == ownSlot || locks_->HeldElsewhere(BlockLocks::SlotLock(i)))
            continue;
        if (!Holds(MarkerOffset(i), kMarkerFree))
            Write(MarkerOffset(i), kMarkerFree);
        if (!Holds(StatusOffset(i), kStatusFree))
            Write(StatusOffset(i), kStatusFree);
    }
}

ClaimResult SharedInstanceBlock::ClaimInstanceSlot() {
    if (!Open())
        return {};
    // The gate covers everything up to the new marker. Without it, a copy that is initialising the
    // block could blank a marker another copy had just written.
    locks_->Lock(BlockLocks::kClaimGate);
    const int own = holdsSlot_ ? InstanceSlot : -1;
    FreeEndedSlots(own);

    // The sweep has run, so a marker still set belongs to a running copy. This copy's own marker
    // counts too unless ForgetMarker blanked it first.
    bool anyTaken = false;
    for (int i = 0; i < kSlotCount && !anyTaken; ++i)
        anyTaken = Holds(MarkerOffset(i), kMarkerTaken);
    if (!anyTaken)
        Write(kInitMark, kInitMarkBlank);
    if (!Holds(kInitMark, kInitMarkText)) {
        Write(kInitMark, kInitMarkText);
        for (int i = 0; i < kSlotCount; ++i) {
            Write(MarkerOffset(i), kMarkerFree);
            Write(StatusOffset(i), kStatusFree);
        }
    }

    // The copy's own slot is accepted without locking it again. After ForgetMarker, a copy in slot
    // 2 moves to slot 0 if that is free, and stays in slot 2 if 0 and 1 are taken.
    int taken = -1;
    for (int i = 0; i < kSlotCount && taken < 0; ++i) {
        if (!Holds(MarkerOffset(i), kMarkerTaken) &&
            (i == own || locks_->TryLock(BlockLocks::SlotLock(i))))
            taken = i;
    }
    if (taken >= 0) {
        Write(MarkerOffset(taken), kMarkerTaken);
        Write(StatusOffset(taken), kStatusIdle);
        if (own >= 0 && own != taken) {
            Write(StatusOffset(own), kStatusFree);
            locks_->Unlock(BlockLocks::SlotLock(own));
        }
        InstanceSlot = static_cast<std::uint8_t>(taken);
        holdsSlot_ = true;
    }
    locks_->Unlock(BlockLocks::kClaimGate);
    return {!anyTaken, taken >= 0};
}

void SharedInstanceBlock::ForgetMarker() {
    // The slot lock stays held, so no other copy can take the slot before the next claim.
    if (holdsSlot_)
        Write(MarkerOffset(InstanceSlot), kMarkerFree);
}

void SharedInstanceBlock::ReleaseInstanceSlot() {
    if (tokenDepth_ > 0) {
        // Nested takes are collapsed to one, so this single give-back really drops the locks.
        tokenDepth_ = 1;
        GiveBackToken();
    }
    if (!holdsSlot_)
        return;
    // Both texts are blanked before the unlock: afterwards another copy may claim the slot, and a
    // late write would erase its marker.
    Write(MarkerOffset(InstanceSlot), kMarkerFree);
    Write(StatusOffset(InstanceSlot), kStatusFree);
    locks_->Unlock(BlockLocks::SlotLock(InstanceSlot));
    holdsSlot_ = false;
}

BlockLocks* SharedInstanceBlock::TokenFile() {
    // A failed open is remembered and not retried, so HasHardwareLock keeps giving the same
    // answer.
    if (!tokenFileTried_) {
        tokenFileTried_ = true;
        tokenFile_ = BlockLocks::OpenPrivateFile(name_);
    }
    return tokenFile_.get();
}

bool SharedInstanceBlock::HasHardwareLock() {
    return TokenFile() != nullptr;
}

// The token is held when both its locks are: the lock file's, which every copy of this user
// takes whether or not it has the block, then the block's.
bool SharedInstanceBlock::TryTakeToken() {
    if (tokenDepth_ == 0) {
        BlockLocks* file = TokenFile();
        if (file != nullptr && !file->TryLock(BlockLocks::kToken))
            return false;
        if (locks_ && !locks_->TryLock(BlockLocks::kToken)) {
            // Keeping the file lock after the block's lock was refused would shut other copies out
            // while this one does not hold the token.
            if (file != nullptr)
                file->Unlock(BlockLocks::kToken);
            return false;
        }
    }
    ++tokenDepth_;
    WriteStatus(kStatusBusy);
    // Slots run from 0 to 9, so one character is enough: slot 3 writes '3'.
    if (holdsSlot_)
        Write(kOwnerDigit, std::string(1, static_cast<char>('0' + InstanceSlot)));
    return true;
}

void SharedInstanceBlock::GiveBackToken() {
    // With two takes outstanding, the first give-back only lowers the depth to 1; the status stays
    // busy and the locks stay held.
    if (tokenDepth_ > 1) {
        --tokenDepth_;
        return;
    }
    tokenDepth_ = 0;
    WriteStatus(kStatusIdle);
    if (locks_)
        locks_->Unlock(BlockLocks::kToken);
    if (tokenFile_)
        tokenFile_->Unlock(BlockLocks::kToken);
}

namespace {
SharedInstanceBlock* replacement = nullptr;
} // namespace

SharedInstanceBlock& InstanceBlock() {
    static SharedInstanceBlock block;
    return replacement != nullptr ? *replacement : block;
}

void ReplaceInstanceBlock(SharedInstanceBlock* block) {
    replacement = block;
}

} // namespace acquisition
