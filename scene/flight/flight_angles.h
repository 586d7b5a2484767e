// The flight's angles: half-turns, scaled to radians by the flight's own pi.
#pragma once

// The flight's own value of pi, slightly above the true one; every angle of the
// flight is scaled by it, and its sine at the end of a segment is just below zero.
constexpr double kPi = 3.1415933464102;
constexpr double kLatitudeLimit = 0.26179944553418333; // kPi / 12, in half-turns
constexpr double kHalfPi = 1.5707966732051;
