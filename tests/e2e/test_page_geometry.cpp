// The viewer page's numbers: a body's shading drawn as one shell per face gives the page what the
// same triangles drawn as one 2 x 2 mesh each gave it, number for number.
#include <gtest/gtest.h>

#include <vector>

#include "pagegeometry.h"

namespace {

std::vector<float> pageNumbers(const std::vector<HostPrimitive>& prims)
{
    std::vector<float> numbers;
    PageGeometry page({},
                      [&](const std::vector<float>& part) { numbers.insert(numbers.end(), part.begin(), part.end()); });
    HostEntityRecording recording;
    recording.primitives = prims;
    page.add(0, kPageTop, recording);
    page.finish();
    return numbers;
}

// Two faces of two triangles each, an edge drawn between them and after them, every shading edge
// hidden: as shells (one per face) and as a mesh per triangle, the way bodies drew before shells.
TEST(PageGeometry, ShellsOfABodysFacesGiveTheNumbersOfAMeshPerTriangle)
{
    const std::vector<std::vector<AcGePoint3d>> faces = {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}},
                                                         {{0, 3, 0}, {4, 3, 0}, {4, 3, 2}, {0, 3, 2.5}}};
    const AcGePoint3d edge[2] = {{0, 3, 0}, {4, 3, 0}};
    HostRecordingDraw shells, meshes;
    for (HostRecordingDraw* draw : {&shells, &meshes})
        draw->beginEntity(3, u"Solids", -1);
    std::vector<Adesk::UInt8> hidden(6, AcGi::kAcGiInvisible);
    AcGiEdgeData edgeData;
    edgeData.setVisibility(hidden.data());
    for (const std::vector<AcGePoint3d>& face : faces) {
        for (HostRecordingDraw* draw : {&shells, &meshes})
            draw->geometry().polyline(2, edge);
        const Adesk::Int32 list[8] = {3, 0, 1, 2, 3, 0, 2, 3};
        shells.geometry().shell(4, face.data(), 8, list, &edgeData);
        for (const auto& t : {std::vector<int>{0, 1, 2}, std::vector<int>{0, 2, 3}}) {
            const AcGePoint3d grid[4] = {face[t[0]], face[t[1]], face[t[2]], face[t[2]]};
            meshes.geometry().mesh(2, 2, grid, &edgeData);
        }
    }
    for (HostRecordingDraw* draw : {&shells, &meshes})
        draw->geometry().polyline(2, edge);
    ASSERT_EQ(shells.primitives().size(), 5u);
    ASSERT_EQ(meshes.primitives().size(), 7u);
    const std::vector<float> fromShells = pageNumbers(shells.primitives());
    EXPECT_FALSE(fromShells.empty());
    EXPECT_EQ(fromShells, pageNumbers(meshes.primitives()));
}

} // namespace
