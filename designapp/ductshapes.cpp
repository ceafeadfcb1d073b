// Shells, connection faces and vanes of duct pieces, through the fitting's exported interfaces.
#include "designapp/ductshapes.h"

#include <cmath>
#include <string>

// Turns lists of duct cross-sections into shell meshes for a fitting, and supplies the connectors
// and attributes that go with them. A caller first gets its sections from BendSections or
// StraightSections, or writes them out, then passes them to one of the shell builders. The
// builders cut the outline into lengthwise strips, collect these in a MeshTables and hand the
// tables to GenFitData in one call.
CVector ToCVector(const AcGePoint3d& p) { return CVector(p.x, p.y, p.z); }
CVector ToCVector(const AcGeVector3d& v) { return CVector(v.x, v.y, v.z); }

// The direction comes from the caller because a section doesn't tell its two faces apart: the
// demo's transition passes -x at its inlet and +x at its outlet.
NyFitConnector ConnectorAt(const DuctSection& s, const AcGeVector3d& dir)
{
    NyFitConnector c;
    c.center = ToCVector(s.center);
    c.dir = ToCVector(dir);
    c.widthDir = ToCVector(s.widthDir);
    c.depthDir = ToCVector(s.depthDir);
    c.width = s.width;
    c.depth = s.depth;
    return c;
}

namespace {

// The side tables of the mesh builder are indexed 1 to 36.
struct MeshTables {
    std::string kinds = std::string(kFitMeshSides + 1, ' ');
    std::string types = std::string(kFitMeshSides + 1, ' ');
    std::string skipFlags = std::string(kFitMeshSides + 1, ' ');
    short counts[kFitMeshSides + 1] = {};
    std::vector<std::vector<FitMeshSection>> rows = std::vector<std::vector<FitMeshSection>>(kFitMeshSides + 1);
    int used = 0;

    // At most kFitMeshSides sides fit in one set of tables. The count is taken before the unused
    // entry 0 goes in, so it covers real sections only.
    void addSide(char kind, char type, std::vector<FitMeshSection> sections)
    {
        ++used;
        kinds[used] = kind;
        types[used] = type;
        counts[used] = static_cast<short>(sections.size());
        // Entry 0 of every side is not used.
        sections.insert(sections.begin(), FitMeshSection{});
        rows[used] = std::move(sections);
    }

    // Call this after the last addSide, since the table points into the stored rows. Slots past
    // the last side stay null.
    void build(GenFitData& data)
    {
        const FitMeshSection* table[kFitMeshSides + 1] = {};
        for (int i = 1; i <= used; ++i)
            table[i] = rows[i].data();
        data.BuildMeshes('X', kinds.c_str(), types.c_str(), skipFlags.c_str(), counts, table, 1.0);
    }
};

FitMeshSection SectionOf(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return FitMeshSection{{a.x, a.y, a.z}, {b.x, b.y, b.z}};
}

// Here w and d are signs: for a 36 x 12 section centred at (0, 0, 6), width along y and depth
// along z, (-1, 1) gives (0, -18, 12).
AcGePoint3d Corner(const DuctSection& s, double w, double d)
{
    return s.center + s.widthDir * (w * s.width / 2.0) + s.depthDir * (d * s.depth / 2.0);
}

} // namespace

void BuildRectangularShells(GenFitData& data, const std::vector<DuctSection>& sections, bool closeEnds)
{
    // Corners as (width sign, depth sign) pairs, round the section.
    const double corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    MeshTables tables;
    for (int side = 0; side < 4; ++side) {
        const double* a = corners[side];
        const double* b = corners[(side + 1) % 4];
        std::vector<FitMeshSection> strip;
        for (const DuctSection& s : sections)
            strip.push_back(SectionOf(Corner(s, a[0], a[1]), Corner(s, b[0], b[1])));
        tables.addSide('M', 'S', strip);
    }
    if (closeEnds) {
        for (const DuctSection* s : {&sections.front(), &sections.back()}) {
            // A polygon runs out along row 0 and back along row 1.
            tables.addSide(
                'P', 'S',
                {SectionOf(Corner(*s, -1, 1), Corner(*s, -1, -1)), SectionOf(Corner(*s, 1, 1), Corner(*s, 1, -1))});
        }
    }
    tables.build(data);
}

// The section's width is the diameter and its depth is ignored. With 16 sides each strip spans
// 22.5 degrees.
void BuildRoundShells(GenFitData& data, const std::vector<DuctSection>& sections, int sides)
{
    MeshTables tables;
    for (int k = 0; k < sides; ++k) {
        const double a0 = 2.0 * kAcGePi * k / sides;
        const double a1 = 2.0 * kAcGePi * (k + 1) / sides;
        std::vector<FitMeshSection> strip;
        for (const DuctSection& s : sections) {
            const double r = s.width / 2.0;
            const AcGePoint3d p0 = s.center + s.widthDir * (r * std::cos(a0)) + s.depthDir * (r * std::sin(a0));
            const AcGePoint3d p1 = s.center + s.widthDir * (r * std::cos(a1)) + s.depthDir * (r * std::sin(a1));
            strip.push_back(SectionOf(p0, p1));
        }
        tables.addSide('M', 'S', strip);
    }
    tables.build(data);
}

std::vector<DuctSection> BendSections(const DuctSection& start, const AcGePoint3d& axisPoint, const AcGeVector3d& axis,
                                      double angle, int steps)
{
    std::vector<DuctSection> out;
    for (int i = 0; i <= steps; ++i) {
        const AcGeMatrix3d turn = AcGeMatrix3d::rotation(angle * i / steps, axis, axisPoint);
        DuctSection s = start;
        s.center.transformBy(turn);
        s.widthDir.transformBy(turn);
        s.depthDir.transformBy(turn);
        out.push_back(s);
    }
    return out;
}

std::vector<DuctSection> StraightSections(const DuctSection& from, const DuctSection& to, int steps)
{
    std::vector<DuctSection> out;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Width and depth directions stay those of the first section; only centre and size are
        // blended. From 36 to 24 wide in four steps gives 36, 33, 30, 27, 24.
        DuctSection s = from;
        s.center = from.center + (to.center - from.center) * t;
        s.width = from.width + (to.width - from.width) * t;
        s.depth = from.depth + (to.depth - from.depth) * t;
        out.push_back(s);
    }
    return out;
}

void AddAttribute(SAGenFitting& fitting, const char* name, const char* value)
{
    auto* attribute = new FitAttribute;
    attribute->name = name;
    attribute->value = value;
    fitting.m_attribs.Insert(attribute);
}
