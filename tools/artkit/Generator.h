#pragma once
// The frame every window-art generator runs in: `<name> <output folder>`.
#include <filesystem>
#include <functional>

namespace artkit {

// Creates the folder and calls `generate` with Qt's fonts at hand (offscreen:
// no display needed). Returns the exit code: 2 for a wrong call, 1 when
// `generate` throws, whose message goes to stderr.
int RunGenerator(int argc, char** argv, const char* name, const std::function<void(const std::filesystem::path& dir)>& generate);

} // namespace artkit
