// Proxy graphics: the compact little-endian binary form of a recording (docs/drawing-format.md).
#include <algorithm>
#include "db/dbbytes.h"
#include "gi/giprimgeom.h"

namespace {

// Converts a list of recorded primitives to a byte stream and back. The stream is a signature, a
// version and a count, then each primitive as a common head followed by fields that depend on its
// kind. writePrimitive and readPrimitive must name the same fields in the same order, since
// nothing in the stream labels them. The reader holds one sticky error: after the first failure
// reads yield zeros, so the parsing code runs straight on and tests for failure only at a few
// points.
constexpr Adesk::UInt8 kMagic[4] = {'G', 'I', 'R', 'C'};
constexpr Adesk::UInt16 kVersion = 1;
// Smallest possible primitive: kind, colour, empty layer, lineweight, and an empty point list.
constexpr std::size_t kMinPrimitiveBytes = 1 + 2 + 4 + 4 + 4;

// Writes values of the recording through the host's byte writer.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<Adesk::UInt8>& out) : m_out(out) {}
    void u8(Adesk::UInt8 v) { m_out.num(v); }
    void u16(Adesk::UInt16 v) { m_out.num(v); }
    void u32(Adesk::UInt32 v) { m_out.num(v); }
    void i32(Adesk::Int32 v) { m_out.num(v); }
    void f64(double v) { m_out.num(v); }
    void point(const AcGePoint3d& p)
    {
        f64(p.x);
        f64(p.y);
        f64(p.z);
    }
    void vector(const AcGeVector3d& v)
    {
        f64(v.x);
        f64(v.y);
        f64(v.z);
    }
    void text(const std::u16string& s) { m_out.text(s); }
    void bytes(const std::vector<Adesk::UInt8>& b) { m_out.block(b); }

private:
    HostByteWriter m_out;
};

// Reads through the host's byte reader; the first failure is kept with where it happened, and
// every later read yields zero.
class ByteReader {
public:
    explicit ByteReader(const std::vector<Adesk::UInt8>& in) : m_in(in) {}
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    std::size_t remaining() const { return m_in.left(); }
    void fail(const std::string& what)
    {
        // Later failures are mostly consequences of the first, so they must not overwrite its
        // message or position.
        if (m_error.empty())
            m_error = what + " at byte " + std::to_string(m_in.pos());
    }
    // Before a list of `count` items of at least `itemBytes` each: refuses counts that the
    // remaining bytes cannot hold, so a damaged count never drives a huge allocation.
    bool fits(Adesk::UInt64 count, std::size_t itemBytes, const char* what)
    {
        if (!ok())
            return false;
        // Dividing the remaining bytes avoids the overflow that count * itemBytes could have. With
        // 100 bytes left and 24 to an item, 4 items pass and 5 are refused.
        if (itemBytes != 0 && count > remaining() / itemBytes) {
            fail(std::string(what) + " count " + std::to_string(count) + " exceeds the remaining " +
                 std::to_string(remaining()) + " bytes");
            return false;
        }
        return true;
    }
    Adesk::UInt8 u8() { return value<Adesk::UInt8>("byte"); }
    Adesk::UInt16 u16() { return value<Adesk::UInt16>("16-bit value"); }
    Adesk::UInt32 u32() { return value<Adesk::UInt32>("32-bit value"); }
    Adesk::Int32 i32() { return value<Adesk::Int32>("32-bit value"); }
    double f64() { return value<double>("double"); }
    AcGePoint3d point()
    {
        // Separate declarators are evaluated from left to right, which keeps x, y, z in stream
        // order; as function arguments the three reads would have no fixed order.
        const double x = f64(), y = f64(), z = f64();
        return {x, y, z};
    }
    AcGeVector3d vector()
    {
        const double x = f64(), y = f64(), z = f64();
        return {x, y, z};
    }
    std::u16string text(const char* what)
    {
        const Adesk::UInt32 n = u32();
        std::u16string s;
        // Also returns here when the count itself could not be read, because fits refuses
        // everything after a failure.
        if (!fits(n, 2, what))
            return s;
        s.resize(n);
        m_in.raw(&s[0], std::size_t(n) * sizeof(char16_t));
        return s;
    }
    std::vector<AcGePoint3d> points(Adesk::UInt64 n, const char* what)
    {
        std::vector<AcGePoint3d> pts;
        // A point is three doubles of 8 bytes, hence 24. The check has to precede reserve, which
        // would otherwise trust the count from the stream.
        if (!fits(n, 24, what))
            return pts;
        pts.reserve(std::size_t(n));
        for (Adesk::UInt64 i = 0; i < n; ++i)
            pts.push_back(point());
        return pts;
    }
    std::vector<Adesk::UInt8> bytes(Adesk::UInt64 expected, const char* what)
    {
        const Adesk::UInt32 n = u32();
        std::vector<Adesk::UInt8> b;
        if (!ok())
            return b;
        // A count of zero is accepted for a mesh of whatever size: an empty list means all
        // visible. Any other count must match exactly, as the entries are found by edge or face
        // number.
        if (n != 0 && n != expected) {
            fail(std::string(what) + " count " + std::to_string(n) + " does not match the mesh (" +
                 std::to_string(expected) + ")");
            return b;
        }
        if (!fits(n, 1, what))
            return b;
        b.assign(m_in.here(), m_in.here() + n);
        m_in.skip(n);
        return b;
    }

private:
    template <typename T>
    T value(const char* what)
    {
        T v = 0;
        if (ok() && !m_in.num(v))
            fail(std::string("truncated ") + what);
        return ok() ? v : T(0);
    }
    HostByteReader m_in;
    std::string m_error;
};

void writePrimitive(ByteWriter& w, const HostPrimitive& p)
{
    w.u8(p.kind);
    w.u16(p.color);
    w.text(p.layer);
    w.i32(p.lineWeight);
    switch (p.kind) {
    case HostPrimitive::kPolyline:
    case HostPrimitive::kPolygon:
        w.u32(Adesk::UInt32(p.points.size()));
        for (const AcGePoint3d& pt : p.points)
            w.point(pt);
        break;
    case HostPrimitive::kMesh: {
        // An inconsistent mesh is written empty rather than as bytes no reader accepts.
        const bool consistent = p.points.size() == Adesk::UInt64(p.rows) * p.columns;
        w.u32(consistent ? p.rows : 0);
        w.u32(consistent ? p.columns : 0);
        if (consistent)
            for (const AcGePoint3d& pt : p.points)
                w.point(pt);
        const auto visibility = [&](const std::vector<Adesk::UInt8>& v, Adesk::UInt64 expected) {
            w.bytes(consistent && v.size() == expected ? v : std::vector<Adesk::UInt8>());
        };
        visibility(p.edgeVisibility, hostMeshEdgeCount(p.rows, p.columns));
        visibility(p.faceVisibility, hostMeshFaceCount(p.rows, p.columns));
        break;
    }
    case HostPrimitive::kCircle:
    case HostPrimitive::kArc:
        w.point(p.points.empty() ? AcGePoint3d() : p.points.front());
        w.f64(p.radius);
        w.vector(p.normal);
        if (p.kind == HostPrimitive::kArc) {
            w.vector(p.startVector);
            w.f64(p.sweep);
        }
        break;
    case HostPrimitive::kText:
        w.point(p.points.empty() ? AcGePoint3d() : p.points.front());
        w.vector(p.normal);
        w.vector(p.direction);
        w.f64(p.height);
        w.f64(p.widthFactor);
        w.f64(p.oblique);
        w.text(p.text);
        break;
    case HostPrimitive::kShell: // written as meshes (appendShellAsMeshes)
        break;
    }
}

void readPrimitive(ByteReader& r, HostPrimitive& p)
{
    const Adesk::UInt8 kind = r.u8();
    p.kind = HostPrimitive::Kind(kind);
    if (r.ok() && (kind < HostPrimitive::kPolyline || kind > HostPrimitive::kText)) {
        r.fail("unknown primitive kind " + std::to_string(kind));
        return;
    }
    p.color = r.u16();
    p.layer = r.text("layer name");
    p.lineWeight = r.i32();
    switch (p.kind) {
    case HostPrimitive::kPolyline:
    case HostPrimitive::kPolygon:
        p.points = r.points(r.u32(), "point");
        break;
    case HostPrimitive::kMesh: {
        p.rows = r.u32();
        p.columns = r.u32();
        p.points = r.points(Adesk::UInt64(p.rows) * p.columns, "mesh vertex");
        p.edgeVisibility = r.bytes(hostMeshEdgeCount(p.rows, p.columns), "edge visibility");
        p.faceVisibility = r.bytes(hostMeshFaceCount(p.rows, p.columns), "face visibility");
        break;
    }
    case HostPrimitive::kCircle:
    case HostPrimitive::kArc:
        p.points = {r.point()};
        p.radius = r.f64();
        p.normal = r.vector();
        if (p.kind == HostPrimitive::kArc) {
            p.startVector = r.vector();
            p.sweep = r.f64();
        } else {
            // Not stored: a circle's start vector follows from its normal, as when it was drawn.
            p.startVector = p.normal.perpVector().normal();
            p.sweep = kAcGeTwoPi;
        }
        break;
    case HostPrimitive::kText:
        p.points = {r.point()};
        p.normal = r.vector();
        p.direction = r.vector();
        p.height = r.f64();
        p.widthFactor = r.f64();
        p.oblique = r.f64();
        p.text = r.text("text");
        break;
    case HostPrimitive::kShell: // refused above: the format has none
        break;
    }
}

// The format has no shell: a shell is kept as a 2 x 2 mesh per face, a triangle with its last
// corner twice, a face of more than four corners as the fan of triangles from its first corner
// (its own shape where it is convex), a face of fewer than three with its last corner repeated;
// the shell's edges keep their visibility, the fan's inner edges are hidden.
void appendShellAsMeshes(const HostPrimitive& shell, std::vector<HostPrimitive>& out)
{
    hostForEachShellFace(shell, [&](Adesk::UInt64 face, const Adesk::Int32* corners, Adesk::UInt32 n,
                                    Adesk::UInt64 firstEdge) {
        const auto edgeShown = [&](Adesk::UInt32 k) {
            return hostMeshEdgeVisible(shell, firstEdge + k) ? Adesk::UInt8(AcGi::kAcGiVisible)
                                                             : Adesk::UInt8(AcGi::kAcGiInvisible);
        };
        const Adesk::UInt8 hidden = AcGi::kAcGiInvisible;
        const auto add = [&](Adesk::Int32 a, Adesk::Int32 b, Adesk::Int32 c, Adesk::Int32 d, Adesk::UInt8 ab,
                             Adesk::UInt8 bc, Adesk::UInt8 cd, Adesk::UInt8 da) {
            HostPrimitive& m = out.emplace_back();
            m.kind = HostPrimitive::kMesh;
            m.color = shell.color;
            m.layer = shell.layer;
            m.lineWeight = shell.lineWeight;
            m.rows = m.columns = 2;
            // Grid (0,0) (0,1) (1,0) (1,1): the face's corners a, b, d, c.
            m.points = {shell.points[std::size_t(a)], shell.points[std::size_t(b)], shell.points[std::size_t(d)],
                        shell.points[std::size_t(c)]};
            // Row edges a-b, d-c; column edges a-d, b-c.
            m.edgeVisibility = {ab, cd, da, bc};
            m.faceVisibility = {hostMeshFaceVisible(shell, face) ? Adesk::UInt8(AcGi::kAcGiVisible) : hidden};
        };
        if (n == 4) {
            add(corners[0], corners[1], corners[2], corners[3], edgeShown(0), edgeShown(1), edgeShown(2), edgeShown(3));
        } else if (n <= 3) {
            const Adesk::Int32 b = corners[std::min<Adesk::UInt32>(1, n - 1)];
            const Adesk::Int32 c = corners[n - 1];
            add(corners[0], b, c, c, edgeShown(0), n == 3 ? edgeShown(1) : hidden, hidden, edgeShown(n - 1));
        } else {
            for (Adesk::UInt32 k = 1; k + 1 < n; ++k)
                add(corners[0], corners[k], corners[k + 1], corners[k + 1], k == 1 ? edgeShown(0) : hidden,
                    edgeShown(k), hidden, k + 2 == n ? edgeShown(n - 1) : hidden);
        }
    });
}

void writePrimitives(const std::vector<HostPrimitive>& prims, std::vector<Adesk::UInt8>& out)
{
    out.clear();
    ByteWriter w(out);
    for (Adesk::UInt8 b : kMagic)
        w.u8(b);
    w.u16(kVersion);
    w.u32(Adesk::UInt32(prims.size()));
    for (const HostPrimitive& p : prims)
        writePrimitive(w, p);
}

} // namespace

void hostWriteRecording(const std::vector<HostPrimitive>& prims, std::vector<Adesk::UInt8>& out)
{
    if (std::none_of(prims.begin(), prims.end(),
                     [](const HostPrimitive& p) { return p.kind == HostPrimitive::kShell; })) {
        writePrimitives(prims, out);
        return;
    }
    std::vector<HostPrimitive> kept;
    for (const HostPrimitive& p : prims) {
        if (p.kind == HostPrimitive::kShell)
            appendShellAsMeshes(p, kept);
        else
            kept.push_back(p);
    }
    writePrimitives(kept, out);
}

HostProblemResult hostReadRecording(const std::vector<Adesk::UInt8>& in, std::vector<HostPrimitive>& prims)
{
    prims.clear();
    ByteReader r(in);
    for (Adesk::UInt8 b : kMagic)
        if (r.u8() != b && r.ok())
            r.fail("not proxy graphics (bad signature)");
    const Adesk::UInt16 version = r.u16();
    if (r.ok() && version != kVersion)
        r.fail("unsupported proxy graphics version " + std::to_string(version));
    const Adesk::UInt32 count = r.u32();
    r.fits(count, kMinPrimitiveBytes, "primitive");
    std::vector<HostPrimitive> read;
    for (Adesk::UInt32 i = 0; i < count && r.ok(); ++i) {
        HostPrimitive p;
        readPrimitive(r, p);
        if (!r.ok())
            return hostFailure(AcDb::kProblemDamagedGraphics, "proxy graphics: primitive " + std::to_string(i) + " (" +
                                                                  hostPrimitiveKindName(p.kind) + "): " + r.error());
        read.push_back(std::move(p));
    }
    if (r.ok() && r.remaining() != 0)
        r.fail(std::to_string(r.remaining()) + " bytes after the last primitive");
    if (!r.ok())
        return hostFailure(AcDb::kProblemDamagedGraphics, "proxy graphics: " + r.error());
    prims = std::move(read);
    return HostProblemResult();
}
