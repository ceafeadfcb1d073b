// NyFitConnector: one connection face of a fitting, filed as its 136-byte memory image; and
// the exported list of connectors.
#pragma once
#include <cstddef>
#include <type_traits>

#include "core/cvector.h"
#include "core/nyexport.h"
#include "core/nylist.h"
#include "rx/adesk.h"

class NY_EXPORT NyFitConnector {
public:
    NyFitConnector();
    // The copy's status is 0, as for a new connector: assignment never carries status over.
    NyFitConnector(const NyFitConnector& other);
    // Copies every field except status, which the target keeps.
    NyFitConnector& operator=(const NyFitConnector& other);

    // Turns the face the other way: reverses dir and widthDir, keeping the frame right-handed.
    void Reverse();

    Adesk::Int32 code;
    Adesk::Int32 reserved1; // padding of the filed image: zero when made, kept as read
    CVector depthDir;
    CVector dir;
    CVector widthDir;
    CVector center;
    double width;
    double depth;
    double param;
    Adesk::Int32 status;
    Adesk::Int32 reserved2; // padding of the filed image: zero when made, kept as read
};

static_assert(sizeof(NyFitConnector) == 136, "NyFitConnector is filed as 136 bytes");
static_assert(alignof(NyFitConnector) == 8, "NyFitConnector is 8-byte aligned");
static_assert(std::is_standard_layout<NyFitConnector>::value, "NyFitConnector is filed as its memory image");
static_assert(offsetof(NyFitConnector, code) == 0 && offsetof(NyFitConnector, reserved1) == 4 &&
                  offsetof(NyFitConnector, depthDir) == 8 && offsetof(NyFitConnector, dir) == 32 &&
                  offsetof(NyFitConnector, widthDir) == 56 && offsetof(NyFitConnector, center) == 80 &&
                  offsetof(NyFitConnector, width) == 104 && offsetof(NyFitConnector, depth) == 112 &&
                  offsetof(NyFitConnector, param) == 120 && offsetof(NyFitConnector, status) == 128 &&
                  offsetof(NyFitConnector, reserved2) == 132,
              "NyFitConnector layout is a file format");

extern template class NY_EXPORT NyTPtrDList<NyFitConnector>;
extern template class NY_EXPORT NyTPtrDListIterator<NyFitConnector>;
