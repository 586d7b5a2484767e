// Writes the sun's sprites and the lens flare's pictures: the glow (DXT5 DDS
// with a soft alpha disc), long and soft ray streaks and the core (JPEG), ten
// star bursts and six glow discs and rings (8-bit grey BMP files). Every
// picture fades to black at its edges, since all are drawn additively.
//
//   qm_sun_sprites OUTPUT_DIR
#include "assets/resource_ids.h"
#include "tools/lib/bitmap_files.h"
#include "tools/lib/byte_writer.h"
#include "tools/lib/dds_file.h"
#include "tools/lib/jpeg_file.h"
#include "tools/lib/rng.h"
#include "tools/lib/shaping.h"
#include "tools/sun/sprite_drawing.h"

#include <cmath>
#include <string>

namespace {

double gauss(double x, double width) { return std::exp(-(x / width) * (x / width)); }

// Bright light saturates softly, as on film, instead of clipping into hard
// shapes where rays cross.
double film(double light) { return 1 - std::exp(-light); }

// The metadata packet the ray and core pictures carry (read by no one).
std::string xmpPacket(const std::string& title)
{
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + title + "</rdf:li></rdf:Alt></dc:title>"
           "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// 360: a white centre whose light tints towards the sun's warm orange as it
// spreads, with a faint cross of short rays; the alpha is a soft disc. The
// scene multiplies colour by alpha, so the fall-off lives in the colour only
// and the alpha stays flat until the rim: tapering both would square the
// fall-off and cut the halo short.
Image sunGlow()
{
    std::vector<Ray> cross;
    for (int k = 0; k < 4; ++k) cross.push_back({k * kPi / 2 + kPi / 4, 0.7, 0.012, 0.03});
    const Rgb white{1.0f, 1.0f, 1.0f}, warm{1.0f, 0.67f, 0.48f};
    return drawSprite(256, 4, [&](double x, double y, float* out) {
        double r = std::sqrt(x * x + y * y);
        // About 46, 24, 8 and 4 grey levels at r = 0.1, 0.2, 0.5 and 0.8:
        // roughly 1 / r, flat in the middle, where the core outshines it,
        // and closing towards the rim.
        double light = 0.19 * std::pow(0.1 / std::max(r, 0.1), 1.05) * std::pow(std::max(0.0, 1 - r * r), 0.75);
        light += rayLight(cross, x, y) * smoothstep(0.08, 0.25, r);
        Rgb tint = mix(white, warm, float(smoothstep(0.03, 0.35, r)));
        out[0] = float(light) * tint.r;
        out[1] = float(light) * tint.g;
        out[2] = float(light) * tint.b;
        out[3] = float(smoothstep(0.98, 0.85, r));
    });
}

// A grey picture; `roundEdge` fades it out towards the edge's middle, which
// pictures reaching into their corners do without.
Image greySprite(int size, const std::function<double(double x, double y)>& light, bool roundEdge = true)
{
    return drawSprite(size, 1, [&](double x, double y, float* out) {
        double r = std::sqrt(x * x + y * y);
        double edge = roundEdge ? smoothstep(1.0, 0.9, r) : smoothstep(1.0, 0.96, std::max(std::fabs(x), std::fabs(y)));
        out[0] = float(light(x, y) * edge);
    });
}

// 361: four long spikes along the picture's diagonals, which the sun's quad
// turns upright and level, and four short ones between them. Each is a few
// texels wide, so it survives the point-sampled smaller levels, and keeps its
// light far out: at least 200 to r = 0.3, about 100 at 0.7.
Image longRays()
{
    return greySprite(512, [](double x, double y) {
        double light = 0;
        for (int k = 0; k < 8; ++k) {
            double angle = k * kPi / 4 + kPi / 4;
            double along = x * std::cos(angle) + y * std::sin(angle);
            if (along <= 0) continue;
            double across = std::fabs(-x * std::sin(angle) + y * std::cos(angle));
            bool diagonal = k % 2 == 0;
            // 1.5 texels: a width of two and a half texels at half maximum.
            double profile = gauss(across, 1.5 / 256);
            double reach = diagonal ? std::min(1.0, 0.85 * std::exp(-1.95 * (along - 0.3))) * smoothstep(1.41, 1.2, along)
                                    : std::min(1.0, 0.6 * std::exp(-4.0 * (along - 0.2))) * smoothstep(0.68, 0.5, along);
            light = std::max(light, profile * reach);
        }
        return light;
    }, false);
}

// 362: twelve soft, thick rays.
Image softRays()
{
    Rng rng(362);
    std::vector<Ray> rays;
    for (int k = 0; k < 12; ++k) {
        rays.push_back({(k + rng.range(-0.25, 0.25)) * 2 * kPi / 12, rng.range(0.75, 0.98), 0.05 * rng.range(0.7, 1.3),
                        rng.range(0.5, 0.8)});
    }
    return greySprite(256, [&](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        return film(1.4 * rayLight(rays, x, y) + 0.3 * gauss(r, 0.12));
    });
}

// 363: the core, saturated only in its middle (r <= 0.1) and falling off
// smoothly, about as 1 / r^1.6, so the sprite drawn twice shows a small
// white disc in a glow rather than a flat white plate.
Image sunCore()
{
    return greySprite(128, [](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        return std::pow(0.1 / std::max(r, 0.1), 1.6) * smoothstep(0.9, 0.45, r);
    });
}

// 380 to 389: many fine rays of different lengths around a bright centre.
Image starBurst(uint64_t seed)
{
    Rng rng(seed);
    int count = 24 + rng.below(70);
    double spread = rng.range(0.45, 0.95);
    std::vector<Ray> rays;
    for (int k = 0; k < count; ++k) {
        rays.push_back({rng.range(0, 2 * kPi), spread * rng.range(0.3, 1.0), rng.range(0.003, 0.011),
                        rng.range(0.25, 0.9)});
    }
    double core = rng.range(0.05, 0.12);
    return greySprite(128, [&](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        return film(1.3 * (rayLight(rays, x, y) + gauss(r, core) + 0.25 * gauss(r, core * 3)));
    });
}

// 390 to 395: the glow discs and rings of the flare, as radial profiles.
double flareProfile(int id, double r)
{
    switch (id - FIRST_FLARE_PICTURE) {
        case 0: return gauss(r, 0.55);                                           // large soft glow disc
        case 1: return gauss(r, 0.2) * 0.9 + 0.1 * gauss(r, 0.5);                // small soft glow
        case 2: return 0.75 * smoothstep(0.62, 0.42, r) + 0.25 * gauss(r, 0.3);  // medium disc
        case 3: return gauss(r - 0.8, 0.035);                                    // thin bright ring
        case 4: return std::pow(r / 0.82, 3) * smoothstep(0.9, 0.8, r);          // filled ring, bright rim
        default: return std::pow(smoothstep(0.3, 0.85, r), 1.6) * smoothstep(0.95, 0.82, r) * 0.85;  // softer, wider hole
    }
}

std::string name(const std::string& stem, int id, const char* extension)
{
    return stem + "_" + std::to_string(id) + extension;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) fail("usage: qm_sun_sprites OUTPUT_DIR");
    std::string out = argv[1] + std::string("/");
    writeFile(out + "sun_glow.dds", dxt5DdsFile(sunGlow(), false));
    writeFile(out + "sun_rays_long.jpg", jpegFile(longRays(), {92, xmpPacket("Sun rays")}));
    writeFile(out + "sun_rays_soft.jpg", jpegFile(softRays(), {92, xmpPacket("Sun rays, soft")}));
    writeFile(out + "sun_core.jpg", jpegFile(sunCore(), {92, xmpPacket("Sun core")}));
    for (int id = FIRST_BURST_PICTURE; id <= LAST_BURST_PICTURE; ++id)
        writeFile(out + name("flare", id, ".bmp"), greyBmpFile(starBurst(0x5EED0000u + unsigned(id))));
    for (int id = FIRST_FLARE_PICTURE; id <= LAST_FLARE_PICTURE; ++id) {
        Image disc = greySprite(128, [id](double x, double y) { return flareProfile(id, std::sqrt(x * x + y * y)); });
        writeFile(out + name("flare", id, ".bmp"), greyBmpFile(disc));
    }
    return 0;
}
