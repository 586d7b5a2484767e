// Mesh loads with an adjacency buffer, ours against Wine's d3dx9_43.dll on the same
// files and device in the same run: the latitude-longitude sphere of the sky and
// the planet, and a 255 x 255 vertex grid in the plane x = 0, where every vertex
// shares one coordinate (the case that shows how point matching scales). Prints
// the median of several runs of each load and the ratio ours / Wine's.
//
//   mesh_bench [--runs N]
#include "bench/median.h"
#include "tests/d3dx_mesh/mesh_fixtures.h"
#include "tests/support/test_device.h"

#include <d3dx9.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

using LoadFunction = decltype(&D3DXLoadMeshFromXInMemory);

struct Load {
    const char* name;
    std::vector<uint8_t> file;
};

// Milliseconds for one load with its adjacency, everything released afterwards;
// nullopt on failure.
std::optional<double> timeLoad(LoadFunction load, IDirect3DDevice9* device, const Load& what)
{
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    auto start = std::chrono::steady_clock::now();
    HRESULT result = load(what.file.data(), DWORD(what.file.size()), D3DXMESH_MANAGED, device, &adjacency,
                          nullptr, nullptr, nullptr, &mesh);
    double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (adjacency)
        adjacency->Release();
    if (mesh)
        mesh->Release();
    if (FAILED(result) || !mesh || !adjacency) {
        std::printf("  %s failed: 0x%08lx\n", what.name, static_cast<unsigned long>(result));
        return std::nullopt;
    }
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }

    TestDevice device(640, 480);
    auto wine = wineD3dxFunction(D3DXLoadMeshFromXInMemory, "D3DXLoadMeshFromXInMemory");
    if (!device || !wine) {
        std::printf("mesh_bench: no Direct3D device or no Wine d3dx9_43.dll\n");
        return 1;
    }
    const Load loads[] = {
        {"sphere 128 x 64, unwelded", binaryXFile(sphereSpec(1))},
        {"grid 255 x 255 in the plane x = 0", binaryXFile(planeGridSpec(255))},
    };
    std::printf("mesh loads with adjacency; %u cores; median of %d runs\n", std::thread::hardware_concurrency(), runs);
    std::printf("  %-34s %10s %10s %10s\n", "load", "ours ms", "Wine ms", "ours/Wine");
    for (const Load& load : loads) {
        std::vector<double> ours, theirs;
        for (int run = 0; run < runs; ++run) {
            std::optional<double> a = timeLoad(D3DXLoadMeshFromXInMemory, device.get(), load);
            std::optional<double> b = timeLoad(wine, device.get(), load);
            if (!a || !b)
                return 1;
            ours.push_back(*a);
            theirs.push_back(*b);
        }
        double o = median(ours), w = median(theirs);
        std::printf("  %-34s %10.1f %10.1f %10.2f\n", load.name, o, w, o / w);
    }
    return 0;
}
