/*
 * Checks a worker that runs queued jobs in order on a single thread of its own and hands back
 * results or exceptions through futures. Promises serve as gates that hold a job at a known point,
 * so order and shutdown are tested without relying on how fast the threads happen to run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/base/ReadAhead.h"

using namespace std::chrono_literals;

TEST(ReadAhead, JobsRunOneAfterTheOtherOnOneThreadInOrder)
{
    platform::ReadAhead worker;
    std::promise<void> gate;
    // Shared, so the job can hold a copy; capturing a plain future would make the lambda
    // move-only.
    const std::shared_future<void> open = gate.get_future().share();
    std::vector<int> order; // written by the worker only, read once both are done
    auto first = worker.Run([&order, open] {
        open.wait();
        order.push_back(1);
        return std::this_thread::get_id();
    });
    auto second = worker.Run([&order] {
        order.push_back(2);
        return std::this_thread::get_id();
    });
    // However many cores there are, the second waits behind the first.
    EXPECT_EQ(second.wait_for(50ms), std::future_status::timeout);
    gate.set_value();
    const std::thread::id a = first.get(), b = second.get();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ReadAhead, AFailedJobHandsItsErrorOnAndTheNextStillRuns)
{
    platform::ReadAhead worker;
    auto failed = worker.Run([]() -> int { throw std::runtime_error("damaged"); });
    auto next = worker.Run([] { return 7; });
    EXPECT_THROW(failed.get(), std::runtime_error);
    EXPECT_EQ(next.get(), 7);
}

TEST(ReadAhead, AJobAfterTheQueueRanDryStillRuns)
{
    platform::ReadAhead worker;
    EXPECT_EQ(worker.Run([] { return 1; }).get(), 1);
    std::this_thread::sleep_for(20ms); // long enough for the worker to have ended
    EXPECT_EQ(worker.Run([] { return 2; }).get(), 2);
}

TEST(ReadAhead, EndingWaitsForTheRunningJobAndDropsTheQueued)
{
    // Declared outside the block, because the job uses them by reference and the futures are read
    // after the worker is gone.
    std::promise<void> started, gate;
    std::future<int> running, queued;
    bool finished = false;
    std::thread opener;
    {
        platform::ReadAhead worker;
        running = worker.Run([&] {
            started.set_value();
            gate.get_future().wait();
            finished = true;
            return 1;
        });
        queued = worker.Run([] { return 2; });
        // Without this wait the worker could end before the first job began, and that job would
        // count as queued and be dropped.
        started.get_future().wait();
        // Opens the gate from another thread, because this one is about to be held in the worker's
        // destructor until the job ends.
        opener = std::thread([&gate] {
            std::this_thread::sleep_for(20ms);
            gate.set_value();
        });
    }
    opener.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(running.get(), 1);
    // The dropped job's promise went away without a value, which the future reports as an error
    // instead of waiting forever.
    EXPECT_THROW(queued.get(), std::future_error);
}
