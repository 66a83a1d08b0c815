#pragma once
// The threads that paint the timing views side by side: one fewer than the machine's cores (at
// most nine), started on first use and kept, sleeping, between paintings.

#include <functional>

namespace views {

// Runs job(0) .. job(count - 1) on the workers and the calling thread at once and returns when
// all have ended. A job may touch only what no other job touches; the caller does nothing
// meanwhile, so the jobs may read whatever it left in place.
void RunOnCores(int count, const std::function<void(int)>& job);

} // namespace views
