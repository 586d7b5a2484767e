// Scene assembly: the camera, the quad buffer, the base device states and the
// loading pictures, then the scene's objects with the loading screen between
// the steps.
#include "scene_assembly.h"

#include "device.h"
#include "overlay_quad.h"
#include "planet.h"
#include "resource_ids.h"
#include "saver.h"
#include "saver_settings.h"
#include "scene_objects.h"
#include "sky.h"
#include "sun.h"
#include "texture_prefetch.h"
#include "window_names.h"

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

void startReadingScenePictures(HMODULE module)
{
    prefetchTextureResource(module, MAKEINTRESOURCEA(LOADING_LOGO_PICTURE));
    startReadingPlanetMaps();
}

int detailLevelSetting()
{
    const int level = readSetting(detailSetting);
    return level < 1 ? 1 : level > 3 ? 3 : level;
}

DWORD anisotropyForDetail(DWORD maxAnisotropy, int detailLevel)
{
    if (maxAnisotropy == 0)
        return 1;
    const DWORD shift = detailLevel >= 3 ? 0 : detailLevel == 2 ? 1 : 2;
    const DWORD anisotropy = maxAnisotropy >> shift;
    return anisotropy == 0 ? 1 : anisotropy;
}

bool VSaver::assembleScene()
{
    if (!sceneEnabled)
        return true;
    const int detailLevel = detailLevelSetting();

    camera = new (std::nothrow) CCamera;
    if (!camera)
        return report(mainWindow, "Unable to create camera");
    camera->SetView(D3DXVECTOR3(0, 5, 0), D3DXVECTOR3(0, 0, 5), D3DXVECTOR3(0, 1, 0));
    camera->aspect = 1.33333f;
    camera->fovY = 0.7853982f;
    camera->nearPlane = 0.1f;
    camera->farPlane = 9600.0f;
    camera->dirty = true;

    if (!createQuadVertexBuffer())
        return report(mainWindow, "Unable to create temp vertex buffer");

    for (const StateValue& base : baseRenderStates)
        stateCache.setRenderState(base.state, base.value);

    D3DCAPS9 caps = {};
    device->GetDeviceCaps(&caps);
    const DWORD anisotropy = anisotropyForDetail(caps.MaxAnisotropy, detailLevel);
    for (DWORD sampler = 0; sampler < filteredSamplers; ++sampler) {
        stateCache.setSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
        stateCache.setSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
        stateCache.setSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        stateCache.setSamplerState(sampler, D3DSAMP_MAXANISOTROPY, anisotropy);
    }
    stateCache.setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    stateCache.setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (const StageValue& base : baseStageStates)
        stateCache.setTextureStageState(base.stage, base.type, base.value);

    if (!loadPicture(instance, LOADING_LOGO_PICTURE, 512, 512, &logoTexture))
        return report(mainWindow, "Unable to create texture - Mars Logo");
    if (!loadPicture(instance, LOADING_BAR_PICTURE, 256, 16, &barTexture))
        return report(mainWindow, "Unable to create texture - Loading Bar");

    setSceneProjection(static_cast<WORD>(displayWidth), static_cast<WORD>(displayHeight));
    drawLoadingScreen(6);

    sky = new (std::nothrow) CSky;
    if (!sky)
        return report(mainWindow, "Unable to create sky");
    sky->Load(detailLevel);
    drawLoadingScreen(5);

    // The planet loads in five stages, each followed by one step of the bar.
    planet = new (std::nothrow) CPlanet;
    if (!planet)
        return report(mainWindow, "Unable to create mars");
    for (int stage = 5; stage >= 1; --stage) {
        planet->Load(detailLevel, stage);
        drawLoadingScreen(stage - 1);
    }

    sun = new (std::nothrow) CSun(*this);
    if (!sun)
        return report(mainWindow, "Unable to create sun");
    sun->Create();
    return true;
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
