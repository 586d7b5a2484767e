// The sun's looks as data: the stack of sprites drawn at the sun and the
// elements of the lens flare strung along the line through the screen centre.
#pragma once

#include <windows.h>

#include <cstddef>

// What scales a sprite's size or alpha (see sunRamps).
enum class SunRamp { None, Halo, Clear, Hidden };

// How a sprite meets the depth buffer: ignored, seen only where something
// nearer has written depth (over the planet's disc), or hidden behind it.
enum class SunDepth { Off, Behind, Test };

// A sprite turns about the line of sight by factor times the spin base, plus offset.
struct SunSpin {
    float factor;
    float offset;
};

struct SunSpriteRow {
    int texture; // resource number of its picture
    float size;  // half-diagonal, times the brightness scale and the size ramp
    SunRamp sizeRamp;
    DWORD rgb;
    float alpha; // times the alpha ramp
    SunRamp alphaRamp;
    SunDepth depth;
    bool clearOnly; // drawn only while some of the disc is clear of the planet
    int spinCount;  // the quad is drawn once per spin
    SunSpin spins[2];
};

extern const SunSpriteRow sunSpriteRows[];
extern const std::size_t sunSpriteRowCount;

struct FlareElement {
    int texture;    // index into the flare pictures (FIRST_FLARE_PICTURE on)
    float size;
    float position; // along the line: 0 at the screen centre, 1 towards the sun
    float red, green, blue; // 0 to 1
};

constexpr std::size_t flareElementCount = 52;
extern FlareElement flareElements[flareElementCount];

// Fills `flareElements` from the flare's colour recipes.
void buildFlareElements();
