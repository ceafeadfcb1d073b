// CVector: a point or direction of three doubles, filed as its 24-byte memory image.
#pragma once
#include <cstddef>
#include <type_traits>

#include "core/nyexport.h"

class NY_EXPORT CVector {
public:
    CVector();
    CVector(const CVector& other);
    CVector(double dX, double dY, double dZ);
    CVector& operator=(const CVector& other);

    // Negates each coordinate; a zero coordinate becomes negative zero.
    void Reverse();

    double x;
    double y;
    double z;
};

static_assert(sizeof(CVector) == 24, "CVector is filed as 24 bytes");
static_assert(std::is_standard_layout<CVector>::value, "CVector is filed as its memory image");
static_assert(offsetof(CVector, x) == 0 && offsetof(CVector, y) == 8 && offsetof(CVector, z) == 16,
              "CVector layout is a file format");
