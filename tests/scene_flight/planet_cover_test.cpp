// When the planet covers the whole view, at the screen's 1280 x 1024 and the
// scene's 45-degree field: the corners decide, against the mesh's inner radius.
#include "scene/planet_cover.h"

#include <gtest/gtest.h>

namespace {

struct View {
    const char* name;
    D3DXVECTOR3 eye, target;
    bool covered;
};

// Each corner ray leaves the view's axis at 33.55 degrees (tan 0.6631), so
// seen straight at the centre the corners pass the centre at 0.5526 of the
// eye's distance: 0.9990 from 1.8077 out, 0.9996 from 1.8088.
const View views[] = {
    {"close, at the centre", {0, 0, -1.5f}, {0, 0, 0}, true},
    {"close, turned aside", {0, 0, -1.5f}, {0.6f, 0, 0}, false},
    {"close, looking away", {0, 0, -1.5f}, {0, 0, -3}, false},
    {"far", {0, 0, -5}, {0, 0, 0}, false},
    {"corners just inside the inner radius", {0, 0, -1.8077f}, {0, 0, 0}, true},
    {"corners between the inner radius and the sphere", {0, 0, -1.8088f}, {0, 0, 0}, false},
    {"from above, at the centre", {0, 1.5f, 0}, {0, 0, 0}, true},
};

TEST(PlanetCover, TheCornerRaysDecide)
{
    for (const View& view : views) {
        CCamera camera;
        camera.eye = view.eye;
        camera.target = view.target;
        camera.up = view.eye.y != 0 ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
        camera.fovY = 0.7853982f;
        camera.aspect = 1.25f;
        EXPECT_EQ(planetCoversView(camera), view.covered) << view.name;
    }
}

} // namespace
