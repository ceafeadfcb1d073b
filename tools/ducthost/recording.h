// What entities draw: each entity's worldDraw recorded with its traits, for draw, render and
// export, and the JSON form of a recording.
#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "db/dbdatabase.h"
#include "drawing.h"
#include "gi/girecord.h"

// Records each entity's worldDraw (proxies draw their kept graphics) in the order given; an
// entity that does not open is skipped and named.
std::vector<AcGiEntityRecording> recordEntities(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids,
                                                EntitySkips& skips, const char* progressLabel);

// "polyline", "polygon", "mesh", "circle", "arc", "text".
const char* primitiveKindName(AcGiPrimitive::Kind kind);
nlohmann::ordered_json primitiveJson(const AcGiPrimitive& prim);
nlohmann::ordered_json recordingJson(const AcGiEntityRecording& rec);
