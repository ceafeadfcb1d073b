// The host's angle constants: pi as the nearest double, and the full turn.
#pragma once

constexpr double kAcGePi = 3.14159265358979323846;
constexpr double kAcGeTwoPi = 2.0 * kAcGePi;
