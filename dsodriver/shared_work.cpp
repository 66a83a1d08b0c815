#include "dsodriver/shared_work.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace dsow3 {

namespace {

// One call's pieces. It lives on the caller's stack: a helper enters it only while it is the
// posted job and leaves before the caller returns.
struct Job {
    Job(std::size_t n, std::size_t helpers, void* c, void (*w)(void*, std::size_t))
        : count(n), context(c), work(w), seats(helpers) {}

    std::size_t count;
    void* context;
    void (*work)(void*, std::size_t);
    std::atomic<std::size_t> next{0};
    std::size_t seats;      // helpers that may still enter (under the mutex)
    std::size_t inside = 0; // helpers in it now (under the mutex)

    void Drain() {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            work(context, i);
    }
};

class Helpers {
  public:
    ~Helpers() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::size_t t = 0; t < started_; ++t)
            threads_[t].join();
    }

    void Run(Job& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (posted_ != nullptr) {
            // Another thread's call holds the helpers.
            lock.unlock();
            job.Drain();
            return;
        }
        Start(job.seats);
        posted_ = &job;
        ++posts_;
        lock.unlock();
        wake_.notify_all();
        job.Drain();
        lock.lock();
        posted_ = nullptr;
        left_.wait(lock, [&] { return job.inside == 0; });
    }

  private:
    // Starts helpers up to `wanted` (under the mutex); one that cannot be started leaves its
    // share to the others.
    void Start(std::size_t wanted) {
        for (; started_ < std::min(wanted, threads_.size()); ++started_) {
            try {
                threads_[started_] = std::thread([this, seen = posts_] { Serve(seen); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    // Serves the jobs posted after the `served`th, one after another, until stopped. Calls' jobs
    // may share an address: each is told apart by its post's number.
    void Serve(std::size_t served) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (posted_ != nullptr && posts_ != served); });
            if (stopping_)
                return;
            Job& job = *posted_;
            served = posts_;
            if (job.seats == 0)
                continue;
            --job.seats;
            ++job.inside;
            lock.unlock();
            job.Drain();
            lock.lock();
            if (--job.inside == 0)
                left_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable left_;
    Job* posted_ = nullptr;
    std::size_t posts_ = 0;
    bool stopping_ = false;
    std::array<std::thread, kMostHelpers> threads_;
    std::size_t started_ = 0;
};

} // namespace

std::size_t Cores() {
    static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return cores;
}

void RunSharedPieces(std::size_t count, std::size_t helpers, void* context,
                     void (*work)(void* context, std::size_t i)) {
    Job job(count, std::min({helpers, kMostHelpers, Cores() - 1, count > 0 ? count - 1 : 0}),
            context, work);
    if (job.seats == 0) {
        job.Drain();
        return;
    }
    static Helpers helperThreads;
    helperThreads.Run(job);
}

} // namespace dsow3
