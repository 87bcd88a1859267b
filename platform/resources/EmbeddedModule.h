#pragma once
// The table the build generates for the program's own resources.
#include <cstddef>
#include <cstdint>

namespace platform {

struct EmbeddedResource {
    std::uint16_t TypeId; // numeric type, or 0 when TypeName is used
    const char* TypeName;
    const char* Name;
    const unsigned char* Begin;
    const unsigned char* End;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

} // namespace platform
