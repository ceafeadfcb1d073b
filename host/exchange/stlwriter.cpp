// STL: ASCII, one solid holding the triangles of every part (a file of several solids is one that
// many readers refuse), named after the part when there is one. Bodies are triangulated by the
// modeller (a closed solid comes out closed: neighbouring faces share their edges' points); faces
// are split into triangles. STL has no unit: the coordinates are the drawing's own.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include "brep/brepbody.h"
#include "exchange/exchange.h"

namespace hostexchange {
namespace {

// Vertices as the file holds them (single precision), so that the checks below see what a
// reader sees.
using Vertex = std::array<float, 3>;

class StlOut {
public:
    explicit StlOut(const char* path) : m_out(path, std::ios::binary | std::ios::trunc) {}
    bool good() const { return m_out.good(); }
    void begin(const std::string& name) { m_out << "solid " << oneLineName(name) << '\n'; }
    void end(const std::string& name) { m_out << "endsolid " << oneLineName(name) << '\n'; }

    // Leaves out triangles a reader would call degenerate: two corners alike, or no area.
    void triangle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c)
    {
        const Vertex v[3] = {vertex(a), vertex(b), vertex(c)};
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0])
            return;
        const double u[3] = {double(v[1][0]) - v[0][0], double(v[1][1]) - v[0][1], double(v[1][2]) - v[0][2]};
        const double w[3] = {double(v[2][0]) - v[0][0], double(v[2][1]) - v[0][1], double(v[2][2]) - v[0][2]};
        double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0.0))
            return;
        char buf[256];
        std::snprintf(buf, sizeof buf, "facet normal %.9g %.9g %.9g\n outer loop\n", n[0] / length, n[1] / length,
                      n[2] / length);
        m_out << buf;
        for (const Vertex& p : v) {
            std::snprintf(buf, sizeof buf, "  vertex %.9g %.9g %.9g\n", double(p[0]), double(p[1]), double(p[2]));
            m_out << buf;
        }
        m_out << " endloop\nendfacet\n";
    }
    bool close()
    {
        m_out.close();
        return !m_out.fail();
    }

private:
    static Vertex vertex(const AcGePoint3d& p) { return {float(p.x), float(p.y), float(p.z)}; }
    std::ofstream m_out;
};

AcGePoint3d toPoint(const gp_Pnt& p) { return AcGePoint3d(p.X(), p.Y(), p.Z()); }

// Triangles of one body at most (a sound body needs some thousands at the deflection below), so
// that the file stays within tens of megabytes per body.
constexpr std::size_t kMaxBodyTriangles = std::size_t(1) << 19;

// A copy is meshed, so the body's own triangulation (kept for drawing) stays as it was. A body
// whose mesh has more triangles than the cap is not written.
bool bodyTriangles(const TopoDS_Shape& body, StlOut& out)
{
    Bnd_Box box;
    BRepBndLib::Add(body, box);
    if (box.IsVoid())
        return false;
    const TopoDS_Shape shape = BRepBuilderAPI_Copy(body, Standard_True, Standard_False).Shape();
    BRepMesh_IncrementalMesh mesh(shape, std::sqrt(box.SquareExtent()) * 1e-3, Standard_False, 0.2, Standard_False);
    std::size_t count = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (!tri.IsNull())
            count += static_cast<std::size_t>(tri->NbTriangles());
    }
    if (count > kMaxBodyTriangles)
        return false;
    hostbrep::shapeTriangles(shape, [&](const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
        out.triangle(toPoint(a), toPoint(b), toPoint(c));
    });
    return true;
}

} // namespace

Acad::ErrorStatus writeStl(const HostExchangeJob& job)
{
    StlOut out(job.path);
    if (!out.good())
        return Acad::eFileAccessErr;
    int written = 0;
    const std::string name =
        job.parts.size() == 1 ? job.parts.front().name : std::to_string(job.parts.size()) + " parts";
    out.begin(name);
    for (const HostExchangePart& part : job.parts) {
        if (!part.shape.IsNull()) {
            written += bodyTriangles(part.shape, out) ? 1 : 0;
        } else if (part.faces != nullptr) {
            for (const std::vector<AcGePoint3d>& polygon : *part.faces)
                for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
                    out.triangle(polygon[0], polygon[i], polygon[i + 1]);
            ++written;
        }
    }
    out.end(name);
    if (!out.close())
        return Acad::eFileAccessErr;
    return written > 0 ? Acad::eOk : Acad::eInvalidInput;
}

} // namespace hostexchange
