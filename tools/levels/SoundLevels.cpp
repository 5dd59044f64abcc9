#include "levels/SoundLevels.h"

bool measureFactorySound (int, double, SoundLevel&)
{
    return false;
}
