// The host's global default tolerance.
#include "ge/getol.h"

AcGeTol AcGeContext::gTol;
