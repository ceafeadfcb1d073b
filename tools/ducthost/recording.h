// What entities draw: each entity's worldDraw recorded with its traits, for draw, render and
// export, and the JSON form of a recording.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "db/dbdatabase.h"
#include "gi/girecord.h"

// Records each entity's worldDraw (proxies draw their kept graphics) in the order given and
// hands each recording to `use` as it is made.
void forEachEntityRecording(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids, const std::string& file,
                            const char* progressLabel, const std::function<void(AcGiEntityRecording&)>& use);
// All the recordings at once.
std::vector<AcGiEntityRecording> recordEntities(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids,
                                                const std::string& file, const char* progressLabel);

// "polyline", "polygon", "mesh", "circle", "arc", "text".
const char* primitiveKindName(AcGiPrimitive::Kind kind);
nlohmann::ordered_json primitiveJson(const AcGiPrimitive& prim);
nlohmann::ordered_json recordingJson(const AcGiEntityRecording& rec);
