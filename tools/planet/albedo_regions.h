// The classical albedo markings as they lie on the ground: the dark belt of
// the southern mid-latitudes from Mare Sirenum and Mare Cimmerium through
// Mare Tyrrhenum, Syrtis Major, Sinus Sabaeus and Sinus Meridiani to Mare
// Erythraeum, with Solis Lacus on the Tharsis side; Mare Acidalium and the
// dark plains of the north; and the bright dusty regions (Tharsis, Amazonis,
// Arabia, Elysium, Chryse and the floors of Hellas and Argyre). Each is an
// outline of (east longitude, latitude) points with a tone; their edges are
// ragged and drawn out downwind.
#pragma once

#include "areography.h"
#include "planet_layers.h"

// -1 bright dust .. 0 ordinary ground .. 1 dark sand and rock, smooth.
class AlbedoChart {
public:
    AlbedoChart();
    double toneAt(Vec3 p) const;

private:
    int width_, height_;
    std::vector<float> tone_;
};

void addAlbedoRegions(PlanetLayers& layers, const AlbedoChart& chart);

std::vector<Landmark> albedoLandmarks();
