#include "platform/base/ReadAhead.h"

#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// The thread lives while there is work and ends when the queue runs dry.
class Worker {
public:
    ~Worker()
    {
        std::thread last;
        {
            const std::lock_guard lock(mutex_);
            last = std::move(thread_);
        }
        if (last.joinable())
            last.join();
    }

    void Post(std::function<void()> job)
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (running_)
            return;
        if (thread_.joinable())
            thread_.join(); // it has left Run already
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (...) {
            jobs_.pop_back(); // the caller gets the error instead of a result that never comes
            throw;
        }
        running_ = true;
    }

private:
    void Run()
    {
        for (;;) {
            std::function<void()> job;
            {
                const std::lock_guard lock(mutex_);
                if (jobs_.empty()) {
                    running_ = false;
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool running_ = false;
};

} // namespace

void PostReadAhead(std::function<void()> job)
{
    static Worker worker;
    worker.Post(std::move(job));
}

} // namespace platform
