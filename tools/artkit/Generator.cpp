/*
 * Runs a tool body with Qt's GUI services up, without needing a display, and returns RunTool's
 * result.
 */
#include "tools/artkit/Generator.h"

#include <QGuiApplication>
#include <string>

namespace artkit {

int RunPainter(int argc, char** argv, const std::string& usage, const ToolBody& body)
{
    // Must come before the application object, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    return RunTool(argc, argv, usage, body);
}

int RunGenerator(int argc, char** argv, const char* name, const std::function<void(const std::filesystem::path& dir)>& generate)
{
    return RunPainter(argc, argv, std::string(name) + " <output folder>",
                      [&](std::span<const std::string> args) { generate(OutputFolder(args)); });
}

} // namespace artkit
