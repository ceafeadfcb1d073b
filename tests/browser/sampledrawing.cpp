// Writes drawings for the viewer's browser tests and benchmark: `many N FILE` lays out N host
// entities (lines, arcs, circles, polylines, points, texts) on a grid over five layers;
// `hostile FILE` holds layer names and texts made to break out of the page's markup.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "text/codepage.h"

namespace {

// Builds a drawing in memory and saves it to the path given as the last argument. main checks the
// arguments, opens model space for writing and passes new entities to append, which sets the layer
// and then closes the entity, or deletes it if model space refuses it, so the caller must not use
// the pointer afterwards. gridEntity derives kind and place from the index alone, so the same N
// gives the same entities. The first failed append ends the building. Exit status 2 means wrong
// arguments, 1 a failure with the drawing.
bool append(AcDbBlockTableRecord* modelSpace, AcDbEntity* ent, const char16_t* layer)
{
    ent->setLayer(layer);
    AcDbObjectId id;
    if (modelSpace->appendAcDbEntity(id, ent) != Acad::eOk) {
        delete ent;
        return false;
    }
    ent->close();
    return true;
}

AcDbEntity* gridEntity(int i)
{
    const double x = (i % 100) * 20.0;
    const double y = (i / 100) * 20.0;
    switch (i % 6) {
    case 0:
        return new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 15, y + 10, 0));
    case 1:
        return new AcDbCircle(AcGePoint3d(x + 8, y + 8, 0), AcGeVector3d::kZAxis, 6.0);
    case 2:
        return new AcDbArc(AcGePoint3d(x + 8, y + 8, 0), 7.0, 0.3, 2.8);
    case 3: {
        auto* pline = new AcDbPolyline();
        pline->addVertexAt(0, AcGePoint2d(x, y));
        pline->addVertexAt(1, AcGePoint2d(x + 14, y));
        pline->addVertexAt(2, AcGePoint2d(x + 14, y + 14));
        pline->addVertexAt(3, AcGePoint2d(x, y + 14));
        pline->setClosed(true);
        return pline;
    }
    case 4:
        return new AcDbPoint(AcGePoint3d(x + 8, y + 8, 0));
    default:
        return new AcDbText(AcGePoint3d(x, y + 4, 0), u"DUCT", AcDbObjectId::kNull, 3.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    const bool many = what == "many" && argc == 4;
    if (!many && !(what == "hostile" && argc == 3)) {
        std::fprintf(stderr, "usage: sampledrawing many N FILE | sampledrawing hostile FILE\n");
        return 2;
    }
    const long count = many ? std::strtol(argv[2], nullptr, 10) : 0;
    if (many && (count < 0 || count > 1000000)) {
        std::fprintf(stderr, "sampledrawing: N must be from 0 to 1000000\n");
        return 2;
    }
    const char* file = argv[argc - 1];

    AcDbDatabase db(true);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* ms = nullptr;
    if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return 1;
    const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk)
        return 1;

    bool ok = true;
    if (many) {
        const char16_t* layers[] = {u"DUCT", u"EQUIPMENT", u"NODES", u"TEXT", u"OUTLINE"};
        const Adesk::UInt16 colors[] = {5, 3, 6, 7, 1};
        for (int i = 0; i < 5; ++i)
            db.setLayerColor(layers[i], colors[i]);
        for (long i = 0; i < count && ok; ++i)
            ok = append(ms, gridEntity(int(i)), layers[i % 5]);
    } else {
        const char16_t* layer = u"<img src=x onerror=\"window.injected=1\">";
        db.setLayerColor(layer, 1);
        ok = append(ms, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)), layer) &&
             append(ms,
                    new AcDbText(AcGePoint3d(0, 12, 0), u"</script><script>window.injected=2</script>",
                                 AcDbObjectId::kNull, 2.0),
                    u"0") &&
             append(
                 ms,
                 new AcDbText(AcGePoint3d(0, 16, 0), u"<!--DATA--> /*SCRIPT*/ ]]> &amp; '\"", AcDbObjectId::kNull, 2.0),
                 u"0");
    }
    ms->close();
    ok = ok && db.saveAs(file) == Acad::eOk;
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    if (!ok) {
        std::fprintf(stderr, "sampledrawing: cannot write %s\n", file);
        return 1;
    }
    return 0;
}
