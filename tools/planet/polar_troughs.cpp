#include "tools/planet/polar_troughs.h"

#include "tools/lib/rng.h"
#include "tools/lib/shaping.h"
#include "tools/planet/areography.h"

#include <algorithm>
#include <cmath>

namespace {

double wrapAngle(double a) { return a - 2 * kPi * std::floor((a + kPi) / (2 * kPi)); }

}  // namespace

PolarPoint polarPlace(double lat, double lon, bool north)
{
    double r = (90 - (north ? lat : -lat)) * kKmPerDegree, a = lon * kPi / 180 * (north ? 1 : -1);
    return {r * std::cos(a), r * std::sin(a)};
}

PolarPoint polarPlane(Vec3 p, bool north)
{
    double lat, lon;
    areoCoords(p, lat, lon);
    return polarPlace(lat, lon, north);
}

double SpiralTroughs::Trough::axis(double u) const
{
    return az0 + twist * (u - u0) + 0.07 * std::sin(wobble * u + wobblePhase);
}

SpiralTroughs::SpiralTroughs(const Layout& layout) : sense_(layout.sense)
{
    Rng rng(layout.seed);
    // Points along each accepted trough, to keep new ones from running into it.
    std::vector<PolarPoint> taken;
    auto samples = [](const Trough& t) {
        std::vector<PolarPoint> out;
        for (int k = 0; k <= 12; ++k) {
            double u = t.u0 + (t.u1 - t.u0) * k / 12, a = t.axis(u);
            out.push_back({u * std::cos(a), u * std::sin(a)});
        }
        return out;
    };
    for (int attempt = 0; attempt < layout.count * 40 && int(troughs_.size()) < layout.count; ++attempt) {
        Trough t;
        t.az0 = rng.range(0, 2 * kPi);
        t.u0 = rng.range(layout.innerU, layout.outerU - layout.minLengthU);
        t.u1 = std::min(layout.outerU + 0.05, t.u0 + rng.range(layout.minLengthU, layout.maxLengthU));
        t.twist = layout.sense * layout.turnsPerU * 2 * kPi * rng.range(0.7, 1.3);
        double size = rng.range(0.5, 1.5);
        t.steepKm = layout.widthKm * size;
        t.gentleKm = t.steepKm * rng.range(1.8, 3.0);
        t.depthKm = layout.depthKm * size * rng.range(0.7, 1.2);
        t.wobble = rng.range(4, 12);
        t.wobblePhase = rng.range(0, 2 * kPi);
        std::vector<PolarPoint> mine = samples(t);
        bool clear = true;
        for (PolarPoint a : mine) {
            for (PolarPoint b : taken) {
                if (std::hypot(a.x - b.x, a.y - b.y) < layout.spacingU) clear = false;
            }
        }
        if (!clear) continue;
        troughs_.push_back(t);
        taken.insert(taken.end(), mine.begin(), mine.end());
    }
}

Cut SpiralTroughs::at(double u, double az, double km) const
{
    Cut cut;
    for (const Trough& t : troughs_) {
        if (u < t.u0 - 0.02 || u > t.u1 + 0.02) continue;
        // Distance across the trough, positive on its equatorward side: on a
        // spiral winding outwards that side lies behind it in azimuth.
        double slope = std::fabs(t.twist) * u;
        double across = -sense_ * wrapAngle(az - t.axis(u)) * km / std::sqrt(1 + slope * slope);
        if (across < -t.steepKm || across > t.gentleKm) continue;
        // Troughs start and end narrow and shallow.
        double taper = smoothstep(t.u0 - 0.02, t.u0 + 0.08, u) * smoothstep(t.u1 + 0.02, t.u1 - 0.1, u);
        double profile = across < 0 ? smoothstep(-t.steepKm, 0, across) : 1 - smoothstep(0, t.gentleKm, across);
        double wall = smoothstep(-1.1 * t.steepKm, -0.5 * t.steepKm, across) * smoothstep(0.5 * t.gentleKm, 0.1 * t.gentleKm, across);
        cut.depthKm = std::max(cut.depthKm, t.depthKm * profile * taper);
        cut.wall = std::max(cut.wall, wall * std::sqrt(taper));
    }
    return cut;
}

Chasma::Chasma(PolarPoint mouth, PolarPoint bend, PolarPoint head, double mouthHalfWidthKm, double headHalfWidthKm,
               double depthShare) :
    mouthHalfWidth_(mouthHalfWidthKm), headHalfWidth_(headHalfWidthKm), depthShare_(depthShare)
{
    // A quadratic curve through the three places, run on past the mouth so
    // the canyon opens onto the plains instead of ending in a wall.
    PolarPoint control{2 * bend.x - 0.5 * (mouth.x + head.x), 2 * bend.y - 0.5 * (mouth.y + head.y)};
    auto curve = [&](double t) {
        double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
        return PolarPoint{a * mouth.x + b * control.x + c * head.x, a * mouth.y + b * control.y + c * head.y};
    };
    for (int k = -6; k <= 24; ++k) course_.push_back(curve(k / 24.0));
}

Cut Chasma::at(PolarPoint q, double plateauKm, double rough) const
{
    // Nearest point of the course, and how far along it (0 mouth, 1 head).
    double best = 1e30, along = 0;
    for (size_t k = 0; k + 1 < course_.size(); ++k) {
        PolarPoint a = course_[k], b = course_[k + 1];
        double ex = b.x - a.x, ey = b.y - a.y;
        double t = std::clamp(((q.x - a.x) * ex + (q.y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        double d = std::hypot(q.x - a.x - t * ex, q.y - a.y - t * ey);
        if (d < best) best = d, along = (double(k) + t - 6) / 24;
    }
    Cut cut;
    along = std::clamp(along, 0.0, 1.0);
    // A funnel: widening steadily towards the mouth, not a trench of even
    // width that would read as a rod laid on the ice.
    double halfWidth = headHalfWidth_ + (mouthHalfWidth_ - headHalfWidth_) * std::pow(1 - along, 1.3);
    // The floor spans the canyon's width; the bare walls slope down to it
    // over a strip narrower than the floor on either side.
    double d = best / halfWidth + 0.15 * rough;
    if (d > 1.7) return cut;
    cut.depthKm = smoothstep(1.65, 0.55, d) * plateauKm * depthShare_ * (1 - 0.4 * along);
    cut.wall = smoothstep(1.7, 1.45, d) * smoothstep(0.75, 1.05, d);
    cut.floor = smoothstep(1.05, 0.8, d);
    cut.reach = along;
    return cut;
}
