#include "scene/flight/random.h"

#include <cstdlib>

int randomDraw()
{
    return std::rand();
}

double randomFraction()
{
    return randomDraw() / 32767.0;
}
