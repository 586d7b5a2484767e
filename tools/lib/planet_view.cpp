#include "planet_view.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double smoothstep(double edge0, double edge1, double x)
{
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

float toLinear(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }

// A soft shoulder instead of clipping, then the display's gamma.
float toDisplay(double linear, double exposure)
{
    double mapped = 1.0 - std::exp(-linear * exposure);
    return float(std::pow(mapped, 1.0 / 2.2));
}

struct Sample {
    Rgb colour;  // linear light, premultiplied by coverage
    double coverage = 0;
};

// Dusty light scattered by the thin atmosphere: pale butterscotch.
const Rgb kHazeColour{0.95f, 0.62f, 0.42f};

Sample shadeSurface(const PlanetMaps& maps, Vec3 p, Vec3 ray, Vec3 sun)
{
    double u, v;
    sphereTexCoords(p, u, v);
    float albedo[3], bump[3];
    maps.colour.sampleWrapX(u * maps.colour.width(), v * maps.colour.height(), albedo);
    maps.normal.sampleWrapX(u * maps.normal.width(), v * maps.normal.height(), bump);
    Vec3 n = p;
    Vec3 tangent{-std::cos(2 * kPi * u), 0, -std::sin(2 * kPi * u)};
    Vec3 binormal = cross(tangent, n);
    Vec3 world = normalize(tangent * (bump[0] * 2.0 - 1) + binormal * (bump[1] * 2.0 - 1) + n * (bump[2] * 2.0 - 1));

    double geometric = dot(n, sun);
    double lit = std::pow(std::max(0.0, dot(world, sun)), 0.9) * smoothstep(-0.04, 0.06, geometric);
    double facing = std::max(0.0, dot(n, -ray));
    double day = smoothstep(-0.15, 0.35, geometric);
    double haze = std::pow(1.0 - facing, 3.0) * 0.55 * day;
    double light = lit + 0.012;

    Sample s;
    s.coverage = 1;
    Rgb surface{toLinear(albedo[0]), toLinear(albedo[1]), toLinear(albedo[2])};
    s.colour = mix(surface * float(light), kHazeColour * float(0.35 * day), float(haze));
    return s;
}

// The rim of atmosphere just outside the disc, brightest on the day side.
Sample shadeRim(Vec3 eye, Vec3 ray, Vec3 sun)
{
    double along = -dot(eye, ray);
    Sample s;
    if (along <= 0) return s;
    Vec3 closest = eye + ray * along;
    double r = length(closest);
    double density = std::exp(-(r - 1.0) / 0.0075);
    double day = smoothstep(-0.3, 0.4, dot(normalize(closest), sun));
    double forward = std::pow(std::max(0.0, dot(ray, sun)), 8.0);
    double strength = density * (day * 0.5 + forward * 1.5);
    s.colour = kHazeColour * float(strength);
    s.coverage = std::min(1.0, density * 0.35 * (0.3 + day));
    return s;
}

}  // namespace

void sphereTexCoords(Vec3 p, double& u, double& v)
{
    v = std::acos(std::clamp(p.y, -1.0, 1.0)) / kPi;
    u = std::atan2(-p.x, p.z) / (2 * kPi);
    if (u < 0) u += 1;
}

Image renderPlanet(const PlanetMaps& maps, const PlanetCamera& camera, const PlanetLighting& lighting, int width,
                   int height, int samples)
{
    Vec3 forward = normalize(camera.target - camera.eye);
    Vec3 right = normalize(cross(camera.up, forward));
    Vec3 up = cross(forward, right);
    double scale = std::tan(camera.verticalFovDegrees * kPi / 360.0) * 2.0 / height;
    Vec3 sun = normalize(lighting.towardsSun);

    Image out(width, height, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    double px = (x + (i + 0.5) / samples - width * 0.5) * scale;
                    double py = (height * 0.5 - (y + (j + 0.5) / samples)) * scale;
                    Vec3 ray = normalize(forward + right * px + up * py);
                    double b2 = dot(camera.eye, ray), c = dot(camera.eye, camera.eye) - 1.0;
                    double disc = b2 * b2 - c;
                    Sample s;
                    if (disc >= 0 && -b2 - std::sqrt(disc) > 0) {
                        s = shadeSurface(maps, camera.eye + ray * (-b2 - std::sqrt(disc)), ray, sun);
                    } else {
                        s = shadeRim(camera.eye, ray, sun);
                    }
                    double total = s.colour.r + s.colour.g + s.colour.b;
                    if (total <= 0 && s.coverage <= 0) continue;
                    r += toDisplay(s.colour.r, lighting.exposure);
                    g += toDisplay(s.colour.g, lighting.exposure);
                    b += toDisplay(s.colour.b, lighting.exposure);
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
