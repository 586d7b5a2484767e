// What the scene asks of D3DX's resource loaders in this test program, which
// routes them through here with the linker's --wrap: every shader compile and
// texture load from a resource is noted with its arguments, and a test may
// have a resource read from another of the program's resources instead, or
// from none, as if it were missing.
#pragma once

#include <d3dx9.h>

#include <map>
#include <string>
#include <vector>

struct ResourceLoad {
    enum Kind { Program, Texture } kind;
    HMODULE module;
    int id;
    // Of a program: what was asked for.
    std::string entryPoint, profile;
    DWORD flags;
    bool withDefines, withInclude, constantTableRequested;
    // Of a texture.
    UINT width, height, mipLevels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    DWORD filter, mipFilter;
    D3DCOLOR colourKey;
};

struct ResourceLoads {
    // An identifier no resource of the program has.
    static constexpr int missing = 0x7FFF;

    std::vector<ResourceLoad> seen;
    // Loads of the key read the resource it maps to.
    std::map<int, int> substitutes;
};

extern ResourceLoads resourceLoads;
