// Figures of the colour map as a whole globe shows it, taken where the
// classic markings, the great shields and the residual caps lie: the map is
// first reduced to 512 x 256 texels, the scale of a globe filling a screen,
// so that what is measured is what a viewer sees of the planet, not its
// finest grain.
#pragma once

#include "tools/lib/image.h"

#include <string>
#include <vector>

// Brightness (luma, grey levels) of the colour map reduced to 512 x 256.
struct GlobeLuma {
    int width = 0, height = 0;
    std::vector<double> luma;
    double at(double lat, double lon) const;  // bilinear, degrees east
};
GlobeLuma globeLuma(const Image& colour);

// Variation of brightness (standard deviation over mean) inside a disc.
struct Variation {
    std::string name;
    double value = 0;
};

// Across the edge of a dark marking: the width of the rise from 10 % to 90 %
// of the step to the bright ground beyond, in texels at 512, and how far the
// edge dips below the marking's own tone (a dark outline), as a share of the
// step.
struct EdgeProfile {
    std::string name;
    double width = 0;
    double dip = 0;
};

// A shield volcano's mean brightness over its disc (out to 0.7 of its base
// radius) divided by the ring of plains around it (1.3 to 1.8 radii), and
// its summit's (out to 0.3 radii, the caldera and its rim) divided by its
// flanks' (0.3 to 0.7 radii): a summit paler than the flanks around it
// reads from afar as the floor of a crater.
struct ShieldContrast {
    std::string name;
    double ratio = 0;
    double summitToFlanks = 0;
};

struct GlobeFigures {
    std::vector<Variation> darkMottle;   // inside the classic dark markings
    double meanDarkMottle = 0;
    std::vector<EdgeProfile> edges;
    double medianEdgeWidth = 0, largestEdgeDip = 0;
    std::vector<Variation> brightDust;  // Tharsis, Arabia, Elysium
    double meanBrightDust = 0;
    std::vector<ShieldContrast> shields;
};
GlobeFigures measureGlobe(const Image& colour);

// The bright ice of a residual cap, counted on the full map: texels
// poleward of 70 degrees that are bright and nearly grey.
struct CapFigures {
    double areaKm2 = 0;
    double centreLat = 0, centreLon = 0;  // the ice's centre of area
};
CapFigures measureCap(const Image& colour, bool north);
