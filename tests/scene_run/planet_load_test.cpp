// The scene's loading as D3DX and the device see it: the planet's stages for
// each detail level (its programs compiled from the shader text, its maps and
// the star map as asked for and as created, its vertex declaration), what the
// planet's Release gives back and in which order, and the sun's pictures.
#include "scene/planet.h"
#include "scene/sky.h"
#include "scene/sun.h"
#include "tests/scene_run/resource_loads.h"
#include "tests/scene_run/scene_fixture.h"
#include "tests/support/release_order.h"

#include <cstring>
#include <string>

namespace {

class SceneLoad : public SceneTest {
protected:
    void SetUp() override { resourceLoads = ResourceLoads(); }
    void TearDown() override { resourceLoads = ResourceLoads(); }

    // The device's creation of `texture`.
    const RecordedCall* creationOf(const void* texture) const
    {
        for (const RecordedCall* call : callsOf(CallKind::CreateTexture))
            if (call->object == texture)
                return call;
        return nullptr;
    }

    // Checks a texture load: what D3DX was asked for and what the device made,
    // both in the device's pool, with no copy kept in system memory.
    void expectTexture(const ResourceLoad& load, const IDirect3DTexture9* made, int id, UINT width, UINT height,
                       UINT levels, D3DFORMAT format, DWORD filter, DWORD mipFilter, UINT createdLevels)
    {
        expectLoad(load, id, width, height, levels, format, D3DPOOL_DEFAULT, filter, mipFilter);
        expectMade(made, width, height, createdLevels, format);
    }

    void expectLoad(const ResourceLoad& load, int id, UINT width, UINT height, UINT levels, D3DFORMAT format,
                    D3DPOOL pool, DWORD filter, DWORD mipFilter)
    {
        SCOPED_TRACE("resource " + std::to_string(id));
        EXPECT_EQ(load.kind, ResourceLoad::Texture);
        EXPECT_EQ(load.module, nullptr);
        EXPECT_EQ(load.id, id);
        EXPECT_EQ(load.width, width);
        EXPECT_EQ(load.height, height);
        EXPECT_EQ(load.mipLevels, levels);
        EXPECT_EQ(load.usage, 0u);
        EXPECT_EQ(load.format, format);
        EXPECT_EQ(load.pool, pool);
        EXPECT_EQ(load.filter, filter);
        EXPECT_EQ(load.mipFilter, mipFilter);
        EXPECT_EQ(load.colourKey, 0u);
    }

    void expectMade(const IDirect3DTexture9* made, UINT width, UINT height, UINT levels, D3DFORMAT format)
    {
        const RecordedCall* created = creationOf(made);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->start, width);
        EXPECT_EQ(created->count, height);
        EXPECT_EQ(created->index, levels);
        EXPECT_EQ(created->type, static_cast<DWORD>(format));
        EXPECT_EQ(created->pool, D3DPOOL_DEFAULT);
    }
};

TEST_F(SceneLoad, PlanetAndSkyStageByStageForEachDetailLevel)
{
    struct Level {
        int level;
        UINT width, height, chain; // the maps' size and their full mip chain
        UINT skyWidth, skyHeight;
        D3DFORMAT skyFormat; // made in: compressed again where scaled down, plain texels at the stored size
    };
    const Level levels[] = {
        {1, 2048, 1024, 12, 2048, 1024, D3DFMT_DXT5},
        {2, 2048, 2048, 12, 2048, 2048, D3DFMT_DXT5},
        {3, 4096, 2048, 13, 4096, 2048, D3DFMT_A8R8G8B8},
    };
    // A device that takes the largest maps.
    recording->faults.maxTextureWidth = 8192;
    recording->faults.availableTextureMem = 512u << 20;
    const struct {
        const char *entryPoint, *profile;
    } programs[] = {
        {"VS_Main_Ultra", "vs.1.1"}, {"PS2_Main_Ultra", "ps.2.0"}, {"VS_Atmosphere", "vs.1.1"},
        {"PS2_Atmosphere", "ps.2.0"},
    };
    for (const Level& l : levels) {
        SCOPED_TRACE("detail level " + std::to_string(l.level));
        resourceLoads.seen.clear();
        recording->clear();
        CSky sky;
        sky.Load(l.level);
        ASSERT_EQ(resourceLoads.seen.size(), 1u);
        if (l.skyFormat == D3DFMT_DXT5) {
            // Blocks made in system memory, then decoded into plain texels in the device's pool.
            expectLoad(resourceLoads.seen[0], 400, l.skyWidth, l.skyHeight, 1, D3DFMT_DXT5, D3DPOOL_SYSTEMMEM,
                       D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE);
            expectMade(sky.skyTexture, l.skyWidth, l.skyHeight, 1, D3DFMT_A8R8G8B8);
        } else {
            expectTexture(resourceLoads.seen[0], sky.skyTexture, 400, l.skyWidth, l.skyHeight, 1, l.skyFormat,
                          D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE, 1);
        }
        sky.Release();

        CPlanet planet;
        // The mesh: no resource through these loaders, and the declaration
        // the planet keeps is the device's last one of the stage.
        resourceLoads.seen.clear();
        recording->clear();
        planet.Load(l.level, 5);
        EXPECT_TRUE(resourceLoads.seen.empty());
        ASSERT_NE(planet.mesh, nullptr);
        const auto declarations = callsOf(CallKind::CreateVertexDeclaration);
        ASSERT_FALSE(declarations.empty());
        EXPECT_EQ(declarations.back()->object, planet.vertexDeclaration);
        ASSERT_NE(planet.vertexDeclaration, nullptr);
        // Position, normal, texture coordinates and tangent, as the vertex carries them.
        D3DVERTEXELEMENT9 elements[MAX_FVF_DECL_SIZE];
        UINT count = MAX_FVF_DECL_SIZE;
        ASSERT_EQ(planet.vertexDeclaration->GetDeclaration(elements, &count), D3D_OK);
        ASSERT_EQ(count, std::size(planetVertexDeclaration));
        EXPECT_EQ(std::memcmp(elements, planetVertexDeclaration, sizeof planetVertexDeclaration), 0);

        resourceLoads.seen.clear();
        planet.Load(l.level, 4);
        ASSERT_EQ(resourceLoads.seen.size(), std::size(programs));
        for (std::size_t i = 0; i < std::size(programs); ++i) {
            const ResourceLoad& load = resourceLoads.seen[i];
            SCOPED_TRACE(programs[i].entryPoint);
            EXPECT_EQ(load.kind, ResourceLoad::Program);
            EXPECT_EQ(load.module, nullptr);
            EXPECT_EQ(load.id, 420);
            EXPECT_EQ(load.entryPoint, programs[i].entryPoint);
            EXPECT_EQ(load.profile, programs[i].profile);
            EXPECT_EQ(load.flags, 0u);
            EXPECT_FALSE(load.withDefines);
            EXPECT_FALSE(load.withInclude);
            EXPECT_FALSE(load.constantTableRequested);
        }
        for (const void* program : {static_cast<const void*>(planet.surfaceVertexShader),
                                    static_cast<const void*>(planet.surfacePixelShader),
                                    static_cast<const void*>(planet.atmosphereVertexShader),
                                    static_cast<const void*>(planet.atmospherePixelShader)})
            EXPECT_NE(program, nullptr);

        resourceLoads.seen.clear();
        recording->clear();
        planet.Load(l.level, 3);
        ASSERT_EQ(resourceLoads.seen.size(), 1u);
        // The planet's maps are made in system memory, where the atmosphere's
        // bound reads their texels, and copied into the device's pool.
        expectLoad(resourceLoads.seen[0], 412, l.width, l.height, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                   D3DX_DEFAULT, D3DX_DEFAULT);
        expectMade(planet.normalMap, l.width, l.height, l.chain, D3DFMT_A8R8G8B8);

        resourceLoads.seen.clear();
        recording->clear();
        planet.Load(l.level, 2);
        EXPECT_TRUE(resourceLoads.seen.empty());
        EXPECT_TRUE(recording->calls.empty());

        planet.Load(l.level, 1);
        ASSERT_EQ(resourceLoads.seen.size(), 1u);
        expectLoad(resourceLoads.seen[0], 410, l.width, l.height, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                   D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE);
        expectMade(planet.colorMap, l.width, l.height, l.chain, D3DFMT_A8R8G8B8);
        EXPECT_TRUE(planet.atmosphereReach.ready());

        ReleaseOrder order;
        const std::vector<IUnknown*> expected = {
            planet.colorMap, planet.normalMap, planet.mesh, planet.vertexDeclaration, planet.surfaceVertexShader,
            planet.surfacePixelShader, planet.atmospherePixelShader, planet.atmosphereVertexShader,
        };
        // Watched in another order than the expected one, so the order seen is the planet's own.
        for (auto it = expected.rbegin(); it != expected.rend(); ++it)
            order.watch(*it);
        planet.Release();
        EXPECT_EQ(order.released, std::vector<const void*>(expected.begin(), expected.end()));
        EXPECT_EQ(planet.colorMap, nullptr);
        EXPECT_EQ(planet.atmosphereVertexShader, nullptr);
    }
}

// Stages outside 1..5 load nothing.
TEST_F(SceneLoad, PlanetStagesOutsideTheSequenceDoNothing)
{
    CPlanet planet;
    for (int stage : {0, 6, -1}) {
        planet.Load(1, stage);
        EXPECT_TRUE(resourceLoads.seen.empty()) << stage;
        EXPECT_TRUE(recording->calls.empty()) << stage;
    }
}

TEST_F(SceneLoad, SunPicturesFromTheProgramsOwnModuleAtTheirOwnSize)
{
    saver.sceneEnabled = true;
    CSun sun(saver);
    sun.Create();
    std::vector<int> ids;
    for (const ResourceLoad& load : resourceLoads.seen) {
        SCOPED_TRACE(load.id);
        ids.push_back(load.id);
        EXPECT_EQ(load.kind, ResourceLoad::Texture);
        EXPECT_EQ(load.module, saver.instance);
        EXPECT_EQ(load.width, static_cast<UINT>(D3DX_DEFAULT));
        EXPECT_EQ(load.height, static_cast<UINT>(D3DX_DEFAULT));
        EXPECT_EQ(load.mipLevels, static_cast<UINT>(D3DX_DEFAULT));
        EXPECT_EQ(load.format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(load.pool, D3DPOOL_MANAGED);
        EXPECT_EQ(load.filter, static_cast<DWORD>(D3DX_DEFAULT));
        // The sun's own pictures keep their sharp edges down the mip chain.
        EXPECT_EQ(load.mipFilter, static_cast<DWORD>(load.id < 380 ? D3DX_FILTER_POINT : D3DX_FILTER_TRIANGLE));
    }
    std::vector<int> expected = {360, 363, 362, 361};
    for (int id = 380; id <= 395; ++id)
        expected.push_back(id);
    EXPECT_EQ(ids, expected);
    sun.Release();
}

} // namespace
