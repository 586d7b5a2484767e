#include "tools/lib/cell_noise.h"

#include "tools/lib/rng.h"

#include <cmath>

CellSample cells3(Vec3 p, uint64_t seed)
{
    int64_t cx = int64_t(std::floor(p.x)), cy = int64_t(std::floor(p.y)), cz = int64_t(std::floor(p.z));
    double best = 1e9, second = 1e9;
    int64_t id[3] = {0, 0, 0};
    for (int64_t k = cz - 1; k <= cz + 1; ++k) {
        for (int64_t j = cy - 1; j <= cy + 1; ++j) {
            for (int64_t i = cx - 1; i <= cx + 1; ++i) {
                Vec3 site{i + hashUnit(i, j, k, seed), j + hashUnit(i, j, k, seed + 1), k + hashUnit(i, j, k, seed + 2)};
                Vec3 d = site - p;
                double dd = dot(d, d);
                if (dd < best) {
                    second = best;
                    best = dd;
                    id[0] = i, id[1] = j, id[2] = k;
                } else if (dd < second) {
                    second = dd;
                }
            }
        }
    }
    // Half the difference of the distances to the two nearest sites is the
    // distance to their bisecting border, close enough for landforms.
    return {(std::sqrt(second) - std::sqrt(best)) / 2, hashUnit(id[0], id[1], id[2], seed + 3)};
}
