#pragma once
// The frame every build-time generator runs in: the call, the output folder,
// errors and exit codes written once.
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace artkit {

// A wrong call: the frame shows the usage line.
struct UsageError : std::runtime_error {
    UsageError() : std::runtime_error("wrong call") {}
};

using ToolBody = std::function<void(std::span<const std::string> args)>;

// Runs `body` with the arguments after the program's name; `usage` is the
// synopsis, its first word the program's name. Returns the exit code: 2 for a
// wrong call, 1 when `body` throws anything else, whose message goes to stderr.
int RunTool(int argc, char** argv, const std::string& usage, const ToolBody& body);

// The one argument of `<name> <output folder>`, the folder created.
std::filesystem::path OutputFolder(std::span<const std::string> args);

} // namespace artkit
