// What entities draw: each entity's worldDraw recorded with its traits, for draw, render and
// export, and the JSON form of a recording.
#pragma once
#include <functional>
#include <vector>

#include "db/dbdatabase.h"
#include "drawing.h"
#include "gi/girecord.h"
#include "gi/giwriters.h"
#include "jsonout.h"

// Records each entity's worldDraw (proxies draw their kept graphics) in the order given and
// hands each recording to `use` as it is made; an entity that does not open is skipped and named. Given a view, an
// entity whose worldDraw answers false also draws what that view shows of it (viewportDraw: the outline of a round
// body).
void forEachEntityRecording(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids, EntitySkips& skips,
                            const char* progressLabel, const std::function<void(HostEntityRecording&)>& use,
                            const HostView* view = nullptr);
// All the recordings at once.
std::vector<HostEntityRecording> recordEntities(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids,
                                                EntitySkips& skips, const char* progressLabel,
                                                const HostView* view = nullptr);

// Gives each recording the name its entity lists (a fitting's name), where it lists one.
void nameRecordings(AcDbDatabase* db, const std::string& file, std::vector<HostEntityRecording>& recordings);

// The recording as JSON: handle, class, layer and each primitive's kind, traits, points and the
// fields of its kind.
void writeRecordingJson(JsonWriter& w, const HostEntityRecording& rec);
