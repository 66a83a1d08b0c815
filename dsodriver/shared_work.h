// Work shared out for the length of one call: the read-back's rows and record ranges are handed
// to the calling thread and a few of the library's helper threads, each taking the next piece
// left. The call returns once every piece is done; a helper that wakes after the pieces are all
// taken goes back to sleep without touching the call's work, so a busy machine costs the call
// no more than doing the pieces itself.
#pragma once

#include <cstddef>

namespace dsow3 {

// The most helpers one call is given.
inline constexpr std::size_t kMostHelpers = 7;

// The processor's cores (at least 1), read once: the count comes from a file of the kernel's.
std::size_t Cores();

// Runs work(context, i) for every i below `count` on the calling thread and up to `helpers`
// helper threads (at most kMostHelpers, and fewer than the cores); returns when all are done.
// The helpers are started at the first call that asks for them and sleep between calls. While
// another thread's call holds them, a call runs its pieces alone.
void RunSharedPieces(std::size_t count, std::size_t helpers, void* context,
                     void (*work)(void* context, std::size_t i));

// The same for a callable work(i).
template <typename Work> void RunShared(std::size_t count, std::size_t helpers, const Work& work) {
    RunSharedPieces(count, helpers, const_cast<void*>(static_cast<const void*>(&work)),
                    [](void* context, std::size_t i) { (*static_cast<const Work*>(context))(i); });
}

} // namespace dsow3
