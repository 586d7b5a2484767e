// Both programs' test binaries are built from the same sources; their test
// names start with the program's name (QM_PROGRAM, set by the build).
#pragma once

#include <gtest/gtest.h>

// Expands QM_PROGRAM before gtest pastes it into names.
#define QM_INSTANTIATE_FOR(program, suite, ...) INSTANTIATE_TEST_SUITE_P(program, suite, __VA_ARGS__)
#define QM_INSTANTIATE(suite, ...) QM_INSTANTIATE_FOR(QM_PROGRAM, suite, __VA_ARGS__)
