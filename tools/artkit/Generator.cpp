#include "tools/artkit/Generator.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

namespace artkit {

int RunGenerator(int argc, char** argv, const char* name, const std::function<void(const std::filesystem::path& dir)>& generate)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", name);
        return 2;
    }
    // Fonts need a platform plugin, a display does not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        generate(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

} // namespace artkit
