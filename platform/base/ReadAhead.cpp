/*
 * Runs queued jobs in order on a worker thread that Post starts when none is running. Work clears
 * running_ under the same lock that found the queue empty, so a job posted at that moment either
 * reaches the old worker or starts a new one.
 */
#include "platform/base/ReadAhead.h"

namespace platform {

ReadAhead::~ReadAhead()
{
    // The thread is moved out and joined after the lock is released, because Work needs mutex_ to
    // see closing_ and finish.
    std::thread last;
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        dropped.swap(jobs_);
        last = std::move(thread_);
    }
    if (last.joinable())
        last.join();
}

void ReadAhead::Post(std::function<void()> job)
{
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (running_)
        return;
    if (thread_.joinable())
        thread_.join(); // it has left Work already
    try {
        thread_ = std::thread([this] { Work(); });
    } catch (...) {
        jobs_.pop_back(); // the caller gets the error instead of a result that never comes
        throw;
    }
    // The new worker cannot take mutex_ until Post returns, so it cannot have cleared running_
    // before this line.
    running_ = true;
}

void ReadAhead::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard lock(mutex_);
            if (jobs_.empty() || closing_) {
                running_ = false;
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace platform
