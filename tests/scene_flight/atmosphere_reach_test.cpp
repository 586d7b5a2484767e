// Which faces of the atmosphere shell can change the frame, on a sphere made
// as the planet's mesh is (128 segments, 64 bands) at the screen's 1280 x 1024
// and the scene's 45-degree field: close in, the planet covers the view, and
// with the sun far behind it the night side's film over the surface is too
// faint to move a pixel unless the normal map leans steeply enough to light
// it; far out the rim always shows.
#include "scene/atmosphere_reach.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float pi = 3.14159265f;

AtmosphereReach sphere(const AtmosphereReach::MapBounds& maps)
{
    constexpr int segments = 128, bands = 64;
    std::vector<AtmosphereReach::Vertex> vertices;
    for (int band = 0; band <= bands; ++band) {
        for (int segment = 0; segment <= segments; ++segment) {
            const float phi = 2 * pi * segment / segments, theta = pi * band / bands;
            const D3DXVECTOR3 point(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            vertices.push_back({point, point, D3DXVECTOR3(-std::sin(phi), 0, std::cos(phi)), {}});
        }
    }
    std::vector<WORD> faces;
    for (int band = 0; band < bands; ++band) {
        for (int segment = 0; segment < segments; ++segment) {
            const WORD corner = WORD(band * (segments + 1) + segment), below = WORD(corner + segments + 1);
            faces.insert(faces.end(), {corner, below, WORD(corner + 1), WORD(corner + 1), below, WORD(below + 1)});
        }
    }
    AtmosphereReach reach;
    reach.set(std::move(vertices), std::move(faces), maps);
    return reach;
}

// A Mars-like colour map; normals that lean at most 25 degrees or 87 degrees.
const AtmosphereReach::MapBounds gentle = {{0.85f, 0.6f, 0.45f}, 0.71f, std::cos(25 * pi / 180)};
const AtmosphereReach::MapBounds steep = {{0.85f, 0.6f, 0.45f}, 0.71f, std::cos(87 * pi / 180)};

// The scene's camera at `distance` on -z, looking at the centre.
CCamera cameraAt(float distance)
{
    CCamera camera;
    camera.SetView(D3DXVECTOR3(0, 0, -distance), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    camera.SetFovY(0.7853982f);
    camera.SetAspect(1.25f);
    camera.nearPlane = 0.1f;
    camera.farPlane = 9600;
    camera.Update();
    return camera;
}

struct View {
    const char* name;
    float distance;
    float sunAngle; // the sun stands at 50 (cos, 0, sin); the eye on -z
    const AtmosphereReach::MapBounds& maps;
    bool keepsFaces;
};

// The glow exponent is the planet's for the distance: 10 at 1.5, 98.18 at 5.
// From 1.5 out the corner rays pass 0.83 from the centre; 11.5 degrees off
// +z, the sun's line of sight passes the centre at 0.3, so the night side
// faces the eye and the terminator lies 60 degrees beyond the view's edge.
const View views[] = {
    {"close, sun far behind the planet", 1.5f, pi / 2 - 0.2f, gentle, false},
    {"close, sun far behind, steep normals", 1.5f, pi / 2 - 0.2f, steep, true},
    {"close, sun behind the camera", 1.5f, -pi / 2, gentle, true},
    {"close, sun at the side", 1.5f, 0.0f, gentle, true},
    {"close, sun just past the limb", 1.5f, pi / 2 - 0.75f, gentle, true},
    {"far, sun far behind: the rim shows", 5.0f, pi / 2 - 0.06f, gentle, true},
};

TEST(AtmosphereReach, FacesAreLeftOutOnlyWhereNoPixelMoves)
{
    for (const View& view : views) {
        AtmosphereReach reach = sphere(view.maps);
        const CCamera camera = cameraAt(view.distance);
        EXPECT_EQ(!reach.keptFaces(camera, std::cos(view.sunAngle), std::sin(view.sunAngle),
                                  view.distance < 2 ? 10.0f : 98.18f).empty(),
                  view.keepsFaces)
            << view.name;
    }
}

} // namespace
