// Proxy graphics: the binary form of a recording read back exactly, and damaged bytes refused.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "gi/gimeshfaces.h"
#include "gi/giprimgeom.h"
#include "gi/girecord.h"
#include "test_gi_drawing.h"

namespace {

// Each cast keeps the low eight bits, so the lowest byte comes first whatever the byte order of
// the machine. For example, 0x40000000 becomes 00 00 00 40.
std::vector<Adesk::UInt8> le32(Adesk::UInt32 v)
{
    return {Adesk::UInt8(v), Adesk::UInt8(v >> 8), Adesk::UInt8(v >> 16), Adesk::UInt8(v >> 24)};
}

// Signature, version 1 and a primitive count, then `rest`.
std::vector<Adesk::UInt8> recordingBytes(Adesk::UInt32 count, const std::vector<Adesk::UInt8>& rest)
{
    // The count is written as given and not compared with what follows, which lets the cases below
    // claim more primitives than they hold. The header takes 10 bytes: four of signature, two of
    // version and four of count.
    std::vector<Adesk::UInt8> b = {'G', 'I', 'R', 'C', 1, 0};
    const std::vector<Adesk::UInt8> n = le32(count);
    b.insert(b.end(), n.begin(), n.end());
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// A primitive's common part: kind, colour 7, layer "0", lineweight -1.
std::vector<Adesk::UInt8> primitiveHead(Adesk::UInt8 kind)
{
    // The widths are one byte for the kind, two for the colour, four for the length of the layer
    // name, two for its one character and four for the lineweight, 13 bytes in all. Four 0xff
    // bytes are -1 in two's complement.
    return {kind, 7, 0, 1, 0, 0, 0, '0', 0, 0xff, 0xff, 0xff, 0xff};
}

std::vector<Adesk::UInt8> concat(std::vector<Adesk::UInt8> a, const std::vector<Adesk::UInt8>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(GiProxyGraphics, RoundTripsEveryKindOfPrimitiveExactly)
{
    const std::vector<HostPrimitive> prims = giAllPrimitives(giSampleDrawing(AcGeVector3d(1e7 + 0.1, -3.3, 0.7)));
    ASSERT_EQ(prims.size(), 10u);
    std::vector<Adesk::UInt8> bytes;
    hostWriteRecording(prims, bytes);
    std::vector<HostPrimitive> back;
    const HostProblemResult read = hostReadRecording(bytes, back);
    ASSERT_TRUE(read.ok()) << read.detail;
    EXPECT_TRUE(read.detail.empty());
    ASSERT_EQ(back.size(), prims.size());
    for (std::size_t i = 0; i < prims.size(); ++i) {
        SCOPED_TRACE(i);
        expectSamePrimitive(prims[i], back[i]);
    }

    std::vector<Adesk::UInt8> none;
    hostWriteRecording({}, none);
    EXPECT_TRUE(hostReadRecording(none, back).ok());
    EXPECT_TRUE(back.empty());
}

// The visible edges of a mesh or shell, each as its two ends in order, those of no length left out.
std::multiset<std::pair<std::vector<double>, std::vector<double>>>
visibleSegments(const std::vector<HostPrimitive>& prims)
{
    std::multiset<std::pair<std::vector<double>, std::vector<double>>> out;
    const auto add = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
        std::vector<double> p{a.x, a.y, a.z}, q{b.x, b.y, b.z};
        if (p != q)
            out.insert(p < q ? std::make_pair(p, q) : std::make_pair(q, p));
    };
    for (const HostPrimitive& m : prims) {
        hostForEachShellEdge(m, add);
        if (m.kind != HostPrimitive::kMesh)
            continue;
        const auto at = [&](Adesk::UInt32 r, Adesk::UInt32 c) { return m.points[std::size_t(r) * m.columns + c]; };
        for (Adesk::UInt32 r = 0; r < m.rows; ++r)
            for (Adesk::UInt32 c = 0; c < m.columns; ++c) {
                if (c + 1 < m.columns && hostMeshEdgeVisible(m, hostMeshRowEdge(m, r, c)))
                    add(at(r, c), at(r, c + 1));
                if (r + 1 < m.rows && hostMeshEdgeVisible(m, hostMeshColumnEdge(m, r, c)))
                    add(at(r, c), at(r + 1, c));
            }
    }
    return out;
}

std::vector<std::vector<AcGePoint3d>> facesOf(const std::vector<HostPrimitive>& prims)
{
    std::vector<std::vector<AcGePoint3d>> faces;
    for (const HostPrimitive& p : prims)
        hostMeshFaces(p, faces);
    return faces;
}

// The format has no shell: one is kept as meshes that show its faces and edges.
TEST(GiProxyGraphics, KeepsAShellAsTheMeshesOfItsFaces)
{
    for (const bool withVisibility : {true, false}) {
        SCOPED_TRACE(withVisibility ? "with visibility" : "all shown");
        HostRecordingDraw draw;
        draw.beginEntity(3, u"Shells", 25);
        giDrawSampleShell(draw.geometry(), withVisibility);
        const std::vector<HostPrimitive>& shell = draw.primitives();
        std::vector<Adesk::UInt8> bytes;
        hostWriteRecording(shell, bytes);
        std::vector<HostPrimitive> back;
        const HostProblemResult read = hostReadRecording(bytes, back);
        ASSERT_TRUE(read.ok()) << read.detail;
        // A triangle, a quad, the pentagon's three triangles and the face of two corners.
        ASSERT_EQ(back.size(), 6u);
        for (const HostPrimitive& m : back) {
            EXPECT_EQ(m.kind, HostPrimitive::kMesh);
            EXPECT_EQ(m.rows * m.columns, 4u);
            EXPECT_EQ(m.color, 3);
            EXPECT_EQ(m.layer, u"Shells");
            EXPECT_EQ(m.lineWeight, 25);
        }
        EXPECT_EQ(back[1].faceVisibility[0], withVisibility ? AcGi::kAcGiInvisible : AcGi::kAcGiVisible);
        const auto faces = facesOf(shell);
        EXPECT_EQ(faces.size(), withVisibility ? 4u : 5u) << "the pentagon as three triangles";
        EXPECT_EQ(facesOf(back), faces);
        EXPECT_EQ(visibleSegments(back), visibleSegments(shell));
        EXPECT_EQ(visibleSegments(shell).size(), withVisibility ? 12u : 14u);
    }
}

TEST(GiProxyGraphics, WritesTheDocumentedBytes)
{
    // The example of the proxy graphics in docs/drawing-format.md.
    HostPrimitive line;
    line.points = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
    std::vector<Adesk::UInt8> bytes;
    hostWriteRecording({line}, bytes);
    std::vector<Adesk::UInt8> expected = {'G', 'I', 'R', 'C', 1, 0,    1,    0,    0,    0, 1, 0x00, 0x01, 1,
                                          0,   0,   0,   '0', 0, 0xff, 0xff, 0xff, 0xff, 2, 0, 0,    0};
    expected.resize(expected.size() + 24, 0);
    const Adesk::UInt8 one[8] = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f};
    expected.insert(expected.end(), one, one + 8);
    expected.resize(expected.size() + 16, 0);
    EXPECT_EQ(bytes, expected);
}

TEST(GiProxyGraphics, RefusesDamagedBytesWithAMessage)
{
    const std::vector<Adesk::UInt8> polylineOfOne =
        concat(primitiveHead(1), concat(le32(1), std::vector<Adesk::UInt8>(24, 0)));
    const std::vector<Adesk::UInt8> meshHead = concat(primitiveHead(3), concat(le32(2), le32(2)));
    const std::vector<Adesk::UInt8> meshPoints(4 * 24, 0);
    struct Case {
        const char* name;
        std::vector<Adesk::UInt8> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "truncated"},
        {"not a recording", {'P', 'N', 'G', 0, 1, 0, 0, 0, 0, 0}, "signature"},
        {"later version", {'G', 'I', 'R', 'C', 2, 0, 0, 0, 0, 0}, "version 2"},
        {"huge primitive count", recordingBytes(0xFFFFFFFFu, {}), "exceeds"},
        {"primitive missing", recordingBytes(2, polylineOfOne), "primitive 1"},
        {"unknown kind", recordingBytes(1, concat(primitiveHead(9), le32(0))), "unknown primitive kind 9"},
        {"huge layer name", recordingBytes(1, {1, 7, 0, 0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0, 0, 0, 0, 0}),
         "layer name count"},
        {"huge point count",
         recordingBytes(1, concat(primitiveHead(1), concat(le32(0x40000000u), std::vector<Adesk::UInt8>(48, 0)))),
         "point count"},
        {"mesh rows times columns overflows",
         recordingBytes(1, concat(primitiveHead(3), concat(le32(0xFFFFFFFFu), concat(le32(0xFFFFFFFFu), le32(0))))),
         "mesh vertex count"},
        {"mesh edge flags of another size",
         recordingBytes(1, concat(meshHead, concat(meshPoints, concat(le32(3), {1, 1, 1, 0, 0, 0, 0})))),
         "edge visibility count 3"},
        {"mesh face flags cut short",
         recordingBytes(1, concat(meshHead, concat(meshPoints, concat(le32(0), concat(le32(1), {}))))),
         "face visibility count"},
        {"bytes after the end", concat(recordingBytes(1, polylineOfOne), {0}), "1 bytes after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HostPrimitive> prims(1);
        const HostProblemResult read = hostReadRecording(c.bytes, prims);
        EXPECT_EQ(read.code, AcDb::kProblemDamagedGraphics);
        EXPECT_NE(read.detail.find(c.message), std::string::npos) << read.detail;
        EXPECT_TRUE(prims.empty());
    }
    // The table's well-formed base reads.
    std::vector<HostPrimitive> prims;
    EXPECT_TRUE(hostReadRecording(recordingBytes(1, polylineOfOne), prims).ok());
    EXPECT_TRUE(
        hostReadRecording(
            recordingBytes(1, concat(meshHead, concat(meshPoints, concat(le32(4), concat({1, 0, 1, 1}, le32(0)))))),
            prims)
            .ok());
}

TEST(GiProxyGraphics, EveryTruncationAndEveryCorruptedByteIsHandled)
{
    std::vector<Adesk::UInt8> bytes;
    hostWriteRecording(giAllPrimitives(giSampleDrawing()), bytes);
    std::vector<HostPrimitive> prims;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<Adesk::UInt8> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
        const HostProblemResult read = hostReadRecording(cut, prims);
        ASSERT_TRUE(read.failed()) << "cut at " << n;
        ASSERT_FALSE(read.detail.empty());
    }
    // A changed byte either still reads (it was inside a value) or fails with a message.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<Adesk::UInt8> bad = bytes;
        bad[i] ^= 0xA5;
        if (const HostProblemResult read = hostReadRecording(bad, prims); read.failed()) {
            ASSERT_FALSE(read.detail.empty()) << "byte " << i;
        }
    }
}

} // namespace
