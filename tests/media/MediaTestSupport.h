#pragma once
// Shared by the media tests: an application object, a private temporary
// directory per test, and a resource module held in memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "media/ResMedia.h"
#include "platform/audio/Audio.h"
#include "platform/resources/ResourceModule.h"
#include "platform/video/DecoderModule.h"

namespace mediatest {

namespace fs = std::filesystem;

// The shared test main creates the application; this is the fallback.
inline void App()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "media_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // kept to the end: Qt's statics go first at exit
}

inline std::vector<std::byte> ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i)
        out[i] = static_cast<std::byte>(chars[i]);
    return out;
}

// The short stand-in clip the build renders for the tests (8 frames).
inline std::vector<std::byte> ShortClip() { return ReadBytes(MEDIA_TEST_CLIP); }

class MemoryModule : public platform::ResourceModule {
public:
    using ResourceModule::Find;
    void Add(std::string type, std::string name, std::vector<std::byte> bytes)
    {
        entries_.push_back({std::move(type), std::move(name), std::move(bytes)});
    }
    std::optional<std::span<const std::byte>> Find(const platform::ResId& type, const platform::ResId& name) const override
    {
        for (const Entry& e : entries_)
            if (platform::SameResId(platform::ResId::Str(e.type), type) &&
                platform::SameResId(platform::ResId::Str(e.name), name))
                return std::span<const std::byte>(e.bytes);
        return std::nullopt;
    }

private:
    struct Entry {
        std::string type, name;
        std::vector<std::byte> bytes;
    };
    std::vector<Entry> entries_;
};

// Runs the event loop until `done` holds or the time is up.
inline bool SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limit.count())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Every test gets its own temporary directory (TMPDIR), so the files the
// player leaves behind can be counted.
class MediaTest : public ::testing::Test {
protected:
    // The module the build made, beside the program rather than the tests.
    platform::video::DecoderModule video{{MEDIA_TEST_RUNTIME_DIR}};
    // SDL's dummy driver: a device that takes the sound and plays it nowhere.
    platform::audio::Mixer mixer;

    void SetUp() override
    {
        App();
        // Set here as well: ctest hands only part of the helper's environment on.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : leaf)
            if (c == '/')
                c = '_';
        tmp_ = fs::current_path() / "media_tmp" / leaf;
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old ? old : "";
        hadTmp_ = old != nullptr;
        ::setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override
    {
        if (hadTmp_)
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }
    // Files with a name in the temporary directory: what a killed program
    // would leave there.
    std::vector<fs::path> TempFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(tmp_))
            if (e.is_regular_file())
                files.push_back(e.path());
        return files;
    }
    // Files made in the temporary directory that the process still holds,
    // with a name there or without.
    std::set<ino_t> HeldFiles() const
    {
        std::set<ino_t> held;
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const fs::path target = fs::read_symlink(e.path(), ec);
            struct stat st {};
            if (!ec && target.parent_path() == tmp_ && ::stat(e.path().c_str(), &st) == 0)
                held.insert(st.st_ino);
        }
        return held;
    }
    // The module the players and screens of a test are given.
    void UseModule(const MemoryModule& module) { module_ = &module; }
    const platform::ResourceModule& Module() const { return *module_; }

    const platform::ResourceModule* module_ = &platform::ProgramModule();
    fs::path tmp_;
    std::string oldTmp_;
    bool hadTmp_ = false;
};

} // namespace mediatest
