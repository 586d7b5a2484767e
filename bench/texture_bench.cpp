// Start-up cost of the full-screen run: the sky's and the planet's textures loaded
// at detail levels 1 to 3 with our loader and with Wine's d3dx9_43.dll on the same
// device in the same run. Prints the median of several runs of each load and the
// ratio ours / Wine's, per load and in total.
//
//   texture_bench [--runs N] [--module PATH]
// --module takes resources 400, 410 and 412 from a built Quillmere.exe; without it
// the loads use synthetic textures of the same sizes and formats.
#include "bench/median.h"
#include "bench/synthetic_textures.h"
#include "tests/support/test_device.h"

#include <d3dx9.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using LoadFunction = decltype(&D3DXCreateTextureFromFileInMemoryEx);

struct Load {
    const char* name;
    const Bytes* file;
    UINT width, height, mipLevels;
    D3DFORMAT format;
    DWORD filter, mipFilter;
};

struct Size {
    UINT width, height;
};

// The sizes the sky and the planet ask for at a detail level on this device.
Size skySize(int detail, const D3DCAPS9& caps)
{
    Size size = detail == 3 ? Size{4096, 2048} : detail == 2 ? Size{2048, 2048} : Size{2048, 1024};
    if (caps.MaxTextureWidth < 4096)
        size.width = 2048;
    return size;
}

Size planetSize(int detail, const D3DCAPS9& caps, UINT availableTextureMemory)
{
    Size size = skySize(detail, caps);
    if ((availableTextureMemory & 0xFFF00000u) < 0x6400000u && size.width > 2048)
        size.width = 2048;
    return size;
}

// Milliseconds for one load, the texture released afterwards; nullopt on failure.
std::optional<double> timeLoad(LoadFunction load, IDirect3DDevice9* device, const Load& what)
{
    IDirect3DTexture9* texture = nullptr;
    auto start = std::chrono::steady_clock::now();
    HRESULT result = load(device, what.file->data(), UINT(what.file->size()), what.width, what.height,
                          what.mipLevels, 0, what.format, D3DPOOL_MANAGED, what.filter, what.mipFilter, 0,
                          nullptr, nullptr, &texture);
    double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (FAILED(result) || !texture) {
        std::printf("  %s failed: 0x%08lx\n", what.name, static_cast<unsigned long>(result));
        return std::nullopt;
    }
    texture->Release();
    return elapsed;
}

Bytes resourceBytes(HMODULE module, int id)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    return data ? Bytes(data, data + SizeofResource(module, found)) : Bytes();
}

std::optional<SceneTextureFiles> moduleSceneTextures(const char* path)
{
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return std::nullopt;
    SceneTextureFiles files{resourceBytes(module, 400), resourceBytes(module, 410), resourceBytes(module, 412)};
    FreeLibrary(module);
    if (files.sky.empty() || files.colourMap.empty() || files.normalMap.empty())
        return std::nullopt;
    return files;
}

struct Totals {
    double ours = 0, wine = 0;
};

// One detail level: every load timed `runs` times with each loader, alternating.
bool benchDetailLevel(int detail, const SceneTextureFiles& files, IDirect3DDevice9* device, LoadFunction wine,
                      int runs, Totals& totals)
{
    D3DCAPS9 caps = {};
    device->GetDeviceCaps(&caps);
    Size sky = skySize(detail, caps);
    Size planet = planetSize(detail, caps, device->GetAvailableTextureMem());
    // In the order the scene loads them: the sky, then the normal map, then the colour map.
    const Load loads[] = {
        {"sky 400 (DXT5, 1 level)", &files.sky, sky.width, sky.height, 1, D3DFMT_DXT5, D3DX_FILTER_TRIANGLE,
         D3DX_FILTER_TRIANGLE},
        {"normal map 412 (JPEG)", &files.normalMap, planet.width, planet.height, 0, D3DFMT_A8R8G8B8, D3DX_DEFAULT,
         D3DX_DEFAULT},
        {"colour map 410 (DXT5, 13 levels)", &files.colourMap, planet.width, planet.height, 0, D3DFMT_DXT5,
         D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE},
    };

    std::printf("\ndetail level %d: sky %u x %u, planet %u x %u\n", detail, sky.width, sky.height, planet.width,
                planet.height);
    std::printf("  %-34s %10s %10s %10s\n", "load", "ours ms", "Wine ms", "ours/Wine");
    Totals level;
    for (const Load& load : loads) {
        std::vector<double> ours, theirs;
        for (int run = 0; run < runs; ++run) {
            std::optional<double> a = timeLoad(D3DXCreateTextureFromFileInMemoryEx, device, load);
            std::optional<double> b = timeLoad(wine, device, load);
            if (!a || !b)
                return false;
            ours.push_back(*a);
            theirs.push_back(*b);
        }
        double o = median(ours), w = median(theirs);
        std::printf("  %-34s %10.1f %10.1f %10.2f\n", load.name, o, w, o / w);
        level.ours += o;
        level.wine += w;
    }
    std::printf("  %-34s %10.1f %10.1f %10.2f\n", "total", level.ours, level.wine, level.ours / level.wine);
    totals.ours += level.ours;
    totals.wine += level.wine;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    const char* modulePath = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--module") == 0)
            modulePath = argv[i + 1];
    }

    TestDevice device(640, 480);
    auto wine = wineD3dxFunction(D3DXCreateTextureFromFileInMemoryEx, "D3DXCreateTextureFromFileInMemoryEx");
    if (!device || !wine) {
        std::printf("texture_bench: no Direct3D device or no Wine d3dx9_43.dll\n");
        return 1;
    }

    std::optional<SceneTextureFiles> files = modulePath ? moduleSceneTextures(modulePath) : std::nullopt;
    if (modulePath && !files) {
        std::printf("texture_bench: %s holds no resources 400, 410 and 412\n", modulePath);
        return 1;
    }
    std::printf("textures: %s\n", files ? modulePath : "synthetic (the real assets' sizes and formats)");
    if (!files)
        files = makeSyntheticSceneTextures();
    std::printf("files: sky %zu bytes, colour map %zu bytes, normal map %zu bytes; %u cores; median of %d runs\n",
                files->sky.size(), files->colourMap.size(), files->normalMap.size(),
                std::thread::hardware_concurrency(), runs);

    Totals totals;
    for (int detail = 1; detail <= 3; ++detail) {
        if (!benchDetailLevel(detail, *files, device.get(), wine, runs, totals))
            return 1;
    }
    std::printf("\nall detail levels: ours %.1f ms, Wine %.1f ms, ours/Wine %.2f\n", totals.ours, totals.wine,
                totals.ours / totals.wine);
    return 0;
}
