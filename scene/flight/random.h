// The renderer's one random generator: the C library's rand(), seeded once at
// start-up with srand(). Every random choice of the scene draws from it, in a
// fixed order, so reseeding reproduces a whole flight.
#pragma once

// One draw, 0 to 32767.
int randomDraw();

// One draw divided by 32767: 0 to 1 inclusive.
double randomFraction();
