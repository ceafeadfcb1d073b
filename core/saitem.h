// SAItem: the 392-byte record of one piece of placed equipment, filed as its memory image.
#pragma once
#include <cstddef>
#include <type_traits>

#include "core/fitconnector.h"
#include "core/nyexport.h"
#include "rx/adesk.h"

class SAItem {
public:
    SAItem();
    SAItem(const SAItem& other);
    // Connectors are copied with their own assignment, so each keeps its status.
    SAItem& operator=(const SAItem& other);

    NyFitConnector connector1;
    NyFitConnector connector2;
    char label[64];
    Adesk::Int32 number;
    Adesk::Int32 reserved; // padding of the filed image; always written as zero
    double values[5];
    char typeCode[8];
};

static_assert(sizeof(SAItem) == 392, "SAItem is filed as 392 bytes");
static_assert(std::is_standard_layout<SAItem>::value, "SAItem is filed as its memory image");
static_assert(offsetof(SAItem, connector1) == 0 && offsetof(SAItem, connector2) == 136 &&
                  offsetof(SAItem, label) == 272 && offsetof(SAItem, number) == 336 &&
                  offsetof(SAItem, reserved) == 340 && offsetof(SAItem, values) == 344 &&
                  offsetof(SAItem, typeCode) == 384,
              "SAItem layout is a file format");
