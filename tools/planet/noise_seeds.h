// The seeds of the planet's noise fields, one table per feature. A seed picks
// one field of the noise (0..255), and two fields drawn with the same seed at
// the same frequency are the same pattern: meant to be independent, they
// would rise and fall together. So every field has a seed of its own: each
// table has its own range, and the checks at the end keep the ranges apart.
// A table that grows past its range moves to the end rather than shifting
// the ranges after it, which would reseed features that did not change.
#pragma once

struct TerrainSeeds {
    enum : int {
        edgeWander = 1,  // the highland edge's course
        scarpEdge,       // the highland edge's belt
        erosion,         // how far the mesas reach north
        rolling,         // the ground's broad swells
        ridges,
        rough,
        wrinkles,        // wrinkle ridges of the plains
        grain,
        fineGrain,
        ghostRim,        // buried craters' rims
        ghostRing,
        embayments,      // the highland edge's broad bays
        mesas,           // where the edge breaks up into mesas
        end
    };
};

struct BasinSeeds {
    enum : int { outline = 14, massifs, end };
};

struct CanyonSeeds {
    enum : int {
        alcoves = 28,  // three: the warp of the trough's rim
        slides = alcoves + 3,
        spurs,
        gullies,
        furrows,
        troughFloor,
        sand,
        medialRidge,
        moundOutline,
        scallops,  // three: the warp of a channel's banks
        bites = scallops + 3,  // two: the banks' smaller bites
        threads = bites + 2,   // two: braided threads
        grooves = threads + 2,
        labyrinthJitter,  // two
        labyrinthOutline = labyrinthJitter + 2,
        labyrinthFringe,
        grabenWidth,
        grabenOpen,
        grabenDepth,
        chaosOutline,  // three, taken in turn by the chaos regions
        chaosFringe = chaosOutline + 3,
        chaosRubble,
        end
    };
};

struct CraterSeeds {
    enum : int {
        patches = 59,  // old, battered patches of the highland
        streakChance,
        outline,
        breaches,
        ejecta,
        streakSides,  // two: one for each streak of a crater
        streakBreaks = streakSides + 2,  // two
        rays = streakBreaks + 2,  // two for each rayed crater: the rays and their breaks
        raysEnd = rays + 2 * 5,
        end = raysEnd
    };
};

struct PolarSeeds {
    enum : int {
        buriedRipple = 78,
        northLobes,
        northChasma,
        northArcs,
        northEdge,
        northEdgeDetail,
        northIceDust,
        northIceDustDetail,
        northFringe,
        northOutliers,
        korolev,
        dunePatches,
        ergReach,
        duneFields,
        duneTexture,
        southLobes,
        southLobesDetail,
        southChasma,
        southArcs,
        southTone,
        southToneDetail,
        capEdge,
        capEdgeDetail,
        capEdgeFine,
        capPits,
        capFringe,
        capOutliers,
        end
    };
};

struct WindSeeds {
    enum : int { veer = 105, end };
};

struct AlbedoSeeds {
    enum : int {
        warp = 106,  // three: the broad warp of the outlines
        fineWarp = warp + 3,    // three
        fray = fineWarp + 3,
        softness,
        lanes,
        sheets,
        drift,
        patches,
        fingers,
        mottle,
        tails,
        brightMottle,
        end
    };
};

struct SurfaceSeeds {
    enum : int { hue = 122, dustVeil, darkTone, layerBands, tone, fineTone, end };
};

struct VolcanoSeeds {
    enum : int {
        lobes = 128,  // the lobate outline of the flows
        cliffSlumped,
        cliffBuried,
        cliffEdge,
        cliffScallops,
        flows,
        terraces,
        aureoleReach,
        aureoleFront,
        aureoleBend,
        aureoleArcs,
        aureoleBlocks,
        flankStreaks,
        scarpHeight,
        end
    };
};

static_assert(int(TerrainSeeds::end) <= int(BasinSeeds::outline), "seed ranges overlap");
static_assert(int(BasinSeeds::end) <= int(CanyonSeeds::alcoves), "seed ranges overlap");
static_assert(int(CanyonSeeds::end) <= int(CraterSeeds::patches), "seed ranges overlap");
static_assert(int(CraterSeeds::end) <= int(PolarSeeds::buriedRipple), "seed ranges overlap");
static_assert(int(PolarSeeds::end) <= int(WindSeeds::veer), "seed ranges overlap");
static_assert(int(WindSeeds::end) <= int(AlbedoSeeds::warp), "seed ranges overlap");
static_assert(int(AlbedoSeeds::end) <= int(SurfaceSeeds::hue), "seed ranges overlap");
static_assert(int(SurfaceSeeds::end) <= int(VolcanoSeeds::lobes), "seed ranges overlap");
static_assert(VolcanoSeeds::end <= 256, "the noise has 256 fields");
