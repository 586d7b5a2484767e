#include "tools/planet/planet_model.h"

#include "tools/planet/albedo_regions.h"
#include "tools/planet/basins.h"
#include "tools/planet/canyons.h"
#include "tools/planet/craters.h"
#include "tools/planet/polar_caps.h"
#include "tools/planet/terrain.h"
#include "tools/planet/volcanoes.h"

void buildPlanet(PlanetLayers& layers)
{
    AlbedoChart chart;
    addTerrain(layers);
    addBasins(layers);
    addVolcanoes(layers);
    addCanyons(layers);
    addCraters(layers, chart, 0x5EED0410);
    addPolarCaps(layers);
    addAlbedoRegions(layers, chart);
}

std::vector<Landmark> planetLandmarks()
{
    std::vector<Landmark> all;
    for (auto list : {albedoLandmarks(), volcanoLandmarks(), basinLandmarks(), canyonLandmarks(), polarLandmarks(),
                      craterLandmarks()}) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}
