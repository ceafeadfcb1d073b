// The viewer page's geometry as one array of floats, views sharing what they draw alike.
#include "pagegeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "db/dbcolor.h"
#include "gi/giprimgeom.h"
#include "gi/giwriters.h"
#include "text/codepage.h"

namespace {

// Counts are floats, exact below this.
constexpr std::size_t kMaxCount = std::size_t(1) << 24;

// Numbers of a primitive after its header.
std::size_t payloadSize(int kind, std::size_t count)
{
    switch (kind) {
    case PageGeometry::kLines:
    case PageGeometry::kClosed:
        return 3 * count;
    case PageGeometry::kSegments:
        return 6 * count;
    case PageGeometry::kTriangles:
        return 9 * count;
    case PageGeometry::kArc:
        return 10;
    case PageGeometry::kText:
        return 11;
    default:
        return 3;
    }
}

std::size_t primitiveSize(const float* at)
{
    return 4 + payloadSize(static_cast<int>(at[0]), static_cast<std::size_t>(at[3]));
}

// FNV-1a over the numbers' bytes, the count mixed in.
std::uint64_t hashOf(const float* at, std::size_t count)
{
    std::uint64_t h = 14695981039346656037ull ^ count;
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    for (std::size_t i = 0; i < count * sizeof(float); ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The numbers handed on at a time: a part of the page of about 4 MB.
constexpr std::size_t kPartFloats = std::size_t(1) << 20;

// Lineweights are hundredths of a millimetre; at 96 px per inch, never thinner than 1 px.
float strokePx(const HostPrimitive& p)
{
    return p.lineWeight > 0 ? float(std::max(1.0, p.lineWeight / 100.0 * 96.0 / 25.4)) : 1.0f;
}

// A polyline through one point only: a node, a point without thickness.
bool isDot(const HostPrimitive& p)
{
    if (p.kind != HostPrimitive::kPolyline)
        return false;
    return std::all_of(p.points.begin(), p.points.end(), [&](const AcGePoint3d& q) { return q == p.points.front(); });
}

} // namespace

PageGeometry::PageGeometry(const std::map<std::u16string, Adesk::UInt16>& layerColors,
                           std::function<void(const std::vector<float>&)> sink)
    : m_layerColors(layerColors), m_sink(std::move(sink))
{
}

void PageGeometry::finish()
{
    if (!m_numbers.empty())
        m_sink(m_numbers);
    m_handed += m_numbers.size();
    m_numbers.clear();
}

int PageGeometry::colorOf(const HostPrimitive& p) const
{
    Adesk::UInt16 index = p.color;
    if (index == AcDb::kColorByLayer) {
        const auto it = m_layerColors.find(p.layer);
        index = it != m_layerColors.end() ? it->second : 7;
    }
    return index > 256 ? 7 : index;
}

void PageGeometry::header(int kind, const HostPrimitive& p, std::size_t count)
{
    const int color = colorOf(p);
    m_colorsUsed[static_cast<std::size_t>(color)] = true;
    m_numbers.insert(m_numbers.end(), {float(kind), float(color), strokePx(p), float(count)});
}

void PageGeometry::point(const AcGePoint3d& p)
{
    m_numbers.insert(m_numbers.end(), {float(p.x - m_origin.x), float(p.y - m_origin.y), float(p.z - m_origin.z)});
}

void PageGeometry::vector(const AcGeVector3d& v)
{
    m_numbers.insert(m_numbers.end(), {float(v.x), float(v.y), float(v.z)});
}

std::uint32_t PageGeometry::textIndex(const std::u16string& text)
{
    const auto [it, added] = m_textIndex.emplace(text, static_cast<std::uint32_t>(m_texts.size()));
    if (added)
        m_texts.push_back(hostWideToUtf8(text));
    return it->second;
}

void PageGeometry::encode(const HostPrimitive& p)
{
    const bool finite = std::all_of(p.points.begin(), p.points.end(), [](const AcGePoint3d& q) {
        return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
    });
    if (p.points.empty() || !finite)
        return;
    if (!m_hasOrigin) {
        // A shell's first point drawn is its first face's first corner.
        m_origin = p.kind == HostPrimitive::kShell && p.faceList.size() > 1 && p.faceList[1] >= 0 &&
                           std::size_t(p.faceList[1]) < p.points.size()
                       ? p.points[std::size_t(p.faceList[1])]
                       : p.points.front();
        m_hasOrigin = true;
    }
    if (p.kind != HostPrimitive::kMesh && p.kind != HostPrimitive::kShell)
        m_triangleRun = SIZE_MAX;
    if (isDot(p)) {
        header(kDot, p, 1);
        point(p.points.front());
        return;
    }
    switch (p.kind) {
    case HostPrimitive::kPolyline:
    case HostPrimitive::kPolygon:
        if (p.points.size() >= kMaxCount)
            return;
        header(p.kind == HostPrimitive::kPolygon ? kClosed : kLines, p, p.points.size());
        for (const AcGePoint3d& q : p.points)
            point(q);
        break;
    case HostPrimitive::kCircle:
    case HostPrimitive::kArc: {
        if (!(p.radius > 0.0) || !std::isfinite(p.radius))
            return;
        const HostArcFrame frame = hostArcFrame(p);
        const double sweep =
            p.kind == HostPrimitive::kCircle ? kAcGeTwoPi : std::max(-kAcGeTwoPi, std::min(kAcGeTwoPi, p.sweep));
        header(kArc, p, 1);
        point(p.points.front());
        vector(frame.xAxis * p.radius);
        vector(frame.yAxis * p.radius);
        m_numbers.push_back(float(sweep));
        break;
    }
    case HostPrimitive::kText: {
        if (!(p.height > 0.0) || p.text.empty())
            return;
        header(kText, p, 1);
        point(p.points.front());
        vector(p.direction * (p.height * p.widthFactor));
        vector(p.normal.crossProduct(p.direction) * p.height);
        m_numbers.push_back(float(std::tan(p.oblique)));
        m_numbers.push_back(float(textIndex(p.text)));
        break;
    }
    case HostPrimitive::kMesh:
    case HostPrimitive::kShell: {
        // Faces as triangles (each face the fan from its first corner), joined to the run just
        // before when that has the same colour and width; then the visible edges.
        std::vector<AcGePoint3d> triangles;
        const auto addTriangle = [&](const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& d) {
            if (!(a == b || b == d || a == d))
                triangles.insert(triangles.end(), {a, b, d});
        };
        std::vector<AcGePoint3d> segments;
        if (p.kind == HostPrimitive::kShell) {
            hostForEachShellFace(
                p, [&](Adesk::UInt64 face, const Adesk::Int32* corners, Adesk::UInt32 n, Adesk::UInt64) {
                    if (hostMeshFaceVisible(p, face))
                        for (Adesk::UInt32 k = 1; k + 1 < n; ++k)
                            addTriangle(p.points[std::size_t(corners[0])], p.points[std::size_t(corners[k])],
                                        p.points[std::size_t(corners[k + 1])]);
                });
            hostForEachShellEdge(p, [&](const AcGePoint3d& a, const AcGePoint3d& b) {
                segments.insert(segments.end(), {a, b});
            });
        } else {
            if (p.points.size() != std::size_t(p.rows) * p.columns)
                return;
            const auto at = [&](Adesk::UInt32 r, Adesk::UInt32 c) { return p.points[std::size_t(r) * p.columns + c]; };
            for (Adesk::UInt32 r = 0; r + 1 < p.rows; ++r)
                for (Adesk::UInt32 c = 0; c + 1 < p.columns; ++c) {
                    if (!hostMeshFaceVisible(p, Adesk::UInt64(r) * (p.columns - 1) + c))
                        continue;
                    const AcGePoint3d q[4] = {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)};
                    for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
                        addTriangle(q[t[0]], q[t[1]], q[t[2]]);
                }
            for (Adesk::UInt32 r = 0; r < p.rows; ++r)
                for (Adesk::UInt32 c = 0; c + 1 < p.columns; ++c)
                    if (hostMeshEdgeVisible(p, hostMeshRowEdge(p, r, c)))
                        segments.insert(segments.end(), {at(r, c), at(r, c + 1)});
            for (Adesk::UInt32 r = 0; r + 1 < p.rows; ++r)
                for (Adesk::UInt32 c = 0; c < p.columns; ++c)
                    if (hostMeshEdgeVisible(p, hostMeshColumnEdge(p, r, c)))
                        segments.insert(segments.end(), {at(r, c), at(r + 1, c)});
        }
        if (!triangles.empty()) {
            const bool joins = m_triangleRun != SIZE_MAX && m_numbers[m_triangleRun - 2] == float(colorOf(p)) &&
                               m_numbers[m_triangleRun - 1] == strokePx(p);
            if (triangles.size() / 3 >= kMaxCount)
                return;
            if (joins && m_numbers[m_triangleRun] + float(triangles.size() / 3) < float(kMaxCount)) {
                m_numbers[m_triangleRun] += float(triangles.size() / 3);
            } else {
                header(kTriangles, p, triangles.size() / 3);
                m_triangleRun = m_numbers.size() - 1;
            }
            for (const AcGePoint3d& q : triangles)
                point(q);
        }
        if (!segments.empty() && segments.size() / 2 < kMaxCount) {
            m_triangleRun = SIZE_MAX;
            header(kSegments, p, segments.size() / 2);
            for (const AcGePoint3d& q : segments)
                point(q);
        }
        break;
    }
    }
}

void PageGeometry::add(std::size_t entity, PageView view, const HostEntityRecording& recording)
{
    if (m_ranges.size() < (entity + 1) * kPageViews * 2)
        m_ranges.resize((entity + 1) * kPageViews * 2, 0);
    std::uint32_t* range = &m_ranges[entity * kPageViews * 2];
    const std::size_t first = m_numbers.size();
    m_triangleRun = SIZE_MAX;
    for (const HostPrimitive& p : recording.primitives)
        encode(p);
    m_triangleRun = SIZE_MAX;
    const std::size_t size = m_numbers.size() - first;
    const float* mine = m_numbers.data() + first;
    // The hash of each primitive.
    std::vector<std::uint64_t> hashes;
    for (std::size_t at = 0; at < size; at += primitiveSize(mine + at))
        hashes.push_back(hashOf(mine + at, primitiveSize(mine + at)));
    range[2 * view] = static_cast<std::uint32_t>(m_handed + first);
    range[2 * view + 1] = static_cast<std::uint32_t>(m_handed + first + size);
    if (view == kPageTop) {
        range[2 * kPage3d] = range[0];
        range[2 * kPage3d + 1] = range[1];
        if (m_hashStart.size() < entity + 2)
            m_hashStart.resize(entity + 2, m_hashes.size());
        m_hashStart[entity] = m_hashes.size();
        m_hashes.insert(m_hashes.end(), hashes.begin(), hashes.end());
        m_hashStart[entity + 1] = m_hashes.size();
    } else {
        const std::uint64_t* top = entity + 1 < m_hashStart.size() ? m_hashes.data() + m_hashStart[entity] : nullptr;
        const std::size_t topCount = top != nullptr ? m_hashStart[entity + 1] - m_hashStart[entity] : 0;
        const std::size_t topSize = range[1] - range[0];
        if (top != nullptr && size == topSize && hashes.size() == topCount &&
            std::equal(hashes.begin(), hashes.end(), top)) {
            range[2 * view] = range[0];
            range[2 * view + 1] = range[1];
            m_numbers.resize(first);
        } else if (view == kPageFront) {
            // What the top and front views draw alike, primitive by primitive from the first: the
            // world draw, which the 3-D view shows (an outline made for one view would stand still
            // as it turns).
            std::size_t same = 0, length = 0;
            while (same < topCount && same < hashes.size() && hashes[same] == top[same])
                length += primitiveSize(mine + length), ++same;
            range[2 * kPage3d + 1] = static_cast<std::uint32_t>(range[0] + std::min(length, topSize));
        }
    }
    if (m_numbers.size() >= kPartFloats)
        finish();
}

std::map<int, std::string> PageGeometry::palette() const
{
    std::map<int, std::string> colors;
    for (std::size_t i = 0; i < m_colorsUsed.size(); ++i) {
        if (!m_colorsUsed[i])
            continue;
        int r = 0, g = 0, b = 0;
        hostColorIndexToRgb(static_cast<Adesk::UInt16>(i), r, g, b);
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r & 0xff, g & 0xff, b & 0xff);
        colors[static_cast<int>(i)] = buf;
    }
    return colors;
}

void writeBase64(const void* data, std::size_t size, std::ostream& out)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* bytes = static_cast<const unsigned char*>(data);
    char buf[4096];
    std::size_t used = 0;
    for (std::size_t i = 0; i < size; i += 3) {
        const unsigned v = unsigned(bytes[i]) << 16 | (i + 1 < size ? unsigned(bytes[i + 1]) << 8 : 0u) |
                           (i + 2 < size ? unsigned(bytes[i + 2]) : 0u);
        buf[used++] = kDigits[(v >> 18) & 63];
        buf[used++] = kDigits[(v >> 12) & 63];
        buf[used++] = i + 1 < size ? kDigits[(v >> 6) & 63] : '=';
        buf[used++] = i + 2 < size ? kDigits[v & 63] : '=';
        if (used + 4 > sizeof buf) {
            out.write(buf, static_cast<std::streamsize>(used));
            used = 0;
        }
    }
    out.write(buf, static_cast<std::streamsize>(used));
}
