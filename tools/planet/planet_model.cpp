#include "planet_model.h"

#include "albedo_regions.h"
#include "basins.h"
#include "canyons.h"
#include "craters.h"
#include "polar_caps.h"
#include "terrain.h"
#include "volcanoes.h"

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
