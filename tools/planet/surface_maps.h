// The two pictures made from the planet model: the colour map (albedo in
// display values, no lighting baked in) and the tangent-space normal map.
#pragma once

#include "tools/lib/image.h"
#include "tools/planet/planet_layers.h"

Image colourMap(const PlanetLayers& layers);

// RGB = (n + 1) / 2 with x along growing u, y towards the north (the
// binormal cross(tangent, normal)), z outwards; `exaggeration` scales the
// relief's slopes.
Image normalMap(const PlanetLayers& layers, double exaggeration);
