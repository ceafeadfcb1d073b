// Large drawings for the benchmarks: fittings on a grid, each an elbow with shells, vanes,
// attributes and tag labels, a linked box solid beside every tenth and a straight duct run
// beside every hundredth.
#include "bench/drawing_generator.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "db/dbsymtb.h"
#include "designapp/ductshapes.h"
#include "ductrun/torvaduct.h"
#include "organise/taglabel.h"
#include "solids/modelspace.h"
#include "solids/ny3dsolid.h"

namespace {

constexpr int kGridColumns = 100;
constexpr double kGridStep = 100.0;

} // namespace

// A 90-degree elbow of 12..24 x 12 (the width varying with k) in 3 steps, three vanes, four
// attributes and three tag labels.
SAGenFitting* NewGeneratedFitting(int k, const AcGePoint3d& origin)
{
    // The width repeats every seven fittings: k = 3 gives 18, k = 6 gives 24 and k = 7 is back at
    // 12.
    const double dWidth = 12.0 + 2.0 * (k % 7);
    const DuctSection inlet{origin + AcGeVector3d(0, 0, 6), {0, 1, 0}, {0, 0, 1}, dWidth, 12};
    const AcGePoint3d ptBend = origin + AcGeVector3d(0, 36, 0);
    const std::vector<DuctSection> sections = BendSections(inlet, ptBend, AcGeVector3d::kZAxis, kAcGePi / 2, 3);
    auto* fitting = new SAGenFitting;
    fitting->m_strFitName = "ELBOW";
    BuildRectangularShells(fitting->m_data, sections, false);
    // The connector directions point out of the elbow: -x at the inlet, which the run enters
    // heading along +x, and +y at the outlet after the quarter turn.
    fitting->m_data.AddConnector(ConnectorAt(inlet, {-1, 0, 0}));
    fitting->m_data.AddConnector(ConnectorAt(sections.back(), {0, 1, 0}));
    for (double dDegrees : {22.5, 45.0, 67.5}) {
        // Angles are taken about the bend point, from which the inlet lies at -90 degrees. The
        // three vanes therefore stand at -67.5, -45 and -22.5 degrees, evenly spaced through the
        // turn.
        const double a = -kAcGePi / 2 + dDegrees * kAcGePi / 180.0;
        const AcGeVector3d radial(std::cos(a), std::sin(a), 0);
        FitVane vane;
        vane.root = ToCVector(ptBend + radial * 24.0 + AcGeVector3d(0, 0, 12));
        // A vane spans the duct's width outwards from radius 24; for a width of 18 it ends at
        // radius 42.
        vane.tip = ToCVector(ptBend + radial * (24.0 + dWidth) + AcGeVector3d(0, 0, 12));
        // The radial direction turned a quarter counterclockwise gives the tangent of the turn,
        // here scaled to length 0.5.
        vane.arcAxis = ToCVector(AcGeVector3d(-radial.y, radial.x, 0) * 0.5);
        fitting->m_data.AddVane(vane);
    }
    fitting->m_frame.pos = ToCVector(inlet.center);
    fitting->m_frame.widthAxis = ToCVector(inlet.widthDir);
    fitting->m_frame.dir = ToCVector(AcGeVector3d::kXAxis);
    fitting->m_frame.depthAxis = ToCVector(inlet.depthDir);
    fitting->m_frame.width = dWidth;
    fitting->m_frame.depth = 12;
    fitting->m_frame.length = 36;

    char szSize[32];
    std::snprintf(szSize, sizeof szSize, "%gx12", dWidth);
    char szNumber[32];
    std::snprintf(szNumber, sizeof szNumber, "E%d", k + 1);
    AddAttribute(*fitting, "Size", szSize);
    AddAttribute(*fitting, "Gauge", k % 2 == 0 ? "24" : "22");
    AddAttribute(*fitting, "Material", "Galvanised");
    AddAttribute(*fitting, "Number", szNumber);
    const char* const aTexts[][2] = {{szNumber, szSize}, {"R", "12"}, {"L", "36"}};
    for (const auto& texts : aTexts) {
        // The count goes up here, before the position below uses it, so the three tags sit at y
        // offsets -6, -12 and -18 rather than starting at 0.
        SATagLabel& tag = fitting->m_aTags[fitting->m_iTagCount++];
        tag.text1 = texts[0];
        tag.text2 = texts[1];
        tag.position = origin + AcGeVector3d(24, -6.0 * fitting->m_iTagCount, 0);
        tag.direction = AcGeVector3d::kXAxis;
        tag.normal = AcGeVector3d::kZAxis;
    }
    fitting->setLayer(ACRX_T("DUCT"));
    return fitting;
}

namespace {

// A box solid beside the fitting, linked to it.
Acad::ErrorStatus AddLinkedSolid(const AcGePoint3d& origin, AcDbObjectId idFitting)
{
    auto solid = std::make_unique<Ny3DSolid>();
    Acad::ErrorStatus es = solid->createBox(20, 20, 12);
    // The move is tried only on a box that was made, and the first error is what gets returned.
    // The box is centred on the origin when created, so raising it by 6, half its height, stands
    // its base at the fitting's origin level.
    if (es == Acad::eOk)
        es = solid->transformBy(AcGeMatrix3d::translation(origin.asVector() + AcGeVector3d(70, 20, 6)));
    if (es != Acad::eOk)
        return es;
    // The link needs the fitting's object id, so the fitting has to be in the database before its
    // solid is built.
    solid->fittingId = idFitting;
    solid->setLayer(ACRX_T("SOLIDS"));
    return AppendToModelSpace(std::move(solid));
}

// A straight run of 24-wide, 48-long sections south of the fitting: one to four and a half
// sections long, so that runs differ in their outline counts.
Acad::ErrorStatus AddDuctRun(int k, const AcGePoint3d& origin)
{
    auto run = std::make_unique<TorvaDuct>();
    run->setLayer(ACRX_T("DUCT"));
    run->m_iRunType = 0;
    run->m_dDuctLength = 48;
    run->m_dDuctWidth = 24;
    run->m_ptStart = origin + AcGeVector3d(0, -30, 0);
    run->m_vecDirection = AcGeVector3d(1, 0, 0);
    // The length is 48 plus 24 for each unit of k % 8: k = 0 gives 48, one section, and k = 100
    // gives 48 + 24 * 4 = 144, three sections.
    run->m_ptCursor = run->m_ptStart + AcGeVector3d(48.0 + 24.0 * (k % 8), 0, 0);
    run->m_ptCorner = run->m_ptStart;
    run->m_ptEnd = run->m_ptCursor;
    return AppendToModelSpace(std::move(run));
}

// Stops at the first error. Each counter is raised only after its entity has been appended, so on
// failure the counts tell how much had already gone in.
Acad::ErrorStatus AddFittingsAndSolids(const DrawingRecipe& recipe, GeneratedCounts& counts)
{
    for (int k = 0; k < recipe.iFittings; ++k) {
        // Columns fill first, then rows: k = 250 falls in column 50 of row 2, at (5000, 200, 0).
        const AcGePoint3d origin(kGridStep * (k % kGridColumns), kGridStep * (k / kGridColumns), 0);
        AcDbObjectId idFitting;
        Acad::ErrorStatus es =
            AppendToModelSpace(std::unique_ptr<AcDbEntity>(NewGeneratedFitting(k, origin)), idFitting);
        if (es != Acad::eOk)
            return es;
        ++counts.iFittings;
        // A step of zero or less leaves solids out, and the test comes first so that the remainder
        // is never taken by zero. Fitting 0 qualifies, so 25 fittings with a step of 10 get three
        // solids, at 0, 10 and 20.
        if (recipe.iFittingsPerSolid > 0 && k % recipe.iFittingsPerSolid == 0) {
            es = AddLinkedSolid(origin, idFitting);
            if (es != Acad::eOk)
                return es;
            ++counts.iSolids;
        }
        if (recipe.iFittingsPerDuctRun > 0 && k % recipe.iFittingsPerDuctRun == 0) {
            es = AddDuctRun(k, origin);
            if (es != Acad::eOk)
                return es;
            ++counts.iDuctRuns;
        }
    }
    return Acad::eOk;
}

} // namespace

Acad::ErrorStatus GenerateDrawing(AcDbDatabase* db, const DrawingRecipe& recipe, GeneratedCounts& counts)
{
    // Cleared before the database is checked, so a caller's old figures do not survive an early
    // return.
    counts = GeneratedCounts();
    if (db == nullptr)
        return Acad::eNoDatabase;
    // The run class is registered only when runs are wanted and it has no descriptor yet. The
    // hierarchy has to be rebuilt after rxInit for the new class to take its place in it.
    if (recipe.iFittingsPerDuctRun > 0 && TorvaDuct::desc() == nullptr) {
        TorvaDuct::rxInit();
        acrxBuildClassHierarchy();
    }
    db->setLayerColor(ACRX_T("DUCT"), 5);
    db->setLayerColor(ACRX_T("SOLIDS"), 4);
    // Entities go into the working database's model space, as the design application adds them.
    AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(db);
    const Acad::ErrorStatus es = AddFittingsAndSolids(recipe, counts);
    // The status is held in a variable so that the previous working database is put back on
    // failure as well as success. GenerateDrawingFile relies on this: its database is a local, and
    // must not still be the working one when it is destroyed.
    acdbHostApplicationServices()->setWorkingDatabase(previous);
    return es;
}

Acad::ErrorStatus GenerateDrawingFile(const std::string& path, const DrawingRecipe& recipe, GeneratedCounts& counts)
{
    AcDbDatabase db;
    const Acad::ErrorStatus es = GenerateDrawing(&db, recipe, counts);
    // A drawing that was only partly filled is not saved; the error goes back to the caller
    // instead.
    if (es != Acad::eOk)
        return es;
    return db.saveAs(path.c_str());
}
