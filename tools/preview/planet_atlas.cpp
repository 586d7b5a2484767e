// Pictures for checking the planet against the real one: the colour map with
// every named place the model draws marked at its published position and
// labelled, the planet lit from several sides, each globe turned to a
// different face, and the two polar regions seen from straight above.
//
//   qm_planet_atlas GENERATED_DIR PREVIEW_DIR
#include "tools/lib/byte_writer.h"
#include "tools/lib/image.h"
#include "tools/lib/planet_maps_file.h"
#include "tools/lib/planet_view.h"
#include "tools/lib/preview_png.h"
#include "tools/lib/shaping.h"
#include "tools/lib/text_render.h"
#include "tools/planet/planet_model.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void dot(Image& image, int cx, int cy, int radius, Rgb colour)
{
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) image.setRgb(x, y, colour);
        }
    }
}

// A landmark's marker and its name beside it, with a shadow to read on any ground.
void markPlace(Image& image, int x, int y, const std::string& name)
{
    dot(image, x, y, 4, Rgb{0, 0, 0});
    dot(image, x, y, 2, Rgb{0.3f, 1.0f, 0.4f});
    float tx = float(x + 6), ty = float(y - 6);
    drawText(image, tx + 1, ty + 1, name, 1.5f, Rgb{0, 0, 0});
    drawText(image, tx, ty, name, 1.5f, Rgb{1.0f, 1.0f, 0.7f});
}

// Copies `view` into `sheet` with its top left corner at (ox, oy).
void paste(Image& sheet, const Image& view, int ox, int oy)
{
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) sheet.setRgb(ox + x, oy + y, view.rgb(x, y));
    }
}

// The colour map at 2048 x 1024 with a marker and a label per landmark, and a
// graticule every 30 degrees.
Image labelledMap(const Image& colour)
{
    Image map = halve(colour);
    Image out(map.width(), map.height(), 3);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) out.setRgb(x, y, map.rgb(x, y));
    }
    const Rgb grid{0.25f, 0.25f, 0.3f};
    for (int k = 0; k < 12; ++k) {
        int x = k * out.width() / 12;
        for (int y = 0; y < out.height(); ++y) out.setRgb(x, y, grid);
    }
    for (int k = 1; k < 6; ++k) {
        int y = k * out.height() / 6;
        for (int x = 0; x < out.width(); ++x) out.setRgb(x, y, grid);
    }
    for (int k = 0; k < 12; ++k) {
        int lon = (180 + 30 * k) % 360;
        drawText(out, float(k * out.width() / 12 + 3), float(out.height() - 14), std::to_string(lon) + "E", 1.3f,
                 Rgb{0.9f, 0.9f, 1.0f});
    }
    for (const Landmark& l : planetLandmarks()) {
        double u, v;
        areoToMap(l.lat, l.lon, u, v);
        int x = int(u * out.width()), y = int(v * out.height());
        markPlace(out, x, y, l.name);
    }
    return out;
}

// Eight globes: six look at different longitudes from a little above the
// equator, the sun in turn low from the left, high from the left and low
// from the right; two look down on the poles.
struct GlobeView {
    double lat, lon;        // the point below the eye
    double sunLat, sunLon;  // the point below the sun
};
const GlobeView kViews[] = {
    {15, 0, 10, -70},   {15, 60, 10, 25},    {15, 120, 10, 185},  {15, 180, -15, 110},
    {15, 240, -15, 205}, {15, 300, -15, 5},  {70, 0, 40, 300},    {-70, 315, -40, 30},
};

Image globes(const PlanetMaps& maps)
{
    const int size = 512, columns = 4;
    Image sheet(size * columns, size * 2, 3);
    for (int k = 0; k < 8; ++k) {
        const GlobeView& g = kViews[k];
        Vec3 eye = areoPoint(g.lat, g.lon) * 3.2;
        Vec3 up = std::fabs(g.lat) > 45 ? areoPoint(0, g.lon + 180) * (g.lat > 0 ? 1.0 : -1.0) : Vec3{0, 1, 0};
        Vec3 sun = areoPoint(g.sunLat, g.sunLon);
        Image layer = renderPlanet(maps, {eye, {0, 0, 0}, up, 40}, {sun}, size, size, 2);
        Image view(size, size, 3);
        composite(view, layer);
        std::string caption = std::to_string(int(g.lat)) + "N " + std::to_string(int(g.lon)) + "E";
        drawText(view, 8, 8, caption, 1.6f, Rgb{0.9f, 0.9f, 0.9f});
        paste(sheet, view, (k % columns) * size, (k / columns) * size);
    }
    return sheet;
}

// The caps seen from far above each pole, the way a viewer sees them when the
// camera passes over: down to 20 degrees from the pole, the map's own
// meridian at the bottom for the north (0 east) and at the top for the south,
// as on the usual polar charts. The upper row is lit by a low summer sun to
// show the relief, the lower row by a sun overhead to show the markings; the
// polar landmarks are marked in the upper row.
Image polarViews(const PlanetMaps& maps)
{
    const int size = 768;
    const double distance = 30, reach = 20 * kPi / 180;
    const double fov = 2 * std::atan(std::sin(reach) / (distance - std::cos(reach))) * 180 / kPi * 1.02;
    Image sheet(size * 2, size * 2, 3);
    for (int pole = 0; pole < 2; ++pole) {
        double sign = pole == 0 ? 1 : -1;
        PlanetCamera camera{Vec3{0, sign * distance, 0}, {0, 0, 0}, areoPoint(0, pole == 0 ? 180 : 0), fov};
        Vec3 forward = normalize(camera.target - camera.eye), right = normalize(cross(camera.up, forward));
        Vec3 up = cross(forward, right);
        double scale = std::tan(fov * kPi / 360) * 2 / size;
        for (int row = 0; row < 2; ++row) {
            Vec3 sun = row == 0 ? areoPoint(sign * 25, pole == 0 ? 330 : 30) : Vec3{0, sign, 0};
            Image layer = renderPlanet(maps, camera, {sun}, size, size, 2);
            Image view(size, size, 3);
            composite(view, layer);
            if (row == 0) {
                for (const Landmark& l : planetLandmarks()) {
                    if (l.lat * sign < 70) continue;
                    Vec3 d = areoPoint(l.lat, l.lon) - camera.eye;
                    double depth = dot(d, forward);
                    int x = int(size * 0.5 + dot(d, right) / depth / scale), y = int(size * 0.5 - dot(d, up) / depth / scale);
                    markPlace(view, x, y, l.name);
                }
            }
            drawText(view, 8, 8, pole == 0 ? "north pole, 0E down" : "south pole, 0E up", 1.6f, Rgb{0.9f, 0.9f, 0.9f});
            paste(sheet, view, pole * size, row * size);
        }
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) fail("usage: qm_planet_atlas GENERATED_DIR PREVIEW_DIR");
    std::string in = argv[1], out = argv[2];
    PlanetMaps maps = loadPlanetMaps(in);
    writePng(out + "/planet_atlas.png", labelledMap(maps.colour));
    writePng(out + "/planet_globes.png", globes(maps));
    writePng(out + "/planet_poles.png", polarViews(maps));
    return 0;
}
