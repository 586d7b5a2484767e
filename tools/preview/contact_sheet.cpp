// Writes a PNG preview of every picture resource the build generated, decoded
// from the very files the programs carry, a lit view of the planet made from
// its two maps, and one contact sheet with all of them, so people can look at
// the assets without running anything.
//
//   qm_contact_sheet GENERATED_DIR PREVIEW_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/image.h"
#include "tools/lib/planet_maps_file.h"
#include "tools/lib/planet_view.h"
#include "tools/lib/preview_png.h"
#include "tools/lib/text_render.h"
#include "tools/preview/resource_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Preview {
    std::string label;
    Image picture;  // RGB
};

// Shrinks a picture to fit `limit` pixels in both directions (box filter).
Image fit(const Image& image, int limit)
{
    Image out = image;
    while (out.width() > limit || out.height() > limit) out = halve(out);
    return out;
}

// Small pictures (icons) are shown enlarged, pixel for pixel.
Image enlarge(const Image& image, int factor)
{
    Image out(image.width() * factor, image.height() * factor, image.channels());
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) out.setRgb(x, y, image.rgb(x / factor, y / factor));
    }
    return out;
}

// The planet lit from three sides, as the renderer will show it.
Image globes(const PlanetMaps& maps)
{
    const int size = 512;
    Image strip(size * 3, size, 3);
    const double turns[3] = {0.0, 2.1, 4.2};
    for (int k = 0; k < 3; ++k) {
        Vec3 eye{3.0 * std::sin(turns[k]), 1.3, 3.0 * std::cos(turns[k])};
        Vec3 sun{std::sin(turns[k] - 0.9), 0.3, std::cos(turns[k] - 0.9)};
        Image layer = renderPlanet(maps, {eye, {0, 0, 0}, {0, 1, 0}, 40}, {sun}, size, size, 2);
        Image view(size, size, 3);
        composite(view, layer);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) strip.setRgb(k * size + x, y, view.rgb(x, y));
        }
    }
    return strip;
}

Image sheet(const std::vector<Preview>& previews)
{
    const int cell = 272, thumb = 256, label = 28, columns = 6;
    int rows = int((previews.size() + columns - 1) / columns);
    Image out(columns * cell, rows * (cell + label), 3);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) out.setRgb(x, y, Rgb{0.16f, 0.17f, 0.19f});
    }
    for (size_t i = 0; i < previews.size(); ++i) {
        Image t = fit(previews[i].picture, thumb);
        if (t.width() <= 64) t = enlarge(t, 128 / t.width());
        int ox = int(i % columns) * cell + (cell - t.width()) / 2;
        int oy = int(i / columns) * (cell + label) + (cell - t.height()) / 2;
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) out.setRgb(ox + x, oy + y, t.rgb(x, y));
        }
        drawText(out, float(int(i % columns) * cell + 8), float(int(i / columns) * (cell + label) + cell + 4),
                 previews[i].label, 1.6f, Rgb{0.9f, 0.9f, 0.9f});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) fail("usage: qm_contact_sheet GENERATED_DIR PREVIEW_DIR");
    std::string in = argv[1], out = argv[2];
    std::vector<Preview> previews;
    for (const ResourcePicture& resource : resourcePictures(in)) {
        for (size_t k = 0; k < resource.pictures.size(); ++k) {
            std::string name = resource.name + (resource.pictures.size() > 1 ? "_" + std::to_string(k + 1) : "");
            writePng(out + "/" + name + ".png", fit(resource.pictures[k], 2048));
            previews.push_back({name, resource.pictures[k]});
        }
    }
    Image planet = globes(loadPlanetMaps(in));
    writePng(out + "/planet_lit.png", planet);
    previews.push_back({"planet lit", planet});
    writePng(out + "/contact_sheet.png", sheet(previews));
    return 0;
}
