#pragma once
// Resource lookup by type and name, the way a Windows module exposes its
// resource section. The program's own module is built into the executable;
// libraries are PE files read as data (see Library.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Bitmap.h"

namespace platform {

// A resource type or name is either a number or a string (matched without
// regard to case).
struct ResId {
    std::uint16_t Id = 0; // used when Name is empty
    std::string Name;

    static ResId Num(std::uint16_t id) { return ResId{id, {}}; }
    static ResId Str(std::string_view name) { return ResId{0, std::string(name)}; }
    bool IsNumeric() const { return Name.empty(); }
};

namespace rt {
inline const ResId Bitmap = ResId::Num(2);
inline const ResId Icon = ResId::Num(3);
inline const ResId RcData = ResId::Num(10);
inline const ResId Wave = ResId::Str("WAVE");
inline const ResId AviVideo = ResId::Str("AVIVIDEO");
} // namespace rt

bool SameResId(const ResId& a, const ResId& b);
// An order in which the ids SameResId takes as one stand together: numbers
// first, then names, both ignoring case.
bool ResIdBefore(const ResId& a, const ResId& b);

class ResourceModule {
public:
    virtual ~ResourceModule() = default;
    // The raw bytes of the resource, or nothing. The span stays valid for the
    // lifetime of the module.
    virtual std::optional<std::span<const std::byte>> Find(const ResId& type, const ResId& name) const = 0;

    std::optional<std::span<const std::byte>> Find(const ResId& type, std::string_view name) const
    {
        return Find(type, ResId::Str(name));
    }
};

// The executable's own resources (files under resources/ and generated art).
const ResourceModule& ProgramModule();

// A bitmap resource decoded from its DIB; an empty bitmap when the module has
// no such resource or its data cannot be decoded. Encoded pictures in the
// executable are read once at most per window but would stay resident for
// good: the pages lying wholly inside them are handed back once decoded, and
// the executable's file brings them back should they be read again.
Bitmap LoadBitmapResource(const ResourceModule& module, std::string_view name);

} // namespace platform
