// The most surface dots one run of the calculator takes. The program that starts the calculator
// reads it too, so that it refuses a larger surface before any run instead of letting the run fail.
#pragma once

constexpr int VZK_MAX_SURFACE_DOTS = 100000;
