// Editor state: whether a drag is in progress.
#include "ed/ed.h"

namespace {
bool g_bDragging = false;
}

bool acedIsDragging() { return g_bDragging; }

void hostSetDragging(bool dragging) { g_bDragging = dragging; }
