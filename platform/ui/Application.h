#pragma once
// The application object's duties: its title, its error box, and the one
// place where errors leaving an event handler are caught.
#include <exception>
#include <utility>

#include <QString>

class QWidget;

namespace platform {

// The program file's name up to its first full stop, the first letter in
// upper case and every letter after it in lower case.
QString TitleFromFileName(const QString& fileName);
QString ApplicationTitle();

// Font families of the original look mapped to the Liberation fonts.
void InstallFontSubstitutions();

// Reads the system's font configuration (fontconfig's files and caches), which
// Qt reads otherwise when it first measures a text: some 10 ms that a worker
// thread can spend while the application object starts. Any thread may call
// it, before or after the application object exists; a second reading finds
// the first done.
void ReadFontConfiguration();

// The default error box: error icon, one OK, the title as caption, the text
// with a full stop appended unless it ends in one.
void ShowErrorBox(const QString& text);

// Shows what escaped a handler in the error box; the program goes on with the
// next event.
void ReportHandlerError(std::exception_ptr error);

// Every event handler runs through Guard, so no exception ever unwinds
// through the window system's frames.
template <class F> void Guard(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ReportHandlerError(std::current_exception());
    }
}

// A callable for connect(): the handler wrapped in Guard.
template <class F> auto Guarded(F handler)
{
    return [handler = std::move(handler)](auto&&...) mutable { Guard(handler); };
}

} // namespace platform
