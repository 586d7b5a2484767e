// The sun's render tests: the camera and the sun held still, the sun drawn
// alone, behind a stand-in for the planet, or behind the planet itself, and
// its draws and frames read back. The sun at a quarter turn sits at
// (0, 0, 50); the eye is placed above the line from the planet's centre to it
// so that the line of sight passes the centre at the chosen distance.
#pragma once

#include "tests/scene_run/scene_fixture.h"

#include <d3dx9math.h>

#include <vector>

namespace sunScene {

constexpr float quarterTurn = 1.5707964f;
constexpr int width = 640;
constexpr int height = 480;
constexpr float scale = 0.5f;
constexpr DWORD standInColour = 0xFF2A1008; // the night side, dark rust

enum class Look { BetweenSunAndPlanet, AwayFromSun };

// What stands between the camera and the sun: nothing, a dark disc with the
// planet's outline as seen from the eye that writes the depth the planet
// would, or the planet drawn as frame composition draws it.
enum class Behind { Nothing, StandIn, Planet };

int brightness(DWORD pixel);

} // namespace sunScene

class SunScene : public SceneTest {
protected:
    void SetUp() override;

    // Places the camera as frame composition does and keeps its view.
    void look(float d, sunScene::Look where);
    // One frame of the sun with what stands in front of it, or of that
    // alone. Start with look().
    const PresentedFrame& frame(sunScene::Behind behind, bool withSun = true);
    // Where a world point lands in the frame, in pixels, and its distance.
    D3DXVECTOR3 onScreen(const D3DXVECTOR3& p) const;
    // The sun's draws of the last frame, sprites and flare elements apart.
    std::vector<const RecordedCall*> draws(bool flare) const;
    // A sun quad as drawn: its alpha, its centre in the world and its four
    // corners (up, right, left, down before any spin) from that centre.
    // The view the frame drew the sun in.
    D3DXMATRIX frameView() const;
    DWORD alphaOf(const RecordedCall* draw) const;
    D3DXVECTOR3 centreOf(const RecordedCall* draw) const;
    std::vector<D3DXVECTOR3> cornersOf(const RecordedCall* draw) const;
    float halfDiagonal(const RecordedCall* draw) const;

    std::size_t start = 0;
    D3DXVECTOR3 eye, target;
    D3DXMATRIX view, projection;
    // The planet's outline in the frame: its centre and radius in pixels.
    D3DXVECTOR3 planetCentre = {0, 0, 0};
    float planetRadius = 0;

private:
    void drawStandIn();
    void drawLitPlanet();
    void findOutline();
};
