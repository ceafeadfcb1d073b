// The benchmarks' drawing generator: what it makes opens cleanly with every record read by its
// class, and saves again to the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/drawing_generator.h"
#include "db/dbproxy.h"
#include "db/dbsymtb.h"
#include "module/entrypoint.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

std::map<std::string, int> ModelSpaceClasses(AcDbDatabase& db)
{
    std::map<std::string, int> counts;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray ids = space->entityIds();
    // The ids are in a local array by now, so the record need not stay open while the entities are
    // opened.
    space->close();
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* ent = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
        std::string name;
        // Class names are wide; cutting each unit to a char is enough for the ASCII names expected
        // below.
        for (const ACHAR* p = ent->isA()->name(); *p; ++p)
            name.push_back(static_cast<char>(*p));
        ++counts[name];
        ent->close();
    }
    return counts;
}

TEST(DrawingGenerator, ASmallDrawingOpensCleanlyAndSavesToTheSameBytes)
{
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    const ducttest::ScratchFolder dir("generated-drawing");
    const std::string path = dir / "generated.drw";
    DrawingRecipe recipe;
    recipe.iFittings = 25;
    GeneratedCounts counts;
    ASSERT_EQ(GenerateDrawingFile(path, recipe, counts), Acad::eOk);
    EXPECT_EQ(counts.iFittings, 25);
    EXPECT_EQ(counts.iSolids, 3);
    EXPECT_EQ(counts.iDuctRuns, 1);
    const std::string generated = ducttest::fileBytes(path);
    EXPECT_GT(generated.size(), 25u * 4000u) << "fittings of a realistic size";

    AcDbDatabase db(false);
    HostFileReport report;
    ASSERT_EQ(db.readDwgFile(path.c_str(), &report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0) << "every record is read by its class";
    EXPECT_EQ(ModelSpaceClasses(db),
              (std::map<std::string, int>{{"SAGenFitting", 25}, {"Ny3DSolid", 3}, {"TorvaDuct", 1}}));

    // Saved under the same name (the file records it), the drawing is the same bytes.
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    EXPECT_TRUE(ducttest::fileBytes(path) == generated);
    std::remove(path.c_str());
}

} // namespace
