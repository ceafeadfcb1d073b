// Faces of recorded meshes as exports take them: planar quads whole, others as triangles,
// nothing without area, hidden faces left out.
#include <gtest/gtest.h>
#include <vector>
#include "gi/gimeshfaces.h"

namespace {

HostPrimitive quadMesh(const AcGePoint3d (&corners)[4], bool hidden = false)
{
    HostPrimitive m;
    m.kind = HostPrimitive::kMesh;
    m.rows = 2;
    m.columns = 2;
    // Row by row: (0,0) (0,1) (1,0) (1,1); the face runs (0,0) (0,1) (1,1) (1,0).
    m.points = {corners[0], corners[1], corners[3], corners[2]};
    if (hidden)
        m.faceVisibility = {AcGi::kAcGiInvisible};
    return m;
}

TEST(GiMeshFaces, QuadsTrianglesAndFacesWithoutArea)
{
    struct Case {
        const char* name;
        AcGePoint3d corners[4];
        bool hidden;
        std::vector<std::size_t> sizes; // corners of each face made
    };
    const Case cases[] = {
        {"planar quad", {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {0, 1, 1}}, false, {4}},
        {"twisted quad", {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {0, 1, 0}}, false, {3, 3}},
        {"triangle drawn as a quad", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 1, 0}}, false, {3}},
        {"first corner repeated last", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 0, 0}}, false, {3}},
        {"corners on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false, {}},
        {"one point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false, {}},
        {"hidden face", {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {0, 1, 1}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<AcGePoint3d>> faces;
        hostMeshFaces(quadMesh(c.corners, c.hidden), faces);
        ASSERT_EQ(faces.size(), c.sizes.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            EXPECT_EQ(faces[i].size(), c.sizes[i]);
            EXPECT_TRUE(faces[i].front() == c.corners[0]) << "the mesh's order is kept";
        }
    }
}

TEST(GiMeshFaces, OtherPrimitivesGiveNothing)
{
    HostPrimitive line;
    line.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    std::vector<std::vector<AcGePoint3d>> faces;
    hostMeshFaces(line, faces);
    HostPrimitive strip;
    strip.kind = HostPrimitive::kMesh;
    strip.rows = 1;
    strip.columns = 3;
    strip.points = line.points;
    hostMeshFaces(strip, faces);
    EXPECT_TRUE(faces.empty());
}

} // namespace
