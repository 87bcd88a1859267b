#include "platform/resources/ResourceModule.h"

#include <algorithm>
#include <utility>

#include "platform/resources/Dib.h"

namespace platform {

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

bool SameResId(const ResId& a, const ResId& b)
{
    if (a.IsNumeric() != b.IsNumeric())
        return false;
    if (a.IsNumeric())
        return a.Id == b.Id;
    if (a.Name.size() != b.Name.size())
        return false;
    for (std::size_t i = 0; i < a.Name.size(); ++i)
        if (Upper(a.Name[i]) != Upper(b.Name[i]))
            return false;
    return true;
}

bool ResIdBefore(const ResId& a, const ResId& b)
{
    if (a.IsNumeric() != b.IsNumeric())
        return a.IsNumeric();
    if (a.IsNumeric())
        return a.Id < b.Id;
    return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(), [](char x, char y) {
        return static_cast<unsigned char>(Upper(x)) < static_cast<unsigned char>(Upper(y));
    });
}

Bitmap LoadBitmapResource(const ResourceModule& module, std::string_view name)
{
    if (std::optional<Bitmap> ready = module.TakeDecoded(name))
        return std::move(*ready);
    const auto data = module.Find(rt::Bitmap, name);
    if (!data)
        return {};
    Bitmap bitmap = DecodeDib(*data).value_or(Bitmap{});
    module.Decoded(*data);
    return bitmap;
}

} // namespace platform
