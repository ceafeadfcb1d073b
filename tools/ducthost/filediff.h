// What differs between two drawing files, part by part as the file holds them: header variables,
// layers, class entries and, object by object by handle, class entry, owner, record items,
// flags, pending transform and stored graphics.
#pragma once
#include <nlohmann/json.hpp>

#include "db/dbfile.h"

struct FileDiffOptions {
    // Leave out what a proxy keeps besides its record: stored graphics, flags, pending transform.
    bool recordsOnly = false;
};

// {"same", "added", "removed", "changed", "header", "layers", "classes"} (docs/cli.md, diff).
nlohmann::ordered_json diffFileImages(const HostFileImage& a, const HostFileImage& b, const FileDiffOptions& options);

// The first offset where two byte runs part (the shorter one's size when one starts the other).
std::size_t firstDifference(const std::vector<Adesk::UInt8>& a, const std::vector<Adesk::UInt8>& b);
