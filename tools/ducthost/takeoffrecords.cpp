// Reading the takeoff's facts from entities' filed records, item by item and typed, so that a
// record of another layout answers nothing rather than wrong numbers.
#include "takeoffrecords.h"

#include <string>
#include <vector>

#include "db/dbentity.h"
#include "gi/gimeshfaces.h"
#include "recorditems.h"

namespace {

// Reads a record's items in order; the first item of another type than asked stops it for good.
class ItemCursor {
public:
    explicit ItemCursor(const std::vector<HostFilerItem>& items) : m_items(items) {}
    bool ok() const { return m_ok; }
    std::size_t left() const { return m_items.size() - m_at; }

    template <typename T>
    T next()
    {
        T value{};
        if (m_ok && m_at < m_items.size() && m_items[m_at].get(value))
            ++m_at;
        else
            m_ok = false;
        return value;
    }
    // Passes over `count` items of `type` (ids: any of the four id types).
    void skip(AcDb::FilerItemType type, long long count)
    {
        for (long long i = 0; i < count && m_ok; ++i) {
            if (m_at < m_items.size() && m_items[m_at].type == type)
                ++m_at;
            else
                m_ok = false;
        }
    }
    // The count of a list that follows: negative is a damaged record.
    long long count()
    {
        const Adesk::Int32 n = next<Adesk::Int32>();
        if (n < 0)
            m_ok = false;
        return m_ok ? n : 0;
    }

private:
    const std::vector<HostFilerItem>& m_items;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// The common leading items of AcDbObject and AcDbEntity.
void skipEntityItems(ItemCursor& in)
{
    in.skip(AcDb::kItemSoftPointerId, in.next<Adesk::UInt32>());
    in.next<std::u16string>(); // layer
    in.next<Adesk::UInt16>();  // colour
    in.next<std::u16string>(); // linetype
    in.next<double>();         // linetype scale
    in.next<Adesk::Int32>();   // lineweight
    in.next<Adesk::UInt8>();   // visibility
}

// Twice a planar polygon's area is the length of the sum of its edges' cross products.
double polygonArea(const std::vector<AcGePoint3d>& corners)
{
    AcGeVector3d sum(0, 0, 0);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const AcGeVector3d a = corners[i].asVector();
        const AcGeVector3d b = corners[(i + 1) % corners.size()].asVector();
        sum += a.crossProduct(b);
    }
    return sum.length() * 0.5;
}

// One shell: a closed polygon (kind P) or a strip of two rows, as the shell draws it: a mesh
// of count/2 rows of two, whose faces are the host's (a quad out of its plane is two triangles).
double readShellArea(ItemCursor& in)
{
    in.next<Adesk::Int32>(); // type
    const Adesk::Int32 kind = in.next<Adesk::Int32>();
    const long long count = in.count();
    std::vector<AcGePoint3d> points;
    for (long long i = 0; i < count && in.ok(); ++i)
        points.push_back(in.next<AcGePoint3d>());
    if (!in.ok() || points.empty())
        return 0.0;
    if (kind == 'P')
        return polygonArea(points);
    HostPrimitive mesh;
    mesh.kind = HostPrimitive::kMesh;
    mesh.rows = static_cast<Adesk::UInt32>(points.size() / 2);
    mesh.columns = 2;
    points.resize(std::size_t(mesh.rows) * 2); // an odd strip draws its whole columns
    mesh.points = std::move(points);
    std::vector<std::vector<AcGePoint3d>> faces;
    hostMeshFaces(mesh, faces);
    double area = 0.0;
    for (const auto& face : faces)
        area += polygonArea(face);
    return area;
}

double readShellsArea(ItemCursor& in)
{
    const long long shells = in.count();
    double area = 0.0;
    for (long long i = 0; i < shells && in.ok(); ++i)
        area += readShellArea(in);
    return area;
}

// The record's items, or none when it was not written whole.
bool recordOf(const AcDbEntity* ent, RecordItems& record)
{
    record = recordItemsOf(ent);
    return record.status == Acad::eOk && record.split.ok();
}

// A cursor at the class's own items of the record, past the entity's; none when not written whole.
std::optional<ItemCursor> classItemsOf(const AcDbEntity* ent, RecordItems& record)
{
    if (!recordOf(ent, record))
        return std::nullopt;
    ItemCursor in(record.items);
    skipEntityItems(in);
    return in;
}

} // namespace

std::optional<FittingRecordFacts> genFittingRecordFacts(const AcDbEntity* ent)
{
    RecordItems record;
    std::optional<ItemCursor> cursor = classItemsOf(ent, record);
    if (!cursor)
        return std::nullopt;
    ItemCursor& in = *cursor;
    in.next<Adesk::Int32>();      // version
    in.next<double>();            // size
    in.skip(AcDb::kItemBytes, 2); // the side tables
    FittingRecordFacts facts;
    const long long vanes = in.count();
    in.skip(AcDb::kItemBytes, vanes);
    in.skip(AcDb::kItemBytes, in.count()); // outline points
    facts.shellArea = readShellsArea(in);
    const long long connections = in.count();
    if (!in.ok())
        return std::nullopt;
    facts.vanes = static_cast<int>(vanes);
    facts.connections = static_cast<int>(connections);
    return facts;
}

std::optional<double> linerShellArea(const AcDbEntity* ent)
{
    RecordItems record;
    std::optional<ItemCursor> cursor = classItemsOf(ent, record);
    if (!cursor)
        return std::nullopt;
    ItemCursor& in = *cursor;
    in.next<Adesk::Int32>(); // version
    const double area = readShellsArea(in);
    return in.ok() ? std::optional<double>(area) : std::nullopt;
}

std::optional<double> faceRecordArea(const AcDbEntity* ent)
{
    RecordItems record;
    std::optional<ItemCursor> cursor = classItemsOf(ent, record);
    if (!cursor)
        return std::nullopt;
    ItemCursor& in = *cursor;
    std::vector<AcGePoint3d> corners;
    for (int i = 0; i < 4; ++i)
        corners.push_back(in.next<AcGePoint3d>());
    if (!in.ok())
        return std::nullopt;
    // Drawn as the triangles 0-1-2 and 0-2-3; a three-sided face repeats its third corner.
    return polygonArea({corners[0], corners[1], corners[2]}) + polygonArea({corners[0], corners[2], corners[3]});
}

std::optional<FlexRecordFacts> flexRecordFacts(const AcDbEntity* ent)
{
    RecordItems record;
    if (!recordOf(ent, record) || record.items.size() < 3)
        return std::nullopt;
    // The class's own items close the record, after the swept surface's.
    const std::vector<HostFilerItem> own(record.items.end() - 3, record.items.end());
    ItemCursor in(own);
    in.next<Adesk::UInt32>(); // version
    FlexRecordFacts facts;
    facts.length = in.next<double>();
    facts.radius = in.next<double>();
    return in.ok() ? std::optional<FlexRecordFacts>(facts) : std::nullopt;
}
