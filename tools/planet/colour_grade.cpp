#include "tools/planet/colour_grade.h"

#include "tools/lib/shaping.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// The brightness curve, in grey levels: the model's luma to the map's. It
// stretches the middle of the range (the contrast between the dusty lands and
// the dark markings), keeps the cores of the dark markings deep and rolls the
// brightest dust off before it saturates.
struct CurvePoint {
    double in, out;
};
const CurvePoint kCurve[] = {{0, 0}, {50, 26}, {80, 48}, {98, 72}, {118, 117}, {135, 149}, {160, 175}, {200, 203}, {255, 231}};

// Monotone cubic through the curve's points (Fritsch-Carlson slopes).
double toneCurve(double x)
{
    const size_t n = std::size(kCurve);
    x = std::clamp(x, kCurve[0].in, kCurve[n - 1].in);
    size_t k = 0;
    while (k + 2 < n && x > kCurve[k + 1].in) ++k;
    auto secant = [](size_t i) { return (kCurve[i + 1].out - kCurve[i].out) / (kCurve[i + 1].in - kCurve[i].in); };
    auto slope = [&](size_t i) {
        if (i == 0) return secant(0);
        if (i == n - 1) return secant(n - 2);
        double a = secant(i - 1), b = secant(i);
        return a * b <= 0 ? 0.0 : 2 * a * b / (a + b);
    };
    double h = kCurve[k + 1].in - kCurve[k].in, t = (x - kCurve[k].in) / h;
    double h00 = (1 + 2 * t) * (1 - t) * (1 - t), h10 = t * (1 - t) * (1 - t), h01 = t * t * (3 - 2 * t), h11 = t * t * (t - 1);
    return h00 * kCurve[k].out + h10 * h * slope(k) + h01 * kCurve[k + 1].out + h11 * h * slope(k + 1);
}

// A channel running past the knee bends towards the ceiling instead of
// clipping.
double shoulder(double v, double knee, double ceiling)
{
    if (v <= knee) return v;
    double room = ceiling - knee;
    return knee + room * (1 - std::exp(-(v - knee) / room));
}

}  // namespace

Rgb gradeGround(Rgb c)
{
    double before = luma(c) * 255;
    if (before <= 0) return c;
    double after = toneCurve(before);
    Rgb scaled = c * float(after / before * 255);
    // Dark sand and rock are grey-brown; the dust is orange. Colour strength
    // grows from the dark cores to the middle tones.
    double strength = 0.42 + 0.68 * smoothstep(50, 150, after);
    Rgb grey{float(after), float(after), float(after)};
    Rgb out = mix(grey, scaled, float(strength));
    // The dust's hue: redder than the model's palette, less green, and with
    // more blue than a pure orange, the butterscotch of the real ground.
    out = Rgb{out.r * 1.05f, out.g * 0.975f, out.b * 1.09f};
    out = out * float(after / (luma(out)));
    const double knee = 228, ceiling = 250;
    return Rgb{float(shoulder(out.r, knee, ceiling) / 255), float(shoulder(out.g, knee, ceiling) / 255),
               float(shoulder(out.b, knee, ceiling) / 255)};
}
