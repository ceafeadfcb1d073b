// Fuzzes drawing: every entity of a drawing read from any bytes is drawn into the recorder,
// and the recording written as SVG and DXF, without a crash.
#include <sstream>

#include "fuzz_support.h"
#include "db/dbentity.h"
#include "gi/giwriters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AcDbDatabase db(false);
    if (FuzzReadDrawing(data, size, db) != Acad::eOk)
        return 0;
    std::vector<HostEntityRecording> recordings;
    HostRecordingDraw drawer(&db);
    for (const AcDbObjectId& id : db.allObjectIds()) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || ent == nullptr)
            continue;
        HostEntityRecording rec;
        rec.handle = id.handle();
        drawer.recordEntity(*ent);
        rec.primitives = drawer.takePrimitives();
        AcDbExtents extents;
        ent->getGeomExtents(extents);
        ent->close();
        recordings.push_back(std::move(rec));
    }
    for (const HostView view : {HostView::kTop, HostView::kIso}) {
        HostSvgOptions options;
        options.view = view;
        options.sizePx = 256;
        std::ostringstream svg;
        hostWriteSvg(recordings, options, svg);
    }
    std::ostringstream dxf;
    hostWriteDxf(recordings, {}, dxf);
    return 0;
}
