// Deterministic pseudo-random numbers (SplitMix64): the same seed gives the
// same assets on every machine and every build.
#pragma once

#include <cstdint>

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    int below(int n) { return int(uniform() * n); }

private:
    uint64_t state_;
};

// A stateless hash to a value in [0, 1), for lattice noise.
inline double hashUnit(int64_t a, int64_t b, int64_t c, uint64_t seed)
{
    uint64_t h = seed ^ (uint64_t(a) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(b) * 0xC2B2AE3D27D4EB4Full)
                 ^ (uint64_t(c) * 0x165667B19E3779F9ull);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}
