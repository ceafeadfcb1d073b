// Tests of STEP and STL export: files that other programs (the modeller's STEP reader, admesh)
// read back as the same shapes, a named product per part (STEP) or one solid of them all (STL),
// in the unit asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <XSControl_WorkSession.hxx>

#include "brep/brepbody.h"
#include "brep/dbexport.h"
#include "stl_check.h"
#include "test_brep_shapes.h"
#include "scratch_folder.h"
#include "test_files.h"

using namespace brepfixtures;
namespace fs = std::filesystem;

namespace {

class ExportTest : public ::testing::Test {
protected:
    std::string file(const char* name) const { return m_dir / name; }

    ducttest::ScratchFolder m_dir{"brep-export"};
};

// A file that could not be read leaves the shape null and the product list empty.
struct StepBack {
    TopoDS_Shape shape;
    std::vector<std::string> products;
};

// The file read by the modeller's reader with its coordinates converted into `unit`.
StepBack readStep(const std::string& path, const char* unit)
{
    StepBack back;
    STEPControl_Reader reader; // sets the reader's defaults the first time: then the unit
    Interface_Static::SetCVal("xstep.cascade.unit", unit);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return back;
    reader.TransferRoots();
    back.shape = reader.OneShape();
    const Handle(StepData_StepModel) model = reader.StepModel();
    for (int i = 1; i <= model->NbEntities(); ++i)
        if (const Handle(StepBasic_Product) product = Handle(StepBasic_Product)::DownCast(model->Value(i));
            !product.IsNull())
            back.products.push_back(product->Name().IsNull() ? "(no name)" : product->Name()->ToCString());
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    return back;
}

// With no density given, the mass is the volume, in cubes of the unit the shape was read in.
double volume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// Sums the surfaces of the faces, whether or not they close into a solid.
double area(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

// Counts each visit by the explorer, so a shared sub-shape counts once per parent: the 12 edges of
// a box would give 24. The tests ask for solids and shells.
int count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    int n = 0;
    for (TopExp_Explorer ex(shape, type); ex.More(); ex.Next())
        ++n;
    return n;
}

HostExportPart bodyPart(const char* name, const AcDbEntity* ent)
{
    HostExportPart part;
    part.name = name;
    part.body = ent;
    return part;
}

// An open shell: a unit square of two triangles and a quad beside it.
HostExportPart shellPart()
{
    HostExportPart part;
    part.name = "3C SAGenFitting DUCT";
    part.faces = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
                  {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                  {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}};
    return part;
}

TEST_F(ExportTest, StepDeclaresTheUnitAndReadsBackAsTheSameSolid)
{
    AcDb3dSolid box;
    ASSERT_EQ(box.createBox(2, 3, 4), Acad::eOk); // centred on the origin
    struct Case {
        HostExportUnits units;
        const char* unit;
        double toMillimetres;
    };
    for (const Case& c :
         {Case{HostExportUnits::kInches, "INCH", 25.4}, Case{HostExportUnits::kMillimetres, "MM", 1.0}}) {
        SCOPED_TRACE(c.unit);
        const std::string path = file("box.step");
        ASSERT_EQ(hostExportBodies({bodyPart("2A AcDb3dSolid SOLIDS", &box)}, HostBodyExportFormat::kStep, c.units,
                                   path.c_str())
                      .code,
                  Acad::eOk);
        const StepBack same = readStep(path, c.unit);
        ASSERT_FALSE(same.shape.IsNull());
        EXPECT_EQ(count(same.shape, TopAbs_SOLID), 1);
        EXPECT_NEAR(volume(same.shape), 24.0, 1e-6);
        Bnd_Box bounds;
        BRepBndLib::AddOptimal(same.shape, bounds, Standard_False, Standard_False);
        double x0, y0, z0, x1, y1, z1;
        bounds.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(x1 - x0, 2.0, 1e-6);
        EXPECT_NEAR(y1 - y0, 3.0, 1e-6);
        EXPECT_NEAR(z1 - z0, 4.0, 1e-6);
        EXPECT_EQ(same.products, std::vector<std::string>{"2A AcDb3dSolid SOLIDS"});
        // Read in millimetres, the file's unit shows.
        EXPECT_NEAR(volume(readStep(path, "MM").shape), 24.0 * c.toMillimetres * c.toMillimetres * c.toMillimetres,
                    1e-6 * 24.0 * c.toMillimetres * c.toMillimetres * c.toMillimetres);
    }
}

TEST_F(ExportTest, StepHoldsOneProductPerPartWithSolidsSurfacesAndShells)
{
    auto sweep = roundSweep(10, {{0, 0}, {0, 100}, {60, 100}});
    AcDbCircle profile(AcGePoint3d::kOrigin, AcGeVector3d(0, 1, 0), 5.0);
    auto path = polyline({{0, 0}, {0, 100}}, false);
    AcDbSweptSurface flex;
    ASSERT_EQ(flex.createSweptSurface(&profile, path.get()), Acad::eOk);
    const std::string out = file("all.step");
    ASSERT_EQ(
        hostExportBodies({bodyPart("1 Ny3DSolid SOLIDS", sweep.get()), bodyPart("2 Ny3DFlex FLEX", &flex), shellPart()},
                         HostBodyExportFormat::kStep, HostExportUnits::kInches, out.c_str())
            .code,
        Acad::eOk);
    const StepBack back = readStep(out, "INCH");
    EXPECT_EQ(back.products,
              (std::vector<std::string>{"1 Ny3DSolid SOLIDS", "2 Ny3DFlex FLEX", "3C SAGenFitting DUCT"}));
    EXPECT_EQ(count(back.shape, TopAbs_SOLID), 1) << "only the solid is a solid";
    TopExp_Explorer solid(back.shape, TopAbs_SOLID);
    ASSERT_TRUE(solid.More());
    EXPECT_NEAR(volume(solid.Current()), volumeOf(*sweep), 1e-6 * volumeOf(*sweep));
    const double sweepArea = [&] {
        double a = 0.0;
        EXPECT_EQ(sweep->getArea(a), Acad::eOk);
        return a;
    }();
    EXPECT_NEAR(area(back.shape), sweepArea + 2 * kPi * 5 * 100 + 2.0, 1e-4 * sweepArea);
    EXPECT_EQ(count(back.shape, TopAbs_SHELL), 3) << "the solid's, the surface's and the faces sewn into one";
}

// Part names holding what a STEP string must escape (quotes, backslashes, what looks like the
// end of a string and a comment) and letters outside ASCII: the file reads back with the
// modeller's own reader, every product named as its part, but for what that reader cannot take
// inside a string: a "/*" is written "/ *", a quote before a comma or parenthesis as a right
// single quotation mark.
TEST_F(ExportTest, StepProductNamesReadBackAsTheyWere)
{
    AcDb3dSolid boxes[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(boxes[i].createBox(1 + i, 1, 1), Acad::eOk);
    const std::vector<std::string> names = {"7 AcDb3dSolid '); /* x", "8 AcDb3dSolid a\\b \\X\\ c ' , d",
                                            "9 AcDb3dSolid ''", "10 AcDb3dSolid Caf\xc3\xa9 \xe2\x82\xac"};
    std::vector<HostExportPart> parts;
    for (std::size_t i = 0; i < names.size(); ++i)
        parts.push_back(bodyPart(names[i].c_str(), &boxes[i]));
    const std::string out = file("names.step");
    ASSERT_EQ(hostExportBodies(parts, HostBodyExportFormat::kStep, HostExportUnits::kInches, out.c_str()).code,
              Acad::eOk);
    const StepBack back = readStep(out, "INCH");
    std::vector<std::string> expected = names;
    expected[0] = "7 AcDb3dSolid \xe2\x80\x99); / * x";
    expected[1] = "8 AcDb3dSolid a\\b \\X\\ c \xe2\x80\x99 , d";
    EXPECT_EQ(back.products, expected);
    EXPECT_EQ(count(back.shape, TopAbs_SOLID), 4);
}

// The file's text with the time it was written (FILE_NAME's second string) taken out.
std::string withoutDate(const std::string& path)
{
    std::string text = ducttest::fileBytes(path);
    const std::size_t name = text.find("FILE_NAME('");
    const std::size_t date = name == std::string::npos ? name : text.find("','", name);
    if (date != std::string::npos)
        text.replace(date + 3, std::strlen("2027-01-04T13:39:14"), "(date)");
    return text;
}

// Enough parts for the file to be written in several batches: it is the file the translator
// writes from one model of them all, byte for byte but for the date, and reads back as every part
// in order.
TEST_F(ExportTest, StepOfManyPartsIsTheFileOfOneModelOfThemAll)
{
    constexpr int kParts = 150; // some 350 entities each
    std::vector<std::unique_ptr<AcDb3dSolid>> boxes;
    std::vector<std::string> names;
    std::vector<HostExportPart> parts;
    for (int i = 0; i < kParts; ++i) {
        boxes.push_back(std::make_unique<AcDb3dSolid>());
        ASSERT_EQ(boxes.back()->createBox(1 + 0.01 * i, 2, 3), Acad::eOk);
        names.push_back(std::to_string(i + 1) + " AcDb3dSolid BOX");
        parts.push_back(bodyPart(names.back().c_str(), boxes.back().get()));
    }
    const std::string out = file("many.step");
    ASSERT_EQ(hostExportBodies(parts, HostBodyExportFormat::kStep, HostExportUnits::kInches, out.c_str()).code,
              Acad::eOk);

    const std::string whole = file("whole.step");
    {
        STEPControl_Writer writer;
        Interface_Static::SetCVal("write.step.unit", "INCH");
        const Handle(StepData_StepModel) model = writer.Model();
        model->SetLocalLengthUnit(25.4);
        model->SetWriteLengthUnit(25.4);
        int named = 0;
        for (int i = 0; i < kParts; ++i) {
            ASSERT_EQ(writer.Transfer(boxes[std::size_t(i)]->body()->shape(), STEPControl_AsIs, Standard_False),
                      IFSelect_RetDone);
            const Handle(TCollection_HAsciiString) name = new TCollection_HAsciiString(names[std::size_t(i)].c_str());
            for (; named < model->NbEntities(); ++named)
                if (const Handle(StepBasic_Product) product =
                        Handle(StepBasic_Product)::DownCast(model->Value(named + 1));
                    !product.IsNull()) {
                    product->SetName(name);
                    product->SetId(name);
                }
        }
        ASSERT_GT(model->NbEntities(), 40000) << "more than two batches";
        writer.WS()->ComputeGraph(Standard_True); // once: computed after every part it takes minutes
        ASSERT_EQ(writer.Write(whole.c_str()), IFSelect_RetDone);
    }
    const std::string text = withoutDate(out);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text == withoutDate(whole)) << "the file differs from the one model's";

    const StepBack back = readStep(out, "INCH");
    EXPECT_EQ(back.products, names);
    EXPECT_EQ(count(back.shape, TopAbs_SOLID), kParts);
    EXPECT_NEAR(volume(back.shape), 6.0 * (kParts + 0.01 * kParts * (kParts - 1) / 2), 1e-6 * 6.0 * kParts);
}

TEST_F(ExportTest, StlSolidsStayClosedAndShellsOpenWithNothingDegenerate)
{
    auto torus = ring(10);
    AcDb3dSolid ball;
    ASSERT_EQ(ball.createSphere(7.5), Acad::eOk);
    const std::vector<HostExportPart> parts = {bodyPart("1 AcDb3dSolid A", torus.get()),
                                               bodyPart("2 AcDb3dSolid B", &ball), shellPart()};
    struct Case {
        const char* name;
        bool closed;
        double volume;
    };
    const Case cases[] = {{"1 AcDb3dSolid A", true, ringVolume()},
                          {"2 AcDb3dSolid B", true, 4.0 / 3.0 * kPi * 7.5 * 7.5 * 7.5},
                          {"3C SAGenFitting DUCT", false, 0.0}};
    // Each part alone: a file of one solid named after it.
    double facets = 0.0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string out = file(("part" + std::to_string(i) + ".stl").c_str());
        ASSERT_EQ(hostExportBodies({parts[i]}, HostBodyExportFormat::kStl, HostExportUnits::kInches, out.c_str()).code,
                  Acad::eOk);
        std::ifstream in(out);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, std::string("solid ") + c.name);
        auto facts = admesh(out);
        ASSERT_GT(facts["facets"], 0.0);
        facets += facts["facets"];
        EXPECT_EQ(facts["degenerate"], 0.0);
        EXPECT_EQ(facts["backwards"], 0.0);
        if (c.closed) {
            EXPECT_EQ(facts["disconnected"], 0.0);
            EXPECT_NEAR(facts["volume"], c.volume, 0.01 * c.volume);
        } else {
            EXPECT_GT(facts["disconnected"], 0.0) << "an open shell has edges with one facet";
            EXPECT_EQ(facts["facets"], 4.0);
        }
    }
    // All of them: one solid, which admesh reads whole.
    const std::string all = file("all.stl");
    ASSERT_EQ(hostExportBodies(parts, HostBodyExportFormat::kStl, HostExportUnits::kInches, all.c_str()).code,
              Acad::eOk);
    std::ifstream in(all);
    std::string line;
    int solids = 0, ends = 0;
    while (std::getline(in, line)) {
        solids += line.rfind("solid ", 0) == 0;
        ends += line.rfind("endsolid", 0) == 0;
    }
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(ends, 1);
    auto facts = admesh(all);
    EXPECT_EQ(facts["facets"], facets) << "every part's triangles";
    EXPECT_EQ(facts["degenerate"], 0.0);
    EXPECT_EQ(facts["backwards"], 0.0);
}

TEST_F(ExportTest, EmptyOrInvalidBodiesAreLeftOutAndNothingIsAnError)
{
    AcDb3dSolid empty;
    AcDb3dSolid box;
    ASSERT_EQ(box.createBox(1, 1, 1), Acad::eOk);
    std::vector<int> leftOut;
    const std::string some = file("some.step");
    EXPECT_EQ(hostExportBodies({bodyPart("1", &empty), bodyPart("2", &box), HostExportPart{"3", nullptr, {}}},
                               HostBodyExportFormat::kStep, HostExportUnits::kInches, some.c_str(), &leftOut)
                  .code,
              Acad::eOk);
    EXPECT_EQ(leftOut, (std::vector<int>{0, 2}));
    EXPECT_EQ(readStep(some, "INCH").products, std::vector<std::string>{"2"});

    for (HostBodyExportFormat format : {HostBodyExportFormat::kStep, HostBodyExportFormat::kStl}) {
        const std::string none = file("none.out");
        EXPECT_EQ(hostExportBodies({bodyPart("1", &empty)}, format, HostExportUnits::kInches, none.c_str()).code,
                  Acad::eInvalidInput);
        EXPECT_FALSE(fs::exists(none));
        EXPECT_EQ(hostExportBodies({bodyPart("2", &box)}, format, HostExportUnits::kInches, nullptr).code,
                  Acad::eInvalidInput);
        const HostResult noFolder =
            hostExportBodies({bodyPart("2", &box)}, format, HostExportUnits::kInches, file("no/such/dir/box").c_str());
        EXPECT_EQ(noFolder.code, Acad::eFileAccessErr);
        EXPECT_EQ(noFolder.detail, "No such file or directory");
    }
}

} // namespace
