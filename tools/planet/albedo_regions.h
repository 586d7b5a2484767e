// The classical albedo markings as they lie on the ground: the dark belt of
// the southern mid-latitudes from Mare Sirenum and Mare Cimmerium through
// Mare Tyrrhenum, Syrtis Major, Sinus Sabaeus and Sinus Meridiani to Mare
// Erythraeum, with Solis Lacus in bright Thaumasia; Mare Acidalium and the
// dark plains of the north; and the bright dusty regions (Tharsis, Amazonis,
// Arabia, Elysium, Chryse and the floors of Hellas and Argyre). Each is an
// outline of (latitude, east longitude) points with a tone. On the ground the
// outlines fray downwind, the seas are darkest at their cores, and their
// insides are mottled and combed by the wind.
#pragma once

#include "tools/planet/areography.h"
#include "tools/planet/planet_layers.h"

// -1 bright dust .. 0 ordinary ground .. 1 dark sand and rock, smooth.
class AlbedoChart {
public:
    AlbedoChart();
    // The tone with edges softened over about a degree.
    double toneAt(Vec3 p) const;
    // The tone averaged over several degrees: high in the cores of the large
    // dark regions, lower in their narrow arms and small outliers.
    double coreAt(Vec3 p) const;

private:
    double sample(const std::vector<float>& field, Vec3 p) const;

    int width_, height_;
    std::vector<float> tone_, core_;
};

void addAlbedoRegions(PlanetLayers& layers, const AlbedoChart& chart);

std::vector<Landmark> albedoLandmarks();
