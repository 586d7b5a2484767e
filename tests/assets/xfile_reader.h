// A reader for the compressed binary .x files the programs carry, strict
// about the container (header, block sizes, "CK" signatures) so tests see
// every fault of the encoding, and just complete enough in the token stream
// for the sphere meshes: templates (names only), objects with their names,
// integer and float lists, and child objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XObject {
    std::string type, name;
    std::vector<uint32_t> integers;
    std::vector<float> floats;
    std::vector<XObject> children;

    const XObject* child(const std::string& childType) const;
};

struct XFile {
    uint32_t declaredSize = 0;          // the uncompressed size the header states
    std::vector<uint16_t> blockSizes;   // uncompressed size of each block
    std::vector<uint8_t> uncompressed;  // without the 16-byte header
    std::vector<std::string> templates;
    std::vector<XObject> objects;
    std::string error;                  // empty when the file decoded cleanly
};

XFile readCompressedXFile(const std::vector<uint8_t>& file);
