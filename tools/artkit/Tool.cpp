/*
 * Turns the exceptions a generator throws into messages and exit codes; a body that returns
 * normally gives 0.
 */
#include "tools/artkit/Tool.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace artkit {

int RunTool(int argc, char** argv, const std::string& usage, const ToolBody& body)
{
    const std::string name = usage.substr(0, usage.find(' '));
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        body(args);
    } catch (const UsageError&) {
        // Caught before std::exception, its base, which would otherwise turn a wrong call into
        // exit code 1.
        std::fprintf(stderr, "usage: %s\n", usage.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        return 1;
    }
    return 0;
}

std::filesystem::path OutputFolder(std::span<const std::string> args)
{
    if (args.size() != 1)
        throw UsageError();
    const std::filesystem::path dir(args[0]);
    // An existing folder is fine; a failure throws and ends in RunTool.
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace artkit
