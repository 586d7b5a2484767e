// The residual polar caps as they look in late summer: the compact bright
// north cap on its dome of layered ice, cut by uneven, broken troughs that
// spiral outwards counterclockwise (seen from above the pole) and by the
// canyon of Chasma Boreale, ringed by the dark dunes of the polar erg; and
// the smaller south cap set off the pole towards 315 degrees east on the
// broad, faintly lighter dome of the south layered deposits. Each has a thin
// frost fringe.
#pragma once

#include "tools/planet/areography.h"
#include "tools/planet/planet_layers.h"

void addPolarCaps(PlanetLayers& layers);

std::vector<Landmark> polarLandmarks();
