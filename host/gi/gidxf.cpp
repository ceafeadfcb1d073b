// DXF writer of recordings: ASCII R2000 with the tables, blocks and objects a reader expects,
// each primitive as a plain entity of model space or of its entity's own block, each entity's
// mesh and shell faces as polyface meshes.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include "gi/gidxfnames.h"
#include "gi/giprimgeom.h"
#include "gi/giwriters.h"
#include "text/numbertext.h"

namespace {

// Extended data strings hold at most 255 bytes; a cut never splits a \U+XXXX escape.
std::string xdataText(const std::u16string& text)
{
    std::string out = hostDxfText(text);
    constexpr std::size_t kMax = 255;
    if (out.size() <= kMax)
        return out;
    std::size_t cut = kMax;
    const std::size_t escape = out.rfind("\\U+", cut);
    if (escape != std::string::npos && escape + 7 > cut)
        cut = escape;
    return out.substr(0, cut);
}

int dxfLineWeight(int lineWeight)
{
    static const int kValid[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    int best = kValid[0];
    for (int v : kValid)
        if (std::abs(v - lineWeight) < std::abs(best - lineWeight))
            best = v;
    return best;
}

// The object coordinate system of an extrusion direction, by the arbitrary axis rule.
struct Ocs {
    // The three axes are unit vectors at right angles. The normal must have a length: a zero one
    // stays zero and makes all three axes zero.
    AcGeVector3d ax, ay, az;
    explicit Ocs(const AcGeVector3d& normal) : az(normal.normal())
    {
        // Near the z axis the cross product with z almost vanishes and its direction becomes
        // unstable, so the y axis is used instead. Readers rebuild the axes from the extrusion
        // alone, so limit and order of operands must follow the DXF rule exactly. For (0,0,1) this
        // gives the world axes; for (0,0,-1) it gives ax = (-1,0,0) and ay = (0,1,0).
        const double limit = 1.0 / 64.0;
        if (std::fabs(az.x) < limit && std::fabs(az.y) < limit)
            ax = AcGeVector3d::kYAxis.crossProduct(az).normal();
        else
            ax = AcGeVector3d::kZAxis.crossProduct(az).normal();
        ay = az.crossProduct(ax).normal();
    }
    // Compares exactly, because extrusion() may leave the direction out only where the reader's
    // default of (0,0,1) is the very same one.
    bool isWorld() const { return az.x == 0.0 && az.y == 0.0 && az.z == 1.0; }
    AcGePoint3d toOcs(const AcGePoint3d& p) const
    {
        // As the axes are perpendicular unit vectors, dot products give the coordinates; the third
        // is the height along the normal. With normal (0,0,-1) the point (2,3,4) becomes
        // (-2,3,-4).
        const AcGeVector3d v = p.asVector();
        return {v.dotProduct(ax), v.dotProduct(ay), v.dotProduct(az)};
    }
    // Radians from ax towards ay, between -pi and pi; a part of v along the normal has no effect.
    // Callers bring the result into the positive range with degrees360.
    double angleOf(const AcGeVector3d& v) const { return std::atan2(v.dotProduct(ay), v.dotProduct(ax)); }
};

double degrees360(double radians)
{
    // fmod keeps the sign of its first argument, so negative angles need the added turn: -pi/2
    // gives -90 and then 270, while 5 pi/2 gives 450 and then 90. A full turn comes out as 0, so
    // arc() must sort out whole circles beforehand.
    double d = std::fmod(radians * 180.0 / kAcGePi, 360.0);
    if (d < 0.0)
        d += 360.0;
    return d;
}

// Tags to the stream; without one they go nowhere, for the pass that only numbers the handles.
class DxfOut {
public:
    explicit DxfOut(std::ostream* out) : m_out(out) {}
    void tag(int code, const std::string& value)
    {
        if (m_out == nullptr)
            return;
        // "%3d\n": the code right-aligned in three columns.
        char buf[16] = {' ', ' ', ' '};
        char digits[12];
        const std::size_t n = std::size_t(std::to_chars(digits, digits + sizeof digits, code).ptr - digits);
        const std::size_t pad = n < 3 ? 3 - n : 0;
        std::memcpy(buf + pad, digits, n);
        buf[pad + n] = '\n';
        m_out->write(buf, static_cast<std::streamsize>(pad + n + 1));
        m_out->write(value.data(), static_cast<std::streamsize>(value.size()));
        m_out->put('\n');
    }
    void num(int code, double value)
    {
        if (m_out == nullptr)
            return;
        std::string s = hostGeneralText(std::isfinite(value) ? value : 0.0, 17);
        if (s.find_first_of(".eEn") == std::string::npos)
            s += ".0";
        tag(code, s);
    }
    void integer(int code, long long value)
    {
        if (m_out != nullptr)
            tag(code, std::to_string(value));
    }
    void handle(int code, Adesk::UInt64 h)
    {
        if (m_out == nullptr)
            return;
        char buf[24];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
        tag(code, buf);
    }
    void point(int code, const AcGePoint3d& p)
    {
        num(code, p.x);
        num(code + 10, p.y);
        num(code + 20, p.z);
    }

private:
    std::ostream* m_out;
};

// Handles in the order the file needs them; everything is numbered before anything is written
// so that owners can be named ahead of their entries.
struct Handles {
    // Starts at 1 because 0 stands for "no owner" in the file and for the default owner in
    // entityHead. After the last take() it is one above the highest handle in use, which is what
    // $HANDSEED needs.
    Adesk::UInt64 next = 1;
    Adesk::UInt64 take() { return next++; }
};

// An entity written as a block of its own and its insert.
struct OwnBlock {
    std::string name;
    Adesk::UInt64 record = 0; // the block table record
    Adesk::UInt64 begin = 0;  // BLOCK
    Adesk::UInt64 end = 0;    // ENDBLK
};

class DxfWriter {
public:
    DxfWriter(const std::vector<HostEntityRecording>& entities, const HostDxfOptions& options)
        : m_entities(entities), m_options(options), m_layerColors(options.layerColors)
    {
        m_layers.push_back("0");
        for (const HostEntityRecording& e : entities) {
            addLayer(e.layer);
            for (const HostPrimitive& p : e.primitives)
                addLayer(p.layer);
        }
        for (Adesk::UInt64* h : {&m_vportTable,       &m_ltypeTable,  &m_layerTable,   &m_styleTable,
                                 &m_viewTable,        &m_ucsTable,    &m_appidTable,   &m_dimstyleTable,
                                 &m_blockRecordTable, &m_vport,       &m_ltypeByBlock, &m_ltypeByLayer,
                                 &m_ltypeContinuous,  &m_style,       &m_appid,        &m_ownAppid,
                                 &m_dimstyle,         &m_modelRecord, &m_paperRecord,  &m_modelBlock,
                                 &m_modelEnd,         &m_paperBlock,  &m_paperEnd,     &m_rootDict,
                                 &m_groupDict})
            *h = m_handles.take();
        for (std::size_t i = 0; i < m_layers.size(); ++i)
            m_layerHandles.push_back(m_handles.take());
        for (std::size_t i = 0; i < entities.size(); ++i) {
            const HostEntityRecording& e = entities[i];
            if (options.ownBlocks.count(e.handle) == 0)
                continue;
            OwnBlock b;
            const std::string hex = e.handle.asHex();
            // What a layer name may not hold, a block name may not either.
            b.name = m_blockNames.name(std::u16string(hex.begin(), hex.end()) + u"-" + e.className);
            b.record = m_handles.take();
            b.begin = m_handles.take();
            b.end = m_handles.take();
            m_blocks.emplace(i, std::move(b));
        }
        if (options.renamedLayers != nullptr)
            *options.renamedLayers = m_layerNames.renamed();
    }

    void write(std::ostream& stream)
    {
        // The header's handle seed must follow every handle the entities take, and the header
        // comes first: a pass that writes nothing numbers them, then the text is written.
        const Handles start = m_handles;
        DxfOut numbering(nullptr);
        writeBlocks(numbering);
        writeEntities(numbering);
        const Adesk::UInt64 handSeed = m_handles.next;
        m_handles = start;

        DxfOut out(&stream);
        writeHeader(out, handSeed);
        writeTables(out);
        writeBlocks(out);
        writeEntities(out);
        writeObjects(out);
        out.tag(0, "EOF");
    }

private:
    void addLayer(const std::u16string& layer)
    {
        const std::string& name = m_layerNames.name(layer);
        if (std::find(m_layers.begin(), m_layers.end(), name) == m_layers.end()) {
            m_layers.push_back(name);
            const auto it = m_layerColors.find(layer);
            m_layerColorOf[name] = it != m_layerColors.end() ? it->second : 7;
        }
    }

    void writeHeader(DxfOut& out, Adesk::UInt64 handSeed)
    {
        out.tag(0, "SECTION");
        out.tag(2, "HEADER");
        out.tag(9, "$ACADVER");
        out.tag(1, "AC1015");
        out.tag(9, "$DWGCODEPAGE");
        out.tag(3, "ANSI_1252");
        out.tag(9, "$INSUNITS");
        out.integer(70, m_options.insunits);
        out.tag(9, "$MEASUREMENT");
        out.integer(70, m_options.measurement);
        out.tag(9, "$LUNITS");
        out.integer(70, m_options.lunits >= 1 && m_options.lunits <= 5 ? m_options.lunits : 2);
        out.tag(9, "$LUPREC");
        out.integer(70, m_options.luprec >= 0 && m_options.luprec <= 8 ? m_options.luprec : 4);
        AcGePoint3d minPt, maxPt;
        bool any = false;
        for (const HostEntityRecording& e : m_entities)
            hostGrowRecordingExtents(e.primitives, minPt, maxPt, any);
        if (any) {
            out.tag(9, "$EXTMIN");
            out.point(10, minPt);
            out.tag(9, "$EXTMAX");
            out.point(10, maxPt);
        }
        out.tag(9, "$HANDSEED");
        out.handle(5, handSeed);
        out.tag(0, "ENDSEC");
    }

    // Opens a table; the caller writes exactly `count` records after it and then ENDTAB. Owner 0
    // marks the table as standing at the top level.
    void tableHead(DxfOut& out, const char* name, Adesk::UInt64 handle, std::size_t count)
    {
        out.tag(0, "TABLE");
        out.tag(2, name);
        out.handle(5, handle);
        out.handle(330, 0);
        out.tag(100, "AcDbSymbolTable");
        out.integer(70, (long long)count);
    }

    // Writes only what the symbol table records have in common; tags special to a type must follow
    // directly after the call. DIMSTYLE is the exception that carries its handle under code 105
    // instead of 5.
    void record(DxfOut& out, const char* type, Adesk::UInt64 handle, Adesk::UInt64 owner, const char* subclass,
                const std::string& name, int handleCode = 5)
    {
        out.tag(0, type);
        out.handle(handleCode, handle);
        out.handle(330, owner);
        out.tag(100, "AcDbSymbolTableRecord");
        out.tag(100, subclass);
        out.tag(2, name);
        out.integer(70, 0);
    }

    void writeTables(DxfOut& out)
    {
        out.tag(0, "SECTION");
        out.tag(2, "TABLES");

        tableHead(out, "VPORT", m_vportTable, 1);
        record(out, "VPORT", m_vport, m_vportTable, "AcDbViewportTableRecord", "*Active");
        out.num(10, 0.0);
        out.num(20, 0.0);
        out.num(11, 1.0);
        out.num(21, 1.0);
        out.num(12, 0.0);
        out.num(22, 0.0);
        out.num(13, 0.0);
        out.num(23, 0.0);
        out.num(14, 0.5);
        out.num(24, 0.5);
        out.num(15, 0.5);
        out.num(25, 0.5);
        out.point(16, AcGePoint3d(0.0, 0.0, 1.0));
        out.point(17, AcGePoint3d());
        out.num(40, 1000.0);
        out.num(41, 1.34);
        out.num(42, 50.0);
        out.num(43, 0.0);
        out.num(44, 0.0);
        out.num(50, 0.0);
        out.num(51, 0.0);
        out.integer(71, 0);
        out.integer(72, 1000);
        out.integer(73, 1);
        out.integer(74, 3);
        out.integer(75, 0);
        out.integer(76, 0);
        out.integer(77, 0);
        out.integer(78, 0);
        out.tag(0, "ENDTAB");

        tableHead(out, "LTYPE", m_ltypeTable, 3);
        const std::pair<Adesk::UInt64, const char*> ltypes[] = {
            {m_ltypeByBlock, "ByBlock"}, {m_ltypeByLayer, "ByLayer"}, {m_ltypeContinuous, "Continuous"}};
        for (const auto& lt : ltypes) {
            record(out, "LTYPE", lt.first, m_ltypeTable, "AcDbLinetypeTableRecord", lt.second);
            out.tag(3, lt.second == std::string("Continuous") ? "Solid line" : "");
            out.integer(72, 65);
            out.integer(73, 0);
            out.num(40, 0.0);
        }
        out.tag(0, "ENDTAB");

        tableHead(out, "LAYER", m_layerTable, m_layers.size());
        for (std::size_t i = 0; i < m_layers.size(); ++i) {
            record(out, "LAYER", m_layerHandles[i], m_layerTable, "AcDbLayerTableRecord", m_layers[i]);
            const auto it = m_layerColorOf.find(m_layers[i]);
            const int color = it != m_layerColorOf.end() ? it->second : 7;
            out.integer(62, color >= 1 && color <= 255 ? color : 7);
            out.tag(6, "Continuous");
            out.integer(370, -3);
        }
        out.tag(0, "ENDTAB");

        tableHead(out, "STYLE", m_styleTable, 1);
        record(out, "STYLE", m_style, m_styleTable, "AcDbTextStyleTableRecord", "Standard");
        out.num(40, 0.0);
        out.num(41, 1.0);
        out.num(50, 0.0);
        out.integer(71, 0);
        out.num(42, 2.5);
        out.tag(3, "txt");
        out.tag(4, "");
        out.tag(0, "ENDTAB");

        tableHead(out, "VIEW", m_viewTable, 0);
        out.tag(0, "ENDTAB");
        tableHead(out, "UCS", m_ucsTable, 0);
        out.tag(0, "ENDTAB");

        const bool ownApp = !m_options.appName.empty() && m_options.appName != "ACAD";
        tableHead(out, "APPID", m_appidTable, ownApp ? 2 : 1);
        record(out, "APPID", m_appid, m_appidTable, "AcDbRegAppTableRecord", "ACAD");
        if (ownApp)
            record(out, "APPID", m_ownAppid, m_appidTable, "AcDbRegAppTableRecord", m_options.appName);
        out.tag(0, "ENDTAB");

        tableHead(out, "DIMSTYLE", m_dimstyleTable, 1);
        out.tag(100, "AcDbDimStyleTable");
        record(out, "DIMSTYLE", m_dimstyle, m_dimstyleTable, "AcDbDimStyleTableRecord", "Standard", 105);
        out.tag(0, "ENDTAB");

        tableHead(out, "BLOCK_RECORD", m_blockRecordTable, 2 + m_blocks.size());
        record(out, "BLOCK_RECORD", m_modelRecord, m_blockRecordTable, "AcDbBlockTableRecord", "*Model_Space");
        record(out, "BLOCK_RECORD", m_paperRecord, m_blockRecordTable, "AcDbBlockTableRecord", "*Paper_Space");
        for (const auto& entry : m_blocks)
            record(out, "BLOCK_RECORD", entry.second.record, m_blockRecordTable, "AcDbBlockTableRecord",
                   entry.second.name);
        out.tag(0, "ENDTAB");

        out.tag(0, "ENDSEC");
    }

    // A block definition; `contents` writes its entities.
    template <class Contents>
    void block(DxfOut& out, Adesk::UInt64 begin, Adesk::UInt64 end, Adesk::UInt64 owner, const std::string& name,
               Contents contents)
    {
        out.tag(0, "BLOCK");
        out.handle(5, begin);
        out.handle(330, owner);
        out.tag(100, "AcDbEntity");
        out.tag(8, "0");
        out.tag(100, "AcDbBlockBegin");
        out.tag(2, name);
        out.integer(70, 0);
        out.point(10, AcGePoint3d());
        out.tag(3, name);
        out.tag(1, "");
        contents();
        out.tag(0, "ENDBLK");
        out.handle(5, end);
        out.handle(330, owner);
        out.tag(100, "AcDbEntity");
        out.tag(8, "0");
        out.tag(100, "AcDbBlockEnd");
    }

    void writeBlocks(DxfOut& out)
    {
        out.tag(0, "SECTION");
        out.tag(2, "BLOCKS");
        block(out, m_modelBlock, m_modelEnd, m_modelRecord, "*Model_Space", [] {});
        block(out, m_paperBlock, m_paperEnd, m_paperRecord, "*Paper_Space", [] {});
        for (const auto& entry : m_blocks) {
            const OwnBlock& b = entry.second;
            m_space = b.record;
            block(out, b.begin, b.end, b.record, b.name, [&] { entity(out, m_entities[entry.first]); });
        }
        out.tag(0, "ENDSEC");
    }

    // Model space in the entities' order: an entity with a block of its own as its insert.
    void writeEntities(DxfOut& out)
    {
        out.tag(0, "SECTION");
        out.tag(2, "ENTITIES");
        m_space = m_modelRecord;
        for (std::size_t i = 0; i < m_entities.size(); ++i) {
            const auto own = m_blocks.find(i);
            if (own != m_blocks.end())
                insert(out, m_entities[i], own->second);
            else
                entity(out, m_entities[i]);
        }
        out.tag(0, "ENDSEC");
    }

    void insert(DxfOut& out, const HostEntityRecording& e, const OwnBlock& b)
    {
        out.tag(0, "INSERT");
        out.handle(5, m_handles.take());
        out.handle(330, m_modelRecord);
        out.tag(100, "AcDbEntity");
        out.tag(8, m_layerNames.name(e.layer));
        out.tag(100, "AcDbBlockReference");
        out.tag(2, b.name);
        out.point(10, AcGePoint3d());
        if (m_options.appName.empty())
            return;
        out.tag(1001, m_options.appName);
        out.tag(1000, e.handle.asHex());
        out.tag(1000, xdataText(e.className));
        if (!e.name.empty())
            out.tag(1000, xdataText(e.name));
    }

    void writeObjects(DxfOut& out)
    {
        out.tag(0, "SECTION");
        out.tag(2, "OBJECTS");
        // The root dictionary must be the first object, as readers find it by position. It pairs
        // the name ACAD_GROUP with the handle of the second dictionary, which names the root as
        // its owner and is empty.
        out.tag(0, "DICTIONARY");
        out.handle(5, m_rootDict);
        out.handle(330, 0);
        out.tag(100, "AcDbDictionary");
        out.integer(281, 1);
        out.tag(3, "ACAD_GROUP");
        out.handle(350, m_groupDict);
        out.tag(0, "DICTIONARY");
        out.handle(5, m_groupDict);
        out.handle(330, m_rootDict);
        out.tag(100, "AcDbDictionary");
        out.integer(281, 1);
        out.tag(0, "ENDSEC");
    }

    // The common part of a model-space entity; returns its handle.
    Adesk::UInt64 entityHead(DxfOut& out, const char* type, const HostPrimitive& p, Adesk::UInt64 owner = 0)
    {
        const Adesk::UInt64 h = m_handles.take();
        out.tag(0, type);
        out.handle(5, h);
        out.handle(330, owner != 0 ? owner : m_space);
        out.tag(100, "AcDbEntity");
        out.tag(8, m_layerNames.name(p.layer));
        out.integer(62, p.color <= AcDb::kColorByLayer ? p.color : AcDb::kColorByLayer);
        if (p.lineWeight >= 0)
            out.integer(370, dxfLineWeight(p.lineWeight));
        return h;
    }

    void extrusion(DxfOut& out, const Ocs& ocs)
    {
        if (!ocs.isWorld())
            out.point(210, AcGePoint3d(ocs.az.x, ocs.az.y, ocs.az.z));
    }

    void primitive(DxfOut& out, const HostPrimitive& p)
    {
        if (p.points.empty())
            return;
        switch (p.kind) {
        case HostPrimitive::kPolyline:
        case HostPrimitive::kPolygon:
            polyline(out, p, p.points, p.kind == HostPrimitive::kPolygon);
            break;
        case HostPrimitive::kMesh:
            mesh(out, p);
            break;
        case HostPrimitive::kShell:
            hostForEachShellEdge(p, [&](const AcGePoint3d& a, const AcGePoint3d& b) { line(out, p, a, b); });
            break;
        case HostPrimitive::kCircle:
        case HostPrimitive::kArc:
            arc(out, p);
            break;
        case HostPrimitive::kText:
            text(out, p);
            break;
        }
    }

    // In the XY plane at one height: LWPOLYLINE (coordinates kept exactly, the height as its
    // elevation); otherwise a 3-D POLYLINE with its vertices.
    void polyline(DxfOut& out, const HostPrimitive& p, const std::vector<AcGePoint3d>& pts, bool closed)
    {
        // A polyline through one point only (a node) is a point, as the SVG draws it.
        if (!closed && std::all_of(pts.begin(), pts.end(), [&](const AcGePoint3d& q) { return q == pts.front(); })) {
            entityHead(out, "POINT", p);
            out.tag(100, "AcDbPoint");
            out.point(10, pts.front());
            return;
        }
        const bool flat =
            std::all_of(pts.begin(), pts.end(), [&](const AcGePoint3d& q) { return q.z == pts.front().z; });
        if (flat) {
            entityHead(out, "LWPOLYLINE", p);
            out.tag(100, "AcDbPolyline");
            out.integer(90, (long long)pts.size());
            out.integer(70, closed ? 1 : 0);
            if (pts.front().z != 0.0)
                out.num(38, pts.front().z);
            for (const AcGePoint3d& q : pts) {
                out.num(10, q.x);
                out.num(20, q.y);
            }
            return;
        }
        const Adesk::UInt64 owner = polylineHead(out, p, "AcDb3dPolyline", closed ? 9 : 8);
        for (const AcGePoint3d& q : pts)
            vertex(out, p, owner, "AcDb3dPolylineVertex", q, 32);
        seqend(out, p, owner);
    }

    // A POLYLINE's own part, before its vertices; returns its handle.
    Adesk::UInt64 polylineHead(DxfOut& out, const HostPrimitive& p, const char* subclass, int flags)
    {
        const Adesk::UInt64 owner = entityHead(out, "POLYLINE", p);
        out.tag(100, subclass);
        out.integer(66, 1);
        out.point(10, AcGePoint3d());
        out.integer(70, flags);
        return owner;
    }

    void vertex(DxfOut& out, const HostPrimitive& p, Adesk::UInt64 owner, const char* subclass, const AcGePoint3d& at,
                int flags)
    {
        entityHead(out, "VERTEX", p, owner);
        out.tag(100, "AcDbVertex");
        out.tag(100, subclass);
        out.point(10, at);
        out.integer(70, flags);
    }

    void seqend(DxfOut& out, const HostPrimitive& p, Adesk::UInt64 owner)
    {
        out.tag(0, "SEQEND");
        out.handle(5, m_handles.take());
        out.handle(330, owner);
        out.tag(100, "AcDbEntity");
        out.tag(8, m_layerNames.name(p.layer));
    }

    static bool hasFaces(const HostPrimitive& p)
    {
        return (p.kind == HostPrimitive::kMesh && hostMeshFaceCount(p.rows, p.columns) > 0 &&
                p.points.size() == std::size_t(p.rows) * p.columns) ||
               (p.kind == HostPrimitive::kShell && !p.faceList.empty());
    }

    // The visible faces of a mesh or shell in order, each as `face(corners, edgeVisible, count)`:
    // a mesh's as quads; a shell's of three or four corners as they are, one of more as the fan
    // of triangles from its first corner (inner edges hidden), one of fewer left out.
    template <typename Face>
    static void forEachFace(const HostPrimitive& m, Face&& face)
    {
        if (m.kind == HostPrimitive::kShell) {
            hostForEachShellFace(
                m, [&](Adesk::UInt64 number, const Adesk::Int32* corners, Adesk::UInt32 n, Adesk::UInt64 first) {
                    if (n < 3 || !hostMeshFaceVisible(m, number))
                        return;
                    const auto at = [&](Adesk::UInt32 k) { return m.points[std::size_t(corners[k])]; };
                    const auto shown = [&](Adesk::UInt32 k) { return hostMeshEdgeVisible(m, first + k); };
                    if (n <= 4) {
                        const AcGePoint3d corner[4] = {at(0), at(1), at(2), at(n - 1)};
                        const bool visible[4] = {shown(0), shown(1), shown(2), shown(n - 1)};
                        face(corner, visible, int(n));
                        return;
                    }
                    for (Adesk::UInt32 k = 1; k + 1 < n; ++k) {
                        const AcGePoint3d corner[4] = {at(0), at(k), at(k + 1), at(k + 1)};
                        const bool visible[4] = {k == 1 && shown(0), shown(k), k + 2 == n && shown(n - 1), false};
                        face(corner, visible, 3);
                    }
                });
            return;
        }
        hostForEachMeshFace(m, [&](Adesk::UInt64 r, Adesk::UInt64 c, const AcGePoint3d* corner) {
            const bool visible[4] = {hostMeshEdgeVisible(m, hostMeshRowEdge(m, r, c)),
                                     hostMeshEdgeVisible(m, hostMeshColumnEdge(m, r, c + 1)),
                                     hostMeshEdgeVisible(m, hostMeshRowEdge(m, r + 1, c)),
                                     hostMeshEdgeVisible(m, hostMeshColumnEdge(m, r, c))};
            face(corner, visible, 4);
        });
    }

    // An entity's primitives in order, a mesh or shell as the lines of its visible edges (what viewers
    // that draw no surface show); the faces of its meshes after them, gathered by traits into
    // polyface meshes, which other viewers draw as the surface they are (3DFACEs with hidden
    // edges read there as hatched strips).
    void entity(DxfOut& out, const HostEntityRecording& e)
    {
        std::vector<const HostPrimitive*> meshes;
        for (const HostPrimitive& p : e.primitives) {
            if (hasFaces(p))
                meshes.push_back(&p);
            primitive(out, p);
        }
        std::vector<bool> done(meshes.size(), false);
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            if (done[i])
                continue;
            std::vector<const HostPrimitive*> group;
            for (std::size_t j = i; j < meshes.size(); ++j)
                if (!done[j] && sameTraits(*meshes[i], *meshes[j])) {
                    group.push_back(meshes[j]);
                    done[j] = true;
                }
            polyface(out, group);
        }
    }

    static bool sameTraits(const HostPrimitive& a, const HostPrimitive& b)
    {
        return a.color == b.color && a.layer == b.layer && a.lineWeight == b.lineWeight;
    }

    // A polyface mesh's faces: corners as 1-based vertex numbers, negative where the edge from
    // that corner on is hidden.
    struct PolyfaceFace {
        // Only the first `count` entries are set, 3 for a triangle or 4 for a quad.
        std::array<long long, 4> corners{};
        int count = 0;
    };

    // The visible faces of meshes sharing their traits, vertices shared by position. The format
    // counts vertices and faces in 16 bits: a larger mesh is written as several.
    void polyface(DxfOut& out, const std::vector<const HostPrimitive*>& meshes)
    {
        constexpr std::size_t kMaxCount = 32767;
        std::vector<AcGePoint3d> vertices;
        std::map<std::array<double, 3>, long long> numbers;
        std::vector<PolyfaceFace> faces;
        const auto flush = [&]() {
            if (!faces.empty())
                polyfaceEntity(out, *meshes.front(), vertices, faces);
            vertices.clear();
            numbers.clear();
            faces.clear();
        };
        const auto number = [&](const AcGePoint3d& p) {
            const auto found = numbers.emplace(std::array<double, 3>{p.x, p.y, p.z}, (long long)vertices.size() + 1);
            if (found.second)
                vertices.push_back(p);
            return found.first->second;
        };
        for (const HostPrimitive* m : meshes) {
            forEachFace(*m, [&](const AcGePoint3d* corner, const bool* visible, int count) {
                if (vertices.size() + 4 > kMaxCount || faces.size() + 1 > kMaxCount)
                    flush();
                long long n[4];
                for (int k = 0; k < count; ++k)
                    n[k] = number(corner[k]);
                // A corner repeated by the next one (a triangle drawn as a quad) goes; the
                // edge from the corner kept is the one that leaves the repeated pair.
                PolyfaceFace face;
                for (int k = 0; k < count; ++k)
                    if (n[k] != n[(k + 1) % count])
                        face.corners[std::size_t(face.count++)] = visible[k] ? n[k] : -n[k];
                if (face.count >= 3)
                    faces.push_back(face);
            });
        }
        flush();
    }

    void polyfaceEntity(DxfOut& out, const HostPrimitive& traits, const std::vector<AcGePoint3d>& vertices,
                        const std::vector<PolyfaceFace>& faces)
    {
        const Adesk::UInt64 owner = polylineHead(out, traits, "AcDbPolyFaceMesh", 64);
        out.integer(71, (long long)vertices.size());
        out.integer(72, (long long)faces.size());
        for (const AcGePoint3d& v : vertices)
            vertex(out, traits, owner, "AcDbPolyFaceMeshVertex", v, 192);
        for (const PolyfaceFace& f : faces) {
            entityHead(out, "VERTEX", traits, owner);
            out.tag(100, "AcDbFaceRecord");
            out.point(10, AcGePoint3d());
            out.integer(70, 128);
            for (int k = 0; k < f.count; ++k)
                out.integer(71 + k, f.corners[std::size_t(k)]);
        }
        seqend(out, traits, owner);
    }

    // A mesh as LINEs along its visible edges.
    void mesh(DxfOut& out, const HostPrimitive& m)
    {
        if (m.points.size() != std::size_t(m.rows) * m.columns)
            return;
        const auto at = [&](Adesk::UInt64 r, Adesk::UInt64 c) { return m.points[std::size_t(r * m.columns + c)]; };
        for (Adesk::UInt64 r = 0; r < m.rows; ++r)
            for (Adesk::UInt64 c = 0; c < m.columns; ++c) {
                if (c + 1 < m.columns && hostMeshEdgeVisible(m, hostMeshRowEdge(m, r, c)))
                    line(out, m, at(r, c), at(r, c + 1));
                if (r + 1 < m.rows && hostMeshEdgeVisible(m, hostMeshColumnEdge(m, r, c)))
                    line(out, m, at(r, c), at(r + 1, c));
            }
    }

    void line(DxfOut& out, const HostPrimitive& p, const AcGePoint3d& a, const AcGePoint3d& b)
    {
        entityHead(out, "LINE", p);
        out.tag(100, "AcDbLine");
        out.point(10, a);
        out.point(11, b);
    }

    // In the XY plane, facing up or down.
    static bool isPlan(const AcGeVector3d& normal) { return normal.x == 0.0 && normal.y == 0.0 && normal.z != 0.0; }

    // ARC runs anticlockwise about its extrusion from its start angle to its end, so a clockwise
    // arc is written from its end to its start. A plan arc or circle is written about +Z, facing
    // down or not: readers without 3-D apply no extrusion to the angles.
    void arc(DxfOut& out, const HostPrimitive& p)
    {
        const bool circle = p.kind == HostPrimitive::kCircle || std::fabs(p.sweep) >= kAcGeTwoPi;
        if (!circle && p.sweep == 0.0)
            return; // a zero sweep draws nothing; as an ARC it would read as a whole circle
        const bool plan = isPlan(p.normal);
        const Ocs ocs(plan ? AcGeVector3d::kZAxis : p.normal);
        entityHead(out, circle ? "CIRCLE" : "ARC", p);
        out.tag(100, "AcDbCircle");
        out.point(10, ocs.toOcs(p.points.front()));
        out.num(40, p.radius);
        extrusion(out, ocs);
        if (circle)
            return;
        const double sweep = plan && p.normal.z < 0.0 ? -p.sweep : p.sweep;
        const double start = ocs.angleOf(p.startVector);
        out.tag(100, "AcDbArc");
        out.num(50, degrees360(sweep > 0.0 ? start : start + sweep));
        out.num(51, degrees360(sweep > 0.0 ? start + sweep : start));
    }

    // A plan text facing down is written facing up and upside down (mirrored about its
    // baseline), the same letters in the same place for readers that apply no extrusion.
    void text(DxfOut& out, const HostPrimitive& p)
    {
        const bool facingDown = isPlan(p.normal) && p.normal.z < 0.0;
        const Ocs ocs(facingDown ? AcGeVector3d::kZAxis : p.normal);
        entityHead(out, "TEXT", p);
        out.tag(100, "AcDbText");
        out.point(10, ocs.toOcs(p.points.front()));
        out.num(40, p.height);
        out.tag(1, hostDxfText(p.text));
        out.num(50, degrees360(ocs.angleOf(p.direction)));
        out.num(41, p.widthFactor);
        out.num(51, degrees360(p.oblique));
        out.tag(7, "Standard");
        if (facingDown)
            out.integer(71, 4);
        extrusion(out, ocs);
        out.tag(100, "AcDbText");
    }

    const std::vector<HostEntityRecording>& m_entities;
    const HostDxfOptions& m_options;
    const std::map<std::u16string, Adesk::UInt16>& m_layerColors;
    HostDxfNames m_layerNames{{"0"}};
    HostDxfNames m_blockNames{{"*MODEL_SPACE", "*PAPER_SPACE"}};
    std::vector<std::string> m_layers;
    std::map<std::string, int> m_layerColorOf;
    std::vector<Adesk::UInt64> m_layerHandles;
    Handles m_handles;
    Adesk::UInt64 m_vportTable = 0, m_ltypeTable = 0, m_layerTable = 0, m_styleTable = 0, m_viewTable = 0,
                  m_ucsTable = 0, m_appidTable = 0, m_dimstyleTable = 0, m_blockRecordTable = 0;
    Adesk::UInt64 m_vport = 0, m_ltypeByBlock = 0, m_ltypeByLayer = 0, m_ltypeContinuous = 0, m_style = 0, m_appid = 0,
                  m_ownAppid = 0, m_dimstyle = 0, m_modelRecord = 0, m_paperRecord = 0;
    Adesk::UInt64 m_modelBlock = 0, m_modelEnd = 0, m_paperBlock = 0, m_paperEnd = 0, m_rootDict = 0, m_groupDict = 0;
    std::map<std::size_t, OwnBlock> m_blocks; // by the entity's index
    Adesk::UInt64 m_space = 0;                // the block record entities go into
};

} // namespace

void hostWriteDxf(const std::vector<HostEntityRecording>& entities, const HostDxfOptions& options, std::ostream& out)
{
    DxfWriter(entities, options).write(out);
}
