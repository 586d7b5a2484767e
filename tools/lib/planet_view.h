// Ray-traced pictures of the planet: the sphere of radius 1 at the origin,
// textured through the same mapping as the planet mesh (u grows from +z
// towards -x, v = 0 at the north pole +y), lit by a distant sun, with a thin
// atmosphere shell drawn as the scene draws it. Used for every picture that
// shows the planet.
#pragma once

#include "tools/lib/image.h"
#include "tools/lib/vec3.h"

// The colour map and the tangent-space normal map (RGB = (n + 1) / 2, x along
// growing u, y along the binormal cross(tangent, normal), z outwards).
struct PlanetMaps {
    Image colour;
    Image normal;
};

struct PlanetCamera {
    Vec3 eye;
    Vec3 target;
    Vec3 up{0, 1, 0};
    double verticalFovDegrees = 30;
};

// The planet is lit as the scene lights it (the colour map times the
// scene's lighting, no exposure of its own), so a picture shows it as
// bright as the running screensaver does.
struct PlanetLighting {
    Vec3 towardsSun{1, 0, 0};
};

// Renders width x height pixels with `samples` x `samples` rays per pixel.
// The result has four channels: RGB of planet and atmosphere, and the
// coverage (1 inside the disc, the shell's opacity just outside it), so
// callers can lay the planet over their own background.
Image renderPlanet(const PlanetMaps& maps, const PlanetCamera& camera, const PlanetLighting& lighting,
                   int width, int height, int samples);

// The sky seen by the camera: the equirectangular star map sampled along each
// ray with the sky sphere's mapping, `gain` brightening it for small views.
Image renderSky(const Image& skyMap, const PlanetCamera& camera, int width, int height, int samples, float gain);

// The planet over the sky, as one RGB picture.
Image renderView(const PlanetMaps& maps, const Image& skyMap, const PlanetCamera& camera,
                 const PlanetLighting& lighting, int width, int height, int samples, float skyGain);

// Lays a premultiplied RGBA layer over an RGB background.
void composite(Image& background, const Image& layer);

// The texture coordinates of a point on the unit sphere.
void sphereTexCoords(Vec3 p, double& u, double& v);
