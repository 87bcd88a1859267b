#pragma once
// Work started early for what a window will show first, done on one worker
// thread in the order given. One core is all it takes: on a machine with two
// the other stays with the user-interface thread and the window system, whose
// start-up is a conversation the game would otherwise slow down.
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace platform {

class ReadAhead {
public:
    ReadAhead() = default;
    // Waits for the job running, if any; jobs still queued are dropped, and
    // their futures report a broken promise.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Where no thread can be started, this throws what starting one threw,
    // and the job never runs.
    template <class F> std::future<std::invoke_result_t<F>> Run(F job)
    {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(job));
        std::future<std::invoke_result_t<F>> result = task->get_future();
        Post([task] { (*task)(); });
        return result;
    }

private:
    void Post(std::function<void()> job);
    void Work();

    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    bool closing_ = false;
    // The thread lives while there is work and ends when the queue runs dry.
    std::thread thread_;
};

} // namespace platform
