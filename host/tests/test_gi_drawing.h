// A recorded drawing holding every kind of primitive, for the drawing and writer tests.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include "gi/girecord.h"
#include "gi/giwriters.h"

constexpr double kGiTestPi = 3.14159265358979323846;

// The writers' text, whole.
inline std::string giSvgText(const std::vector<HostEntityRecording>& drawing, const HostSvgOptions& options)
{
    std::ostringstream out;
    hostWriteSvg(drawing, options, out);
    return out.str();
}

inline std::string giDxfText(const std::vector<HostEntityRecording>& drawing, const HostDxfOptions& options)
{
    std::ostringstream out;
    hostWriteDxf(drawing, options, out);
    return out.str();
}

// Where the drawing sits: the far-from-origin tests move it by a large offset.
inline std::vector<HostEntityRecording> giSampleDrawing(const AcGeVector3d& offset = AcGeVector3d())
{
    HostRecordingDraw draw;
    AcGiWorldGeometry& g = draw.geometry();
    std::vector<HostEntityRecording> entities;
    const auto P = [&](double x, double y, double z) { return AcGePoint3d(x, y, z) + offset; };
    const auto finish = [&](Adesk::UInt64 handle, const char16_t* cls, const char16_t* layer) {
        HostEntityRecording e;
        e.handle = AcDbHandle(handle);
        e.className = cls;
        e.layer = layer;
        e.primitives = draw.takePrimitives();
        entities.push_back(e);
    };

    // A flat polyline at z = 2 and a triangle.
    draw.beginEntity(1, u"Ducts", 35);
    const AcGePoint3d flat[] = {P(0, 0, 2), P(10, 0, 2), P(10, 5, 2), P(0.1, 5.3, 2)};
    g.polyline(4, flat);
    draw.subEntityTraits().setColor(256);
    const AcGePoint3d tri[] = {P(12, 0, 0), P(16, 0, 0), P(14, 3, 0)};
    g.polygon(3, tri);
    finish(0x1A, u"AcDbPolyline", u"Ducts");

    // A polyline that leaves the plane.
    draw.beginEntity(3, u"Ducts", -1);
    const AcGePoint3d rise[] = {P(0, 10, 0), P(5, 10, 1.5), P(5, 15, 3.25)};
    g.polyline(3, rise);
    finish(0x2B, u"AcDb3dPolyline", u"Ducts");

    // Arcs: three-point in plan, centre form in a vertical plane, and clockwise in plan.
    draw.beginEntity(5, u"Arcs&Bends", 50);
    g.circularArc(P(30, 0, 0), P(20 + 10 * std::cos(1.0), 10 * std::sin(1.0), 0), P(20, 10, 0));
    g.circularArc(P(40, 0, 1), 3.0, AcGeVector3d(0, -1, 0), AcGeVector3d(1, 0, 0), 2.5);
    g.circularArc(P(50, 0, 0), P(55, -5, 0), P(60, 0, 0));
    finish(0x3C, u"AcDbArc", u"Arcs&Bends");

    // Circles: in plan, and tilted.
    draw.beginEntity(6, u"Arcs&Bends", -1);
    g.circle(P(70, 0, 0), 4.0, AcGeVector3d(0, 0, 1));
    g.circle(P(80, 0, 0), 2.0, AcGeVector3d(1, 1, 1));
    finish(0x4D, u"AcDbCircle", u"Arcs&Bends");

    // A 3 x 3 mesh with two hidden edges and one hidden face.
    draw.beginEntity(2, u"Mesh", -1);
    std::vector<AcGePoint3d> grid;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.push_back(P(c * 2.0, 20 + r * 2.0, (r == 1 && c == 1) ? 1.0 : 0.0));
    std::vector<Adesk::UInt8> edges(12, AcGi::kAcGiVisible);
    edges[1] = AcGi::kAcGiInvisible;  // row 0, between columns 1 and 2
    edges[10] = AcGi::kAcGiInvisible; // column edge from (1,1) to (2,1)
    std::vector<Adesk::UInt8> faces(4, AcGi::kAcGiVisible);
    faces[3] = AcGi::kAcGiInvisible;
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    AcGiFaceData faceData;
    faceData.setVisibility(faces.data());
    g.mesh(3, 3, grid.data(), &edgeData, &faceData);
    finish(0x5E, u"AcDbPolyFaceMesh", u"Mesh");

    // Text rotated 30 degrees, with characters that need escaping.
    draw.beginEntity(7, u"Text", -1);
    g.text(P(0, 30, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(std::cos(kGiTestPi / 6), std::sin(kGiTestPi / 6), 0), 2.5,
           0.8, 0.0, u"Duct <A> & \"B\" 90%%d \u00fc %%c25");
    finish(0x6F, u"AcDbText", u"Text");
    return entities;
}

// A shell of every face size: a triangle, a planar quad (hidden), a convex pentagon and a face of
// two corners, over eight vertices; edges 2 and 9 hidden. Without visibility all shows.
inline void giDrawSampleShell(AcGiWorldGeometry& g, bool withVisibility = true)
{
    const AcGePoint3d vertices[8] = {{0, 0, 0},    {4, 0, 0}, {4, 3, 0}, {0, 3, 0},
                                     {-2, 1.5, 0}, {0, 6, 1}, {4, 6, 1}, {6, 4.5, 0.5}};
    const Adesk::Int32 faces[] = {3, 0, 1, 2, 4, 0, 2, 3, 4, 5, 3, 2, 7, 6, 5, 2, 1, 7};
    Adesk::UInt8 edges[14];
    std::fill(std::begin(edges), std::end(edges), Adesk::UInt8(AcGi::kAcGiVisible));
    edges[2] = edges[9] = AcGi::kAcGiInvisible;
    Adesk::UInt8 faceShown[4] = {AcGi::kAcGiVisible, AcGi::kAcGiInvisible, AcGi::kAcGiVisible, AcGi::kAcGiVisible};
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges);
    AcGiFaceData faceData;
    faceData.setVisibility(faceShown);
    g.shell(8, vertices, Adesk::UInt32(std::size(faces)), faces, withVisibility ? &edgeData : nullptr,
            withVisibility ? &faceData : nullptr);
}

// Two primitives alike bit for bit in everything their kind uses; their unit vectors (normal,
// start vector, direction) within `unitTolerance`.
inline void expectSamePrimitive(const HostPrimitive& a, const HostPrimitive& b, double unitTolerance = 0.0)
{
    const auto expectUnit = [unitTolerance](const AcGeVector3d& u, const AcGeVector3d& v) {
        EXPECT_NEAR(u.x, v.x, unitTolerance);
        EXPECT_NEAR(u.y, v.y, unitTolerance);
        EXPECT_NEAR(u.z, v.z, unitTolerance);
    };
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.lineWeight, b.lineWeight);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        // Bit for bit: the form keeps doubles exactly.
        EXPECT_EQ(a.points[i].x, b.points[i].x);
        EXPECT_EQ(a.points[i].y, b.points[i].y);
        EXPECT_EQ(a.points[i].z, b.points[i].z);
    }
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.columns, b.columns);
    EXPECT_EQ(a.edgeVisibility, b.edgeVisibility);
    EXPECT_EQ(a.faceVisibility, b.faceVisibility);
    EXPECT_EQ(a.faceList, b.faceList);
    if (a.kind == HostPrimitive::kCircle || a.kind == HostPrimitive::kArc) {
        EXPECT_EQ(a.radius, b.radius);
        expectUnit(a.normal, b.normal);
        EXPECT_EQ(a.sweep, b.sweep);
        expectUnit(a.startVector, b.startVector);
    }
    if (a.kind == HostPrimitive::kText) {
        EXPECT_EQ(a.text, b.text);
        expectUnit(a.direction, b.direction);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.widthFactor, b.widthFactor);
        EXPECT_EQ(a.oblique, b.oblique);
        expectUnit(a.normal, b.normal);
    }
}

inline std::vector<HostPrimitive> giAllPrimitives(const std::vector<HostEntityRecording>& entities)
{
    std::vector<HostPrimitive> all;
    for (const HostEntityRecording& e : entities)
        all.insert(all.end(), e.primitives.begin(), e.primitives.end());
    return all;
}

// Runs a shell command; returns its exit status and standard output.
inline int giRunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        output.append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
