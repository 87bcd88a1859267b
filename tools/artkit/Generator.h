#pragma once
// The generator frame (Tool.h) with Qt's fonts at hand, for the generators
// that paint with Qt.
#include <filesystem>
#include <functional>

#include "tools/artkit/Tool.h"

namespace artkit {

// RunTool inside a QGuiApplication on the offscreen platform: fonts need a
// platform plugin, a display does not.
int RunPainter(int argc, char** argv, const std::string& usage, const ToolBody& body);

// RunPainter for the common call `<name> <output folder>`.
int RunGenerator(int argc, char** argv, const char* name, const std::function<void(const std::filesystem::path& dir)>& generate);

} // namespace artkit
