// Tests of STEP and STL export: files that other programs read back as the same shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include "brep/dbsol3d.h"
#include "test_brep_shapes.h"

using namespace brepfixtures;
namespace fs = std::filesystem;

namespace {

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("brep_export_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string file(const char* name) const { return (m_dir / name).string(); }

    static TopoDS_Shape readStep(const std::string& path)
    {
        STEPControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return TopoDS_Shape();
        reader.TransferRoots();
        return reader.OneShape();
    }

    fs::path m_dir;
};

// Volume enclosed by a binary STL's triangles (divergence theorem).
double stlVolume(const std::string& path, std::uint32_t& triangles)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    triangles = 0;
    if (data.size() < 84)
        return 0.0;
    std::memcpy(&triangles, data.data() + 80, 4);
    if (data.size() != 84 + 50ull * triangles)
        return 0.0;
    double volume = 0.0;
    for (std::uint32_t t = 0; t < triangles; ++t) {
        float v[9];
        std::memcpy(v, data.data() + 84 + 50ull * t + 12, sizeof v);
        const double ax = v[0], ay = v[1], az = v[2], bx = v[3], by = v[4], bz = v[5], cx = v[6], cy = v[7], cz = v[8];
        volume += (ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)) / 6.0;
    }
    return volume;
}

TEST_F(ExportTest, StepReadsBackAsASolidOfTheSameVolume)
{
    auto solid = roundSweep(10, {{0, 0}, {0, 100}, {60, 100}});
    ASSERT_EQ(solid->exportStep(file("sweep.step").c_str()), Acad::eOk);
    EXPECT_GT(fs::file_size(file("sweep.step")), 0u);
    const TopoDS_Shape back = readStep(file("sweep.step"));
    ASSERT_FALSE(back.IsNull());
    GProp_GProps props;
    BRepGProp::VolumeProperties(back, props);
    EXPECT_NEAR(props.Mass(), volumeOf(*solid), 1e-6 * volumeOf(*solid));
}

TEST_F(ExportTest, StlTrianglesEncloseTheSolid)
{
    auto solid = ring(10);
    ASSERT_EQ(solid->exportStl(file("ring.stl").c_str()), Acad::eOk);
    std::uint32_t triangles = 0;
    const double volume = stlVolume(file("ring.stl"), triangles);
    EXPECT_GT(triangles, 100u);
    EXPECT_NEAR(volume, ringVolume(), 0.01 * ringVolume());
}

TEST_F(ExportTest, SurfaceExportsReadBack)
{
    AcDbCircle profile(AcGePoint3d::kOrigin, AcGeVector3d(0, 1, 0), 5.0);
    auto path = polyline({{0, 0}, {0, 100}}, false);
    AcDbSweptSurface surface;
    ASSERT_EQ(surface.createSweptSurface(&profile, path.get()), Acad::eOk);
    ASSERT_EQ(surface.exportStep(file("flex.step").c_str()), Acad::eOk);
    const TopoDS_Shape back = readStep(file("flex.step"));
    ASSERT_FALSE(back.IsNull());
    GProp_GProps props;
    BRepGProp::SurfaceProperties(back, props);
    EXPECT_NEAR(props.Mass(), 2 * kPi * 5 * 100, 1e-4);
    ASSERT_EQ(surface.exportStl(file("flex.stl").c_str()), Acad::eOk);
    EXPECT_GT(fs::file_size(file("flex.stl")), 84u);
}

TEST_F(ExportTest, NothingToWriteOrNowhereToWriteIsAnError)
{
    AcDb3dSolid empty;
    EXPECT_EQ(empty.exportStep(file("empty.step").c_str()), Acad::eInvalidInput);
    EXPECT_EQ(empty.exportStl(file("empty.stl").c_str()), Acad::eInvalidInput);
    EXPECT_FALSE(fs::exists(file("empty.step")));
    AcDb3dSolid box;
    box.createBox(1, 1, 1);
    EXPECT_EQ(box.exportStep(nullptr), Acad::eInvalidInput);
    EXPECT_EQ(box.exportStep(file("no/such/dir/box.step").c_str()), Acad::eFileAccessErr);
    EXPECT_EQ(box.exportStl(file("no/such/dir/box.stl").c_str()), Acad::eFileAccessErr);
}

} // namespace
