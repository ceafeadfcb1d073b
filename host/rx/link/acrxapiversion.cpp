// The API-version entry every plug-in exports; linked into each plug-in from hostkit_appapi,
// as the host's link library provides it.
#include "rx/rxdlinkr.h"

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return kHostApiVersion; }
