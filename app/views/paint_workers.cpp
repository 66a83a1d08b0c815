#include "app/views/paint_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace views {

namespace {

constexpr unsigned kMostWorkers = 9; // ten views at most, the calling thread paints one

// One call of RunOnCores. A worker that wakes late may still hold it after the call has
// returned: it then finds no job left to start and never touches the caller's job.
struct Round {
    const std::function<void(int)>* job = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

class Workers {
  public:
    Workers() {
        const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
        const unsigned count = std::min(cores - 1, kMostWorkers);
        for (unsigned i = 0; i < count; ++i) {
            threads_.emplace_back([this] { Serve(); });
        }
    }
    ~Workers() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) {
            t.join();
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void Run(int count, const std::function<void(int)>& job) {
        if (threads_.empty() || count < 2) {
            for (int i = 0; i < count; ++i) {
                job(i);
            }
            return;
        }
        const auto round = std::make_shared<Round>();
        round->job = &job;
        round->count = count;
        {
            const std::lock_guard lock(mutex_);
            round_ = round;
            ++rounds_;
        }
        wake_.notify_all();
        Take(*round);
        // Only the jobs are waited for: a worker the machine has not woken yet is not.
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return round->done.load() == count; });
        round_.reset();
    }

  private:
    // Runs jobs of the round until none is left to start.
    void Take(Round& round) {
        for (int i = round.next.fetch_add(1); i < round.count; i = round.next.fetch_add(1)) {
            (*round.job)(i);
            if (round.done.fetch_add(1) + 1 == round.count) {
                const std::lock_guard lock(mutex_); // the caller waits under it
                done_.notify_all();
            }
        }
    }

    void Serve() {
        unsigned seen = 0;
        for (;;) {
            std::shared_ptr<Round> round;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || rounds_ != seen; });
                if (stop_) {
                    return;
                }
                seen = rounds_;
                round = round_;
            }
            if (round) {
                Take(*round);
            }
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::shared_ptr<Round> round_; // the call being run, none between calls
    unsigned rounds_ = 0;
    bool stop_ = false;
};

} // namespace

void RunOnCores(int count, const std::function<void(int)>& job) {
    static Workers workers;
    workers.Run(count, job);
}

} // namespace views
