/*
 * Checks descriptor ownership and the bulk read and write helpers on real pipes and a real
 * temporary file. Whether a descriptor was closed is asked of the kernel by its number, which the
 * tests note before ownership moves, so the wrapper's own state is not the only witness. The
 * non-blocking pipe also gives a write that stops partway.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/Fd.h"

using platform::UniqueFd;

namespace {

// F_GETFD fails on a closed number. The kernel may hand that number out again, so nothing may be
// opened between the close and this check.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

struct Pipe {
    UniqueFd Read, Write;
    Pipe()
    {
        int fds[2];
        // O_NONBLOCK makes a write to the full pipe return with EAGAIN; without it the WriteAll
        // test would hang.
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            Read.Reset(fds[0]);
            Write.Reset(fds[1]);
        }
    }
};

TEST(UniqueFd, ClosesWhatItOwnsOnceAndHandsOwnershipOn)
{
    Pipe p;
    ASSERT_TRUE(p.Read.Valid());
    const int r = p.Read.Get();
    const int w = p.Write.Get();
    {
        UniqueFd moved(std::move(p.Read));
        EXPECT_FALSE(p.Read.Valid());
        EXPECT_EQ(moved.Get(), r);
        UniqueFd other;
        // r now has its third owner; p.Read and moved are empty, and the end of the block closes
        // it through other.
        other = std::move(moved);
        EXPECT_TRUE(IsOpen(r));
    }
    EXPECT_FALSE(IsOpen(r));

    const int released = p.Write.Release();
    EXPECT_EQ(released, w);
    EXPECT_TRUE(IsOpen(w));
    UniqueFd again(released);
    EXPECT_TRUE(again.Close());
    EXPECT_FALSE(IsOpen(w));
    EXPECT_TRUE(again.Close()); // nothing left to close is no failure
}

TEST(UniqueFd, ResetClosesTheOldDescriptor)
{
    Pipe p;
    const int r = p.Read.Get();
    p.Read.Reset(p.Write.Release());
    EXPECT_FALSE(IsOpen(r));
    EXPECT_TRUE(IsOpen(p.Read.Get()));
}

TEST(WriteAll, WritesEverythingOrTellsHowFarItGot)
{
    Pipe p;
    const std::vector<std::byte> small(1000, std::byte{7});
    EXPECT_EQ(platform::WriteAll(p.Write.Get(), small), small.size());
    std::array<std::byte, 1000> back{};
    EXPECT_EQ(::read(p.Read.Get(), back.data(), back.size()), 1000);
    EXPECT_EQ(back[999], std::byte{7});

    // A full pipe that will not wait: a short count, and errno says why.
    const std::vector<std::byte> big(1 << 22, std::byte{1});
    // The 1000 bytes were read back, so the pipe is empty again and some of the 4 MiB fits before
    // it fills.
    const std::size_t done = platform::WriteAll(p.Write.Get(), big);
    EXPECT_LT(done, big.size());
    EXPECT_GT(done, 0u);
    EXPECT_EQ(errno, EAGAIN);
}

TEST(ReadAllAt, ReadsFromTheOffsetShortAtTheEndAndFailsOnABadDescriptor)
{
    // mkstemp writes the final name into this array, so it can't be a pointer to a literal.
    char name[] = "/tmp/fd-test-XXXXXX";
    UniqueFd file(::mkstemp(name));
    ASSERT_TRUE(file.Valid());
    ::unlink(name);
    const std::array<std::byte, 5> bytes{std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}, std::byte{5}};
    ASSERT_EQ(platform::WriteAll(file.Get(), bytes), bytes.size());

    std::array<std::byte, 3> out{};
    // The file holds 1 to 5: offset 1 gives 2, 3, 4, offset 3 leaves two bytes, and offset 9 lies
    // past the end, which is a count of 0 and no error.
    EXPECT_EQ(platform::ReadAllAt(file.Get(), out, 1), 3u);
    EXPECT_EQ(out[0], std::byte{2});
    EXPECT_EQ(platform::ReadAllAt(file.Get(), out, 3), 2u);
    EXPECT_EQ(platform::ReadAllAt(file.Get(), out, 9), 0u);
    EXPECT_FALSE(platform::ReadAllAt(-1, out, 0).has_value());
}

} // namespace
