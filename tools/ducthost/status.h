// Readable names of the host's error statuses for messages.
#pragma once
#include <string>
#include "rx/adesk.h"

// "eInvalidInput (3)"; unknown values as "error status N".
std::string statusText(Acad::ErrorStatus es);
