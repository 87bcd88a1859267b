#pragma once
// The help viewer: shows the application's help file in a window of its own.
#include <QString>
#include <filesystem>
#include <vector>

class QWidget;

namespace platform {

enum class HelpCommand { Contents, Quit };

// HELP_CONTENTS opens (or raises) the viewer with the file's contents; a
// missing file is reported by the viewer itself. HELP_QUIT closes it.
// The file is given by bare name and looked up along searchPath.
void WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command, const std::vector<std::filesystem::path>& searchPath);

} // namespace platform
