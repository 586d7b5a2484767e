// Writes the sun's sprites and the lens flare's pictures: the glow (DXT5 DDS
// with a soft alpha disc), long and soft ray streaks and the core (JPEG), ten
// star bursts and six glow discs and rings (8-bit grey BMP files). Every
// picture fades to black at its edges, since all are drawn additively.
//
//   qm_sun_sprites OUTPUT_DIR
#include "bitmap_files.h"
#include "byte_writer.h"
#include "dds_file.h"
#include "jpeg_file.h"
#include "rng.h"
#include "shaping.h"
#include "sprite_drawing.h"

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

// 360: white core, a blue then reddish halo, a faint cross of short rays;
// the alpha is a soft disc.
Image sunGlow()
{
    std::vector<Ray> cross;
    for (int k = 0; k < 4; ++k) cross.push_back({k * kPi / 2 + kPi / 4, 0.75, 0.018, 0.35});
    return drawSprite(256, 4, [&](double x, double y, float* out) {
        double r = std::sqrt(x * x + y * y);
        // The core is a round disc with a long soft shoulder; the rays grow
        // out of its edge instead of meeting in the middle, where their
        // overlap would draw a square.
        double core = 1.6 * gauss(r, 0.07) + 0.9 * gauss(r, 0.16), blue = gauss(r, 0.3), red = gauss(r - 0.5, 0.3);
        double rays = rayLight(cross, x, y) * smoothstep(0.06, 0.3, r);
        double fade = smoothstep(1.0, 0.8, r);
        out[0] = float(film(core + 0.35 * blue + 0.28 * red + rays) * fade);
        out[1] = float(film(core + 0.5 * blue + 0.14 * red + rays) * fade);
        out[2] = float(film(core + 0.8 * blue + 0.08 * red + rays) * fade);
        out[3] = float(std::pow(smoothstep(1.0, 0.0, r), 1.5));
    });
}

Image greySprite(int size, const std::function<double(double x, double y)>& light)
{
    return drawSprite(size, 1, [&](double x, double y, float* out) {
        double r = std::sqrt(x * x + y * y);
        out[0] = float(light(x, y) * smoothstep(1.0, 0.9, r));
    });
}

// 361: seven long, thin streaks; 362: twelve soft, thicker rays.
Image raySprite(int size, int count, double width, double softness, uint64_t seed)
{
    Rng rng(seed);
    std::vector<Ray> rays;
    for (int k = 0; k < count; ++k) {
        rays.push_back({(k + rng.range(-0.25, 0.25)) * 2 * kPi / count, rng.range(0.75, 0.98),
                        width * rng.range(0.7, 1.3), rng.range(0.5, 0.8)});
    }
    return greySprite(size, [&](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        return film(1.4 * rayLight(rays, x, y) + softness * gauss(r, 0.12));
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
    switch (id) {
        case 390: return gauss(r, 0.55);                                    // large soft glow disc
        case 391: return gauss(r, 0.2) * 0.9 + 0.1 * gauss(r, 0.5);        // small soft glow
        case 392: return 0.75 * smoothstep(0.62, 0.42, r) + 0.25 * gauss(r, 0.3);  // medium disc
        case 393: return gauss(r - 0.8, 0.035);                             // thin bright ring
        case 394: return std::pow(r / 0.82, 3) * smoothstep(0.9, 0.8, r);  // filled ring, bright rim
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
    writeFile(out + "sun_rays_long.jpg", jpegFile(raySprite(512, 7, 0.006, 0.0, 361), {92, xmpPacket("Sun rays")}));
    writeFile(out + "sun_rays_soft.jpg", jpegFile(raySprite(256, 12, 0.05, 0.3, 362), {92, xmpPacket("Sun rays, soft")}));
    Image core = greySprite(128, [](double x, double y) {
        double r = std::sqrt(x * x + y * y);
        return smoothstep(0.5, 0.3, r) * 0.9 + 0.1 * gauss(r, 0.6);
    });
    writeFile(out + "sun_core.jpg", jpegFile(core, {92, xmpPacket("Sun core")}));
    for (int id = 380; id <= 389; ++id) writeFile(out + name("flare", id, ".bmp"), greyBmpFile(starBurst(0x5EED0000u + unsigned(id))));
    for (int id = 390; id <= 395; ++id) {
        Image disc = greySprite(128, [id](double x, double y) { return flareProfile(id, std::sqrt(x * x + y * y)); });
        writeFile(out + name("flare", id, ".bmp"), greyBmpFile(disc));
    }
    return 0;
}
