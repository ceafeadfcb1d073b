// Colour indices that are not colours of their own but take one from elsewhere.
#pragma once
#include "rx/adesk.h"

namespace AcDb {
// The entity's layer's colour; 1 to 255 are the table's colours. Stored as it is.
constexpr Adesk::UInt16 kColorByLayer = 256;
} // namespace AcDb
