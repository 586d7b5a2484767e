#include "tools/lib/palette.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct Entry {
    std::array<int, 3> colour;
    int count;
};

using Box = std::vector<Entry>;

std::array<int, 3> boxRange(const Box& box)
{
    std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
    for (const Entry& e : box) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], e.colour[c]);
            high[c] = std::max(high[c], e.colour[c]);
        }
    }
    return {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
}

// Splits the box with the largest weighted extent at the median of its
// widest channel, until there are `colours` boxes or nothing left to split.
std::vector<Box> medianCut(Box all, int colours)
{
    std::vector<Box> boxes{std::move(all)};
    while (int(boxes.size()) < colours) {
        int best = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            auto r = boxRange(boxes[i]);
            long pixels = 0;
            for (const Entry& e : boxes[i]) pixels += e.count;
            double score = double(std::max({r[0], r[1], r[2]})) * std::sqrt(double(pixels));
            if (score > bestScore) {
                bestScore = score;
                best = int(i);
            }
        }
        if (best < 0) break;
        Box& box = boxes[best];
        auto r = boxRange(box);
        int channel = int(std::max_element(r.begin(), r.end()) - r.begin());
        std::sort(box.begin(), box.end(), [channel](const Entry& a, const Entry& b) {
            return a.colour[channel] != b.colour[channel] ? a.colour[channel] < b.colour[channel]
                                                          : a.colour < b.colour;
        });
        long total = 0, half = 0;
        for (const Entry& e : box) total += e.count;
        size_t cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            half += box[cut - 1].count;
            if (half * 2 >= total) break;
        }
        Box upper(box.begin() + long(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }
    return boxes;
}

int distance2(const std::array<float, 3>& a, const std::array<uint8_t, 3>& b)
{
    float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return int(d0 * d0 * 3 + d1 * d1 * 4 + d2 * d2 * 2);
}

int nearest(const std::vector<std::array<uint8_t, 3>>& palette, const std::array<float, 3>& c)
{
    int best = 0, bestDistance = distance2(c, palette[0]);
    for (size_t i = 1; i < palette.size(); ++i) {
        int d = distance2(c, palette[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Moves every palette colour to the mean of the colours nearest to it.
void refine(std::vector<std::array<uint8_t, 3>>& palette, const std::vector<Entry>& entries, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Entry& e : entries) {
            std::array<float, 3> c{float(e.colour[0]), float(e.colour[1]), float(e.colour[2])};
            auto& s = sums[size_t(nearest(palette, c))];
            for (int k = 0; k < 3; ++k) s[k] += double(e.colour[k]) * e.count;
            s[3] += e.count;
        }
        for (size_t i = 0; i < palette.size(); ++i) {
            if (sums[i][3] == 0) continue;
            for (int k = 0; k < 3; ++k) palette[i][k] = uint8_t(std::lround(sums[i][k] / sums[i][3]));
        }
    }
}

}  // namespace

IndexedImage quantize(const Image& image, int colours, float ditherStrength)
{
    std::vector<uint8_t> bytes = image.toBytes();
    int channels = image.channels();
    std::map<std::array<int, 3>, int> histogram;
    for (size_t i = 0; i < bytes.size(); i += size_t(channels)) {
        ++histogram[{bytes[i], bytes[i + (channels >= 3 ? 1 : 0)], bytes[i + (channels >= 3 ? 2 : 0)]}];
    }
    Box all;
    for (const auto& [colour, count] : histogram) all.push_back({colour, count});

    IndexedImage out;
    out.width = image.width();
    out.height = image.height();
    for (const Box& box : medianCut(all, colours)) {
        std::array<double, 3> sum{0, 0, 0};
        double n = 0;
        for (const Entry& e : box) {
            for (int k = 0; k < 3; ++k) sum[k] += double(e.colour[k]) * e.count;
            n += e.count;
        }
        out.palette.push_back({uint8_t(std::lround(sum[0] / n)), uint8_t(std::lround(sum[1] / n)),
                               uint8_t(std::lround(sum[2] / n))});
    }
    refine(out.palette, all, 6);
    out.palette.resize(size_t(colours), {0, 0, 0});

    // Error diffusion on a serpentine path keeps gradients free of bands.
    int w = image.width(), h = image.height();
    std::vector<std::array<float, 3>> work(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = image.rgb(x, y);
            work[size_t(y) * w + x] = {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f};
        }
    }
    out.indices.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        bool leftToRight = y % 2 == 0;
        for (int step = 0; step < w; ++step) {
            int x = leftToRight ? step : w - 1 - step, dir = leftToRight ? 1 : -1;
            auto& c = work[size_t(y) * w + x];
            for (float& v : c) v = std::clamp(v, 0.0f, 255.0f);
            int index = nearest(out.palette, c);
            out.indices[size_t(y) * w + x] = uint8_t(index);
            std::array<float, 3> error;
            for (int k = 0; k < 3; ++k) error[k] = (c[k] - out.palette[size_t(index)][k]) * ditherStrength;
            auto spread = [&](int dx, int dy, float weight) {
                int nx = x + dx * dir, ny = y + dy;
                if (nx < 0 || nx >= w || ny >= h) return;
                auto& t = work[size_t(ny) * w + nx];
                for (int k = 0; k < 3; ++k) t[k] += error[k] * weight;
            };
            spread(1, 0, 7.0f / 16);
            spread(-1, 1, 3.0f / 16);
            spread(0, 1, 5.0f / 16);
            spread(1, 1, 1.0f / 16);
        }
    }
    return out;
}
