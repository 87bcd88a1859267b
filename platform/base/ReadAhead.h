#pragma once
// Work started early for what a window will show first, done on one worker
// thread in the order given. One core is all it takes: on a machine with two
// the other stays with the user-interface thread and the window system, whose
// start-up is a conversation the game would otherwise slow down.
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace platform {

void PostReadAhead(std::function<void()> job);

// The worker is joined when the program's statics are destroyed; a job may
// use what was constructed before it was posted. Where no thread can be
// started, this throws what starting one threw, and the job never runs.
template <class F> std::future<std::invoke_result_t<F>> ReadAhead(F job)
{
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(job));
    std::future<std::invoke_result_t<F>> result = task->get_future();
    PostReadAhead([task] { (*task)(); });
    return result;
}

} // namespace platform
