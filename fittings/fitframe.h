// FitFrame: the 232-byte placement block of a fitting (position, axes, sizes), filed raw.
#pragma once
#include <cstddef>
#include <type_traits>

#include "core/cvector.h"
#include "rx/adesk.h"

struct FitFrame {
    FitFrame();

    // Maps a point from fitting coordinates into drawing coordinates: (x, z) is first turned
    // by the quarter-turn code `orient`, then laid along the axes (depth counts downwards).
    CVector TransformPoint(double dX, double dY, double dZ) const;
    CVector TransformPoint(const CVector& pt) const { return TransformPoint(pt.x, pt.y, pt.z); }

    // Takes the placement that a filed block carries: every field but `normal` and `reserved`.
    void TakePlacement(const FitFrame& other);

    // The image a record stores: `normal` as (0,0,1), `reserved` as zeros.
    FitFrame FiledImage() const;

    CVector pos;
    CVector widthAxis;
    CVector dir;
    CVector depthAxis;
    CVector normal;
    double width;
    double depth;
    double length;
    double scale;
    Adesk::Int32 mode;
    Adesk::Int32 orient;
    double factors[6];
    Adesk::UInt8 reserved[24];
};

static_assert(sizeof(FitFrame) == 232, "FitFrame is filed as 232 bytes");
static_assert(std::is_standard_layout<FitFrame>::value && !std::is_polymorphic<FitFrame>::value,
              "FitFrame is filed as its memory image");
static_assert(offsetof(FitFrame, pos) == 0 && offsetof(FitFrame, widthAxis) == 24 && offsetof(FitFrame, dir) == 48 &&
                  offsetof(FitFrame, depthAxis) == 72 && offsetof(FitFrame, normal) == 96 &&
                  offsetof(FitFrame, width) == 120 && offsetof(FitFrame, depth) == 128 &&
                  offsetof(FitFrame, length) == 136 && offsetof(FitFrame, scale) == 144 &&
                  offsetof(FitFrame, mode) == 152 && offsetof(FitFrame, orient) == 156 &&
                  offsetof(FitFrame, factors) == 160 && offsetof(FitFrame, reserved) == 208,
              "FitFrame layout is a file format");
