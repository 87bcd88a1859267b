/*
 * Serves the program's built-in resources through the ResourceModule interface by searching the
 * generated table from front to back.
 */
#include "platform/resources/EmbeddedModule.h"

#include "platform/resources/ResourceModule.h"

namespace platform {
namespace {

class EmbeddedModule final : public ResourceModule {
public:
    using ResourceModule::Find;
    std::optional<std::span<const std::byte>> Find(const ResId& type, const ResId& name) const override
    {
        for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
            const EmbeddedResource& r = kEmbeddedResources[i];
            // An entry without data is passed over, so a later one with the same type and name can
            // still match.
            if (r.Begin == nullptr)
                continue;
            const ResId rtype = r.TypeId != 0 ? ResId::Num(r.TypeId) : ResId::Str(r.TypeName);
            if (SameResId(rtype, type) && SameResId(ResId::Str(r.Name), name))
                return std::span<const std::byte>(reinterpret_cast<const std::byte*>(r.Begin),
                                                  static_cast<std::size_t>(r.End - r.Begin));
        }
        return std::nullopt;
    }
};

// It only looks into the table the build made, which never changes.
constinit const EmbeddedModule kProgramModule{};

} // namespace

// The object and the table are static, so the reference and the spans found through it stay valid.
const ResourceModule& ProgramModule() { return kProgramModule; }

} // namespace platform
