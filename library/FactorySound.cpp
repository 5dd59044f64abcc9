#include "library/FactorySound.h"

#include <cstring>

namespace
{
FactoryFamilyList collectFamilies() noexcept
{
    FactoryFamilyList list;
    for (const FactorySound& sound : getFactorySounds())
    {
        bool seen = false;
        for (int f = 0; f < list.count && ! seen; ++f)
            seen = std::strcmp (list.names[f], sound.family) == 0;
        if (! seen && list.count < maxFactoryFamilies)
            list.names[list.count++] = sound.family;
    }
    return list;
}
} // namespace

const FactoryFamilyList& getFactoryFamilies() noexcept
{
    static const FactoryFamilyList families = collectFamilies();
    return families;
}

int findFactoryFamily (const char* family) noexcept
{
    if (family == nullptr)
        return -1;
    const FactoryFamilyList& list = getFactoryFamilies();
    for (int f = 0; f < list.count; ++f)
        if (std::strcmp (list.names[f], family) == 0)
            return f;
    return -1;
}
