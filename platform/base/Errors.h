#pragma once
// Error types that cross an event handler and end in the application's error box.
#include <stdexcept>
#include <string>

namespace platform {

// Base of every error the handler boundary knows how to show. what() is the
// German text the player sees (UTF-8), without the trailing full stop.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed record-file operation; Code is the classic I/O error number.
class EInOutError : public Exception {
public:
    EInOutError(int code, const std::string& text) : Exception(text), ErrorCode(code) {}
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
