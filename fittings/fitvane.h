// FitVane: one turning vane of a fitting, a 128-byte block filed as it lies in memory.
#pragma once
#include <cstddef>
#include <type_traits>

#include "core/cvector.h"
#include "rx/adesk.h"

struct FitVane {
    // All zero.
    FitVane() : code(0), reserved(0) {}

    Adesk::Int32 code;
    Adesk::Int32 reserved; // padding of the filed image
    CVector tip;           // the vane's arcs are laid from root towards tip
    CVector aux1;
    CVector root;
    CVector aux2;
    CVector arcAxis; // each arc's end points are offset along this direction
};

static_assert(sizeof(FitVane) == 128, "FitVane is filed as 128 bytes");
static_assert(std::is_standard_layout<FitVane>::value && !std::is_polymorphic<FitVane>::value,
              "FitVane is filed as its memory image");
static_assert(offsetof(FitVane, code) == 0 && offsetof(FitVane, reserved) == 4 && offsetof(FitVane, tip) == 8 &&
                  offsetof(FitVane, aux1) == 32 && offsetof(FitVane, root) == 56 && offsetof(FitVane, aux2) == 80 &&
                  offsetof(FitVane, arcAxis) == 104,
              "FitVane layout is a file format");
