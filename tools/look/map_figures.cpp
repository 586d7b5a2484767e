// Prints the figures that say how the planet's maps will look on screen,
// measured on the maps the build generated.
//
//   qm_map_figures GENERATED_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"
#include "tools/look/globe_measures.h"
#include "tools/look/map_measures.h"
#include "tools/planet/craters.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) fail("usage: qm_map_figures GENERATED_DIR");
    std::string dir = argv[1];
    Image colour = decodeDxt5Dds(readFile(dir + "/planet_colour.dds"));
    Image normals = decodeJpeg(readFile(dir + "/planet_normal.jpg"));

    ColourFigures c = measureColourMap(colour);
    std::printf("colour map, luma p5/p50/p95 (60S-60N)      %.1f / %.1f / %.1f\n", c.lumaP5, c.lumaP50, c.lumaP95);
    std::printf("colour map, luma p95/p5 (60S-60N)          %.2f\n", c.contrast);
    std::printf("colour map, RGB p5                         (%.0f, %.0f, %.0f)\n", c.p5.r, c.p5.g, c.p5.b);
    std::printf("colour map, RGB p50                        (%.0f, %.0f, %.0f)\n", c.p50.r, c.p50.g, c.p50.b);
    std::printf("colour map, RGB p95                        (%.0f, %.0f, %.0f)\n", c.p95.r, c.p95.g, c.p95.b);
    std::printf("colour map, median R/G                     %.2f\n", c.medianRedToGreen);
    std::printf("colour map, median G/B                     %.2f\n", c.medianGreenToBlue);
    std::printf("colour map, saturation of the darkest 5 %%  %.2f\n", c.darkestSaturation);
    std::printf("colour map, red p99.9                      %.0f\n", c.redP999);
    std::printf("colour map, clipped texels                 %.3f %%\n", 100 * c.clippedShare);
    std::printf("colour map, thin dark-line texels          %.2f %%\n", 100 * c.thinDarkLineShare);

    // The globe as a whole, at 512 x 256.
    GlobeFigures g = measureGlobe(colour);
    for (const Variation& v : g.darkMottle) std::printf("  %-34s mottle %4.1f %%\n", v.name.c_str(), 100 * v.value);
    std::printf("dark markings, mean mottle (std/mean)      %.1f %%\n", 100 * g.meanDarkMottle);
    for (const EdgeProfile& e : g.edges) {
        std::printf("  %-34s edge %4.2f px  dip %4.1f %%\n", e.name.c_str(), e.width, 100 * e.dip);
    }
    std::printf("dark markings, median edge 10-90 %% (512)   %.2f px, deepest dip %.1f %%\n", g.medianEdgeWidth,
                100 * g.largestEdgeDip);
    for (const Variation& v : g.brightDust) std::printf("  %-34s variation %4.1f %%\n", v.name.c_str(), 100 * v.value);
    std::printf("bright dust, mean variation (std/mean)     %.1f %%\n", 100 * g.meanBrightDust);
    for (const ShieldContrast& s : g.shields) {
        std::printf("  %-34s disc/ring %.3f  summit/flanks %.3f\n", s.name.c_str(), s.ratio, s.summitToFlanks);
    }
    CapFigures south = measureCap(colour, false), north = measureCap(colour, true);
    std::printf("south residual cap                         %.0f km2, centre %.1f, %.1f E\n", south.areaKm2,
                south.centreLat, south.centreLon);
    std::printf("north residual cap                         %.0f km2\n", north.areaKm2);
    std::printf("normal map, surface tilted > 30 deg        %.2f %%\n", 100 * steepShare(normals, 30));

    // The named craters of 50 km and more, one by one and together.
    for (const CraterSite& site : namedCraterSites()) {
        if (site.diameterKm < 50) continue;
        CraterShape shape = measureCrater(normals, site.lat, site.lon, site.diameterKm);
        std::printf("  %-13s %4.0f km  rim %s (lowest wall %.2f at %3.0f deg)  inner wall %4.1f deg\n",
                    site.name.c_str(), site.diameterKm, shape.completeRim ? "whole " : "broken", shape.lowestWall,
                    shape.breachAzimuth, shape.wallTilt);
    }
    CraterFigures craters = measureNamedCraters(normals);
    std::printf("named craters >= 50 km with a whole rim    %d of %d\n", craters.completeRims, craters.large);
    std::printf("named craters >= 80 km, median inner wall  %.1f deg\n", craters.medianWallTilt);

    ShieldProfile olympus = measureShieldProfile(normals, 18.65, 226.2, 450);
    std::printf("Olympus Mons, caldera / shield width       %.0f / %.0f km\n", olympus.calderaKm, olympus.shieldKm);
    std::printf("Noctis Labyrinthus, walls in fullest 30 deg %.0f %%\n",
                100 * wallOrientationPeak(normals, -6.9, 257.6, 4.5));
    std::printf("Noctis Labyrinthus, mesas enclosed by troughs %d\n", enclosedBlocks(colour, -6.9, 257.6, 4.5, 30));
    return 0;
}
