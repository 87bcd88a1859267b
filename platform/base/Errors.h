#pragma once
// Error types that cross an event handler and end in the application's error box.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/base/Texts.h"

namespace platform {

// Base of every error the handler boundary knows how to show: the text the
// player sees, without the trailing full stop, translated where it is shown.
// what() gives its German words (UTF-8), for logs and tools.
class Exception : public std::runtime_error {
public:
    explicit Exception(Text text) : std::runtime_error(German(text)), text_(std::make_shared<const Text>(std::move(text))) {}
    const Text& Message() const noexcept { return *text_; }

private:
    // Shared, so that copying the error cannot throw.
    std::shared_ptr<const Text> text_;
};

// A failed record-file operation; Code is the classic I/O error number.
class EInOutError : public Exception {
public:
    EInOutError(int code, Text text) : Exception(std::move(text)), ErrorCode(code) {}
    int ErrorCode;
};

// The media device refused an operation.
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

// A profile (INI) write failed.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform
