// The seeds of the planet's noise fields, one table per feature. A seed picks
// one field of the noise (0..255), and two fields drawn with the same seed at
// the same frequency are the same pattern: meant to be independent, they
// would rise and fall together. So every field has a seed of its own: each
// table starts where the one before it ends.
#pragma once

struct TerrainSeeds {
    enum : int {
        edgeWander = 1,  // the highland edge's course
        scarpEdge,       // the scarp's outline
        scarpDetail,
        frettedEdge,     // fretted valleys and mesas
        erosion,         // how far the mesas reach north
        rolling,         // the ground's broad swells
        ridges,
        rough,
        wrinkles,        // wrinkle ridges of the plains
        grain,
        fineGrain,
        ghostRim,        // buried craters' rims
        ghostRing,
        end
    };
};

struct BasinSeeds {
    enum : int { outline = TerrainSeeds::end, massifs, end };
};

struct VolcanoSeeds {
    enum : int {
        lobes = BasinSeeds::end,  // the lobate outline of the flows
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
        end
    };
};

struct CanyonSeeds {
    enum : int {
        alcoves = VolcanoSeeds::end,  // three: the warp of the trough's rim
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
        patches = CanyonSeeds::end,  // old, battered patches of the highland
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
        buriedRipple = CraterSeeds::end,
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
    enum : int { veer = PolarSeeds::end, end };
};

struct AlbedoSeeds {
    enum : int {
        warp = WindSeeds::end,  // three: the broad warp of the outlines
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
    enum : int { hue = AlbedoSeeds::end, dustVeil, darkTone, layerBands, tone, fineTone, end };
};

static_assert(SurfaceSeeds::end <= 256, "the noise has 256 fields");
