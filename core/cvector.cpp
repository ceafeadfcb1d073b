// CVector operations.
#include "core/cvector.h"

// Sets, copies and negates the three coordinates; copy construction goes through assignment, so
// the two cannot come to differ.
CVector::CVector()
{
    z = 0.0;
    y = 0.0;
    x = 0.0;
}

CVector::CVector(const CVector& other) { *this = other; }

CVector::CVector(double dX, double dY, double dZ) : x(dX), y(dY), z(dZ) {}

CVector& CVector::operator=(const CVector& other)
{
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

void CVector::Reverse()
{
    x = -x;
    y = -y;
    z = -z;
}
