// Every picture resource the build generates, decoded from its file.
#pragma once

#include "tools/lib/image.h"

#include <string>
#include <vector>

struct ResourcePicture {
    std::string name;             // resource number and file name
    std::vector<Image> pictures;  // RGB; an icon file gives one per image
};

std::vector<ResourcePicture> resourcePictures(const std::string& generatedDir);
