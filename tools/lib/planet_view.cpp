#include "tools/lib/planet_view.h"

#include "tools/lib/shaping.h"

#include <algorithm>
#include <cmath>

namespace {

struct Sample {
    Rgb colour;  // display values, premultiplied by coverage
    double coverage = 0;
};

// The scene's atmosphere shell: the dusty base colour its program lays over
// the day side and the glow colour it turns to towards the sun.
const Rgb kShellBase{129 / 255.0f, 73 / 255.0f, 44 / 255.0f};
const Rgb kShellGlow{255 / 255.0f, 173 / 255.0f, 129 / 255.0f};
constexpr double kShellRadius = 1.01;

// The light the scene's surface program gives a texel: the colour map times
// f, with f the cosine between the mapped normal and the sun halved twice
// (the program works with both vectors at length 1 / sqrt 2), and a floor
// that rises from 0.025 on the night side to 0.05 on the day side. So the
// lit disc shows at most half the map's brightness, and the pictures that
// show the planet promise no more than the scene gives.
double sceneLight(Vec3 normal, Vec3 mapped, Vec3 sun)
{
    double q = std::clamp(dot(mapped, sun) / 2, 0.0, 1.0);
    Vec3 bent = normalize(normal + sun * (0.35 / std::sqrt(2.0)));
    double k = std::pow(std::min(1.0, 1.4 * std::max(0.0, dot(bent, sun) / std::sqrt(2.0))), 0.9);
    return std::max(q, 0.025) * (1 - k) + std::max(q, 0.05) * k;
}

Sample shadeSurface(const PlanetMaps& maps, Vec3 p, Vec3 sun)
{
    double u, v;
    sphereTexCoords(p, u, v);
    float albedo[4], bump[4];  // room for an alpha channel
    maps.colour.sampleWrapX(u * maps.colour.width(), v * maps.colour.height(), albedo);
    maps.normal.sampleWrapX(u * maps.normal.width(), v * maps.normal.height(), bump);
    Vec3 n = p;
    Vec3 tangent{-std::cos(2 * kPi * u), 0, -std::sin(2 * kPi * u)};
    Vec3 binormal = cross(tangent, n);
    Vec3 world = normalize(tangent * (bump[0] * 2.0 - 1) + binormal * (bump[1] * 2.0 - 1) + n * (bump[2] * 2.0 - 1));

    Sample s;
    s.coverage = 1;
    s.colour = Rgb{albedo[0], albedo[1], albedo[2]} * float(sceneLight(n, world, sun));
    return s;
}

// How sharply the shell's glow gathers towards the sun, for a camera at
// distance d from the centre, as the scene sets it.
double glowExponent(double d)
{
    return d <= 4.25 ? (d - 1.5) / 2.75 * 50 + 10 : (d - 4.25) / 2.75 * 140 + 60;
}

struct Shell {
    Rgb colour;  // straight, not premultiplied
    double opacity = 0;
};

// What the scene's atmosphere program draws where the ray first meets the
// shell at P: a thin limb-brightened ring of the base colour, scaled by the
// day factor, turning to the glow colour where the view looks towards the
// sun. The program's per-vertex values are taken at P itself.
Shell shadeShell(Vec3 eye, Vec3 ray, Vec3 sun)
{
    double b = dot(eye, ray), c = dot(eye, eye) - kShellRadius * kShellRadius;
    double disc = b * b - c;
    Shell shell;
    if (disc < 0 || -b - std::sqrt(disc) <= 0) return shell;
    Vec3 p = eye + ray * (-b - std::sqrt(disc));

    // The vertex program: the sun as a point 25 units away, its direction
    // divided by the length of (S, 1).
    Vec3 towards = sun * 25.0;
    Vec3 l = towards * (1 / std::sqrt(dot(towards, towards) + 1));
    Vec3 n = normalize(p);
    double k = std::pow(std::clamp(1.4 * std::max(0.0, dot(normalize(n + l * 0.25), l)), 0.0, 1.0), 0.9);
    double alpha = std::max(k, 0.05), beta = 0.4 + 0.6 * k;
    double g = std::pow(std::clamp(dot(normalize(towards - p), ray), 0.0, 1.0), glowExponent(length(eye)));
    double s = 1.5 * g * std::clamp(1 - std::sqrt(std::clamp(dot(n, -l), 0.0, 1.0)), 0.0, 1.0);

    // The pixel program: how far the ray runs through the air beyond P.
    double h = length(eye);
    double cosA = std::clamp(dot(normalize(-eye), ray), 0.0, 1.0);
    double r = std::sqrt(std::clamp(1 - cosA * cosA, 0.0, 1.0)) * h;
    double dist = std::clamp(h * cosA - length(p - eye), 0.0, 1.0);
    double t = r < 1 ? dist - std::sqrt(1 - r * r) : dist;
    double dens = std::clamp(r - 1, 0.0, 1.0) / 0.01;
    double o = std::pow(std::clamp(5.7 * t * (0.9 - 0.45 * dens), 0.0, 1.0), 1.2);

    shell.colour = mix(kShellBase * float(alpha), kShellGlow, float(s));
    shell.opacity = o * std::clamp(s + beta, 0.0, 1.0);
    return shell;
}

}  // namespace

void sphereTexCoords(Vec3 p, double& u, double& v)
{
    v = std::acos(std::clamp(p.y, -1.0, 1.0)) / kPi;
    u = std::atan2(-p.x, p.z) / (2 * kPi);
    if (u < 0) u += 1;
}

namespace {

// The rays of a pinhole camera (left-handed: x to the right, y up).
struct RayFrame {
    Vec3 forward, right, up;
    double scale;
    RayFrame(const PlanetCamera& camera, int height)
    {
        forward = normalize(camera.target - camera.eye);
        right = normalize(cross(camera.up, forward));
        up = cross(forward, right);
        scale = std::tan(camera.verticalFovDegrees * kPi / 360.0) * 2.0 / height;
    }
    Vec3 ray(double px, double py, int width, int height) const
    {
        return normalize(forward + right * ((px - width * 0.5) * scale) + up * ((height * 0.5 - py) * scale));
    }
};

}  // namespace

Image renderSky(const Image& skyMap, const PlanetCamera& camera, int width, int height, int samples, float gain)
{
    RayFrame frame(camera, height);
    Image out(width, height, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    double u, v;
                    sphereTexCoords(frame.ray(x + (i + 0.5) / samples, y + (j + 0.5) / samples, width, height), u, v);
                    float texel[4];
                    skyMap.sampleWrapX(u * skyMap.width(), v * skyMap.height(), texel);
                    sum = sum + Rgb{texel[0], texel[1], texel[2]};
                }
            }
            Rgb c = sum * (gain / float(samples * samples));
            out.setRgb(x, y, Rgb{std::min(1.0f, c.r), std::min(1.0f, c.g), std::min(1.0f, c.b)});
        }
    }
    return out;
}

Image renderView(const PlanetMaps& maps, const Image& skyMap, const PlanetCamera& camera,
                 const PlanetLighting& lighting, int width, int height, int samples, float skyGain)
{
    Image picture = renderSky(skyMap, camera, width, height, samples, skyGain);
    composite(picture, renderPlanet(maps, camera, lighting, width, height, samples));
    return picture;
}

Image renderPlanet(const PlanetMaps& maps, const PlanetCamera& camera, const PlanetLighting& lighting, int width,
                   int height, int samples)
{
    RayFrame frame(camera, height);
    Vec3 sun = normalize(lighting.towardsSun);

    Image out(width, height, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    Vec3 ray = frame.ray(x + (i + 0.5) / samples, y + (j + 0.5) / samples, width, height);
                    double b2 = dot(camera.eye, ray), c = dot(camera.eye, camera.eye) - 1.0;
                    double disc = b2 * b2 - c;
                    Sample s;
                    if (disc >= 0 && -b2 - std::sqrt(disc) > 0) {
                        s = shadeSurface(maps, camera.eye + ray * (-b2 - std::sqrt(disc)), sun);
                    }
                    // The shell blends over the surface, and over the sky just outside it.
                    Shell shell = shadeShell(camera.eye, ray, sun);
                    float keep = float(1 - shell.opacity);
                    s.colour = s.colour * keep + shell.colour * float(shell.opacity);
                    s.coverage = s.coverage * keep + shell.opacity;
                    double total = s.colour.r + s.colour.g + s.colour.b;
                    if (total <= 0 && s.coverage <= 0) continue;
                    r += s.colour.r;
                    g += s.colour.g;
                    b += s.colour.b;
                    a += s.coverage;
                }
            }
            float n = float(samples * samples);
            float* o = out.pixel(x, y);
            o[0] = float(r) / n;
            o[1] = float(g) / n;
            o[2] = float(b) / n;
            o[3] = float(a) / n;
        }
    }
    return out;
}

void composite(Image& background, const Image& layer)
{
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            float* bg = background.pixel(x, y);
            const float* l = layer.pixel(x, y);
            for (int c = 0; c < 3; ++c) bg[c] = l[c] + bg[c] * (1.0f - std::min(1.0f, l[3]));
        }
    }
}
