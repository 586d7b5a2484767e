// Figures that say how the planet's two maps will look on screen, measured
// on the maps as the build wrote them: the colour map's range, hue and
// contrast, thin dark lines that read as ink, and how steep the normal map's
// relief is.
#pragma once

#include "tools/lib/image.h"

#include <vector>

// The colour map, in 8-bit grey levels. Range and hue are taken between 60 S
// and 60 N weighted by the cosine of latitude (the caps are judged apart);
// luma is 0.299 R + 0.587 G + 0.114 B.
struct ColourFigures {
    double lumaP5 = 0, lumaP50 = 0, lumaP95 = 0;
    double contrast = 0;             // lumaP95 / lumaP5
    Rgb p5, p50, p95;                // each channel's own percentile
    double medianRedToGreen = 0;     // of each texel's R / G
    double medianGreenToBlue = 0;    // of each texel's G / B
    double darkestSaturation = 0;    // median HSV saturation of the darkest 5 %
    double redP999 = 0;
    double clippedShare = 0;         // texels with a channel at 255, whole map
    double thinDarkLineShare = 0;    // texels on dark lines under 3 texels wide
};

// `colour` as decoded from the DDS file (values 0..1).
ColourFigures measureColourMap(const Image& colour);

// The normal map: the share of the surface (area-weighted) tilted by more
// than `degrees` from the flat normal.
double steepShare(const Image& normals, double degrees);

// The tilt (degrees) of the normal stored at texel (x, y).
double tiltAt(const Image& normals, int x, int y);

// A crater's rim and walls as the normal map shows them, from radial height
// profiles integrated along 72 azimuths out to twice the radius.
struct CraterShape {
    bool completeRim = false;   // the wall rises at least half its usual height on every azimuth
    double lowestWall = 0;      // the lowest wall's height from the floor to the crest, in usual heights
    double breachAzimuth = 0;   // where it lies, degrees clockwise from north
    double wallTilt = 0;        // median over azimuths of the steepest inner-wall tilt (degrees)
    std::vector<double> walls;  // the wall's height on each azimuth (5 degree steps from north), in usual heights
};

CraterShape measureCrater(const Image& normals, double lat, double lon, double diameterKm);

// Over the named craters of 50 km and more the model places.
struct CraterFigures {
    int large = 0;              // how many
    int completeRims = 0;       // of them, with a whole rim
    double medianWallTilt = 0;  // of those of 80 km and more (degrees)
};
CraterFigures measureNamedCraters(const Image& normals);

// A shield volcano's profile as the normal map shows it, integrated along
// its east-west and north-south diameters out to `reachKm` from the summit
// (the tilt between the two ends taken out): the caldera's width from crest
// to crest of its rim, and the shield's where it stands above a tenth of its
// height over its foot; each the mean of the two diameters, in km.
struct ShieldProfile {
    double calderaKm = 0, shieldKm = 0;
};
ShieldProfile measureShieldProfile(const Image& normals, double lat, double lon, double reachKm);

// How the walls of a field of troughs face: the steep texels (tilted more
// than 12 degrees) within `radiusDeg` of a place, binned by the direction
// they face in six 30-degree bins (facing either way alike); the share that
// falls in the fullest bin. Parallel troughs put nearly all in one bin, a
// maze of troughs that cross at every angle about a sixth in each.
double wallOrientationPeak(const Image& normals, double lat, double lon, double radiusDeg);

// The mesas a field of troughs cuts the ground into, as the colour map shows
// them: within `radiusDeg` of a place, the patches of ground (brighter than
// nine tenths of the field's median) that troughs enclose on every side, of
// at least `minTexels`. Troughs that cross only here and there leave the
// ground between them one piece; a maze leaves it in blocks.
int enclosedBlocks(const Image& colour, double lat, double lon, double radiusDeg, int minTexels);
