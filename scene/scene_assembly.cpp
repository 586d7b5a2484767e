// Scene assembly: the camera, the quad buffer, the base device states and the
// loading pictures, then the scene's objects with the loading screen between
// the steps.
#include "scene/scene_assembly.h"

#include "assets/resource_ids.h"
#include "d3dx/resource_bytes.h"
#include "d3dx/resource_prefetch.h"
#include "host/device/device.h"
#include "scene/detail_levels.h"
#include "scene/overlay_quad.h"
#include "scene/planet.h"
#include "scene/scene_objects.h"
#include "scene/sky.h"
#include "scene/sun.h"
#include "settings/store/saver_settings.h"
#include "shell/saver/saver.h"
#include "shell/saver/window_names.h"

#include <d3dx9tex.h>
#include <new>

CCamera* camera = nullptr;

namespace {

struct StateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

constexpr StateValue baseRenderStates[] = {
    {D3DRS_CULLMODE, D3DCULL_CW},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_ZENABLE, D3DZB_TRUE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_DITHERENABLE, TRUE},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_NORMALIZENORMALS, FALSE},
    {D3DRS_COLORVERTEX, TRUE},
};

constexpr DWORD filteredSamplers = 4;

struct StageValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};

constexpr StageValue baseStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {1, D3DTSS_COLORARG1, D3DTA_TEXTURE},
};

// Shows a failure to the user; the assembly ends with false.
bool report(HWND owner, const char* text)
{
    ShowCursor(TRUE);
    MessageBoxA(owner, text, errorBoxTitle, MB_OK);
    return false;
}

bool loadPicture(HMODULE module, int id, UINT width, UINT height, IDirect3DTexture9** texture)
{
    return SUCCEEDED(D3DXCreateTextureFromResourceExA(device, module, MAKEINTRESOURCEA(id), width, height,
                                                      D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                      D3DX_DEFAULT, D3DX_FILTER_POINT, 0, nullptr, nullptr,
                                                      texture));
}

} // namespace

void startReadingSceneFiles(HMODULE module)
{
    prefetchTextureResource(module, MAKEINTRESOURCEA(LOADING_LOGO_PICTURE));
    prefetchMeshResource(nullptr, MAKEINTRESOURCEA(SKY_SPHERE_MESH));
    prefetchMeshResource(nullptr, MAKEINTRESOURCEA(PLANET_SPHERE_MESH));
    prefetchTextureResource(nullptr, MAKEINTRESOURCEA(PLANET_NORMAL_MAP));
}

void stopReadingSceneFiles()
{
    dropResourcePrefetches();
}

int detailLevelSetting()
{
    return readSettingInRange(detailSetting);
}

DWORD anisotropyForDetail(DWORD maxAnisotropy, int detailLevel)
{
    if (maxAnisotropy == 0)
        return 1;
    const DWORD anisotropy = maxAnisotropy >> detailFor(detailLevel).anisotropyShift;
    return anisotropy == 0 ? 1 : anisotropy;
}

namespace {

// The scene's large files, each read once while loading: tens of megabytes of
// the program's file that would otherwise stay in memory for the whole run.
constexpr int filesReadOnce[] = {STAR_MAP, SKY_SPHERE_MESH, PLANET_SPHERE_MESH, PLANET_NORMAL_MAP, PLANET_COLOUR_MAP};

void releaseLoadedFiles()
{
    for (int id : filesReadOnce)
        releaseResourcePages(findResourceBytes(nullptr, MAKEINTRESOURCEA(id), rcdataType()));
}

CCamera* createCamera()
{
    CCamera* created = new (std::nothrow) CCamera;
    if (!created)
        return nullptr;
    created->SetView(D3DXVECTOR3(0, 5, 0), D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(0, 1, 0));
    created->aspect = 1.33333f;
    created->fovY = 0.7853982f;
    created->nearPlane = 0.1f;
    created->farPlane = 9600.0f;
    created->dirty = true;
    return created;
}

// The states every pass starts from, through the cache: render states, the
// filtered samplers at the detail level's anisotropy, blending, texture stages.
void setBaseStates(DeviceStateCache& cache, int detailLevel)
{
    for (const StateValue& base : baseRenderStates)
        cache.setRenderState(base.state, base.value);

    D3DCAPS9 caps = {};
    device->GetDeviceCaps(&caps);
    const DWORD anisotropy = anisotropyForDetail(caps.MaxAnisotropy, detailLevel);
    for (DWORD sampler = 0; sampler < filteredSamplers; ++sampler) {
        cache.setSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
        cache.setSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
        cache.setSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        cache.setSamplerState(sampler, D3DSAMP_MAXANISOTROPY, anisotropy);
    }
    cache.setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    cache.setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (const StageValue& base : baseStageStates)
        cache.setTextureStageState(base.stage, base.type, base.value);
}

bool loadLoadingPictures(VSaver& saver)
{
    if (!loadPicture(saver.instance, LOADING_LOGO_PICTURE, 512, 512, &saver.logoTexture))
        return report(saver.mainWindow, "Unable to create texture - Mars Logo");
    if (!loadPicture(saver.instance, LOADING_BAR_PICTURE, 256, 16, &saver.barTexture))
        return report(saver.mainWindow, "Unable to create texture - Loading Bar");
    return true;
}

// The sky, the planet in five stages and the sun, each followed by a step of
// the loading bar.
bool loadSceneObjects(VSaver& saver, int detailLevel)
{
    saver.sky = new (std::nothrow) CSky;
    if (!saver.sky)
        return report(saver.mainWindow, "Unable to create sky");
    saver.sky->Load(detailLevel);
    saver.drawLoadingScreen(5);

    saver.planet = new (std::nothrow) CPlanet;
    if (!saver.planet)
        return report(saver.mainWindow, "Unable to create mars");
    for (int stage = 5; stage >= 1; --stage) {
        saver.planet->Load(detailLevel, stage);
        saver.drawLoadingScreen(stage - 1);
    }

    saver.sun = new (std::nothrow) CSun(saver);
    if (!saver.sun)
        return report(saver.mainWindow, "Unable to create sun");
    saver.sun->Create();
    return true;
}

} // namespace

bool VSaver::assembleScene()
{
    if (!sceneEnabled)
        return true;
    const int detailLevel = detailLevelSetting();

    camera = createCamera();
    if (!camera)
        return report(mainWindow, "Unable to create camera");
    if (!createQuadVertexBuffer())
        return report(mainWindow, "Unable to create temp vertex buffer");
    setBaseStates(stateCache, detailLevel);
    if (!loadLoadingPictures(*this))
        return false;
    setSceneProjection(static_cast<WORD>(displayWidth), static_cast<WORD>(displayHeight));
    drawLoadingScreen(6);
    const bool loaded = loadSceneObjects(*this, detailLevel);
    releaseLoadedFiles();
    return loaded;
}

void VSaver::setSceneProjection(WORD width, WORD height)
{
    if (!device)
        return;
    D3DXMATRIX matrix;
    device->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&matrix));
    screenWidth = width;
    screenHeight = height == 0 ? 1 : height;
    aspectRatio = static_cast<float>(width) / screenHeight;
    D3DXMatrixPerspectiveFovLH(&matrix, 0.7853982f, aspectRatio, 0.01f, 300.0f);
    if (camera)
        camera->SetAspect(aspectRatio);
    device->SetTransform(D3DTS_PROJECTION, &matrix);
}
