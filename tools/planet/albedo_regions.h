// The dark albedo markings seen from afar: a wedge-shaped dark plateau near
// the eastern basin, a broken dark belt across the southern low latitudes,
// dark plains in the north, all with ragged, wind-drawn edges.
#pragma once

#include "planet_layers.h"

void addAlbedoRegions(PlanetLayers& layers);
