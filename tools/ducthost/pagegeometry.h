// The viewer page's geometry: every view's recordings as one array of 32-bit floats that the
// page draws from (on a canvas, and shaded in its 3-D view), what views share stored once.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gi/girecord.h"

// The page's views, in the order of their ranges: four drawn views, then what the 3-D view shows
// (what every drawn view shares: the entity's world draw, without outlines made for one view).
enum PageView : int { kPageTop, kPageFront, kPageRight, kPageIso, kPage3d, kPageViews };

// Each primitive is [kind, colour index, stroke width in pixels, count] then its numbers; points
// relative to the origin, the first point encoded (float precision is kept near the drawing,
// wherever it lies):
//   kLines / kClosed  count points (x, y, z each)
//   kSegments         count pairs of points (a mesh's visible edges)
//   kTriangles        count triangles of three points (faces, shaded in 3-D, not drawn in 2-D)
//   kArc              count 1: centre, x axis and y axis (each times the radius), sweep in radians
//   kText             count 1: position, baseline (height times width factor), up (height),
//                     tangent of the oblique angle, index of the text
//   kDot              count 1: the point
class PageGeometry {
public:
    enum Kind : int { kLines = 1, kClosed = 2, kSegments = 3, kArc = 4, kText = 5, kDot = 6, kTriangles = 7 };

    // `sink` takes the numbers in turn, a part at a time, as they are made: they are not held whole.
    PageGeometry(const std::map<std::u16string, Adesk::UInt16>& layerColors,
                 std::function<void(const std::vector<float>&)> sink);

    // Adds entity `entity`'s recording in `view`; a view after the first reuses the first view's
    // numbers where they are the same (told by their hashes: the first view's numbers are gone
    // by then). kPage3d is set with kPageFront.
    void add(std::size_t entity, PageView view, const HostEntityRecording& recording);
    // Hands the last numbers to the sink.
    void finish();

    // Per entity, per view: first and end index into the numbers, counted from the first.
    const std::vector<std::uint32_t>& ranges() const { return m_ranges; }
    const std::vector<std::string>& texts() const { return m_texts; }
    const AcGePoint3d& origin() const { return m_origin; }
    // The colour indices used, each as "#rrggbb".
    std::map<int, std::string> palette() const;

private:
    void encode(const HostPrimitive& p);
    void header(int kind, const HostPrimitive& p, std::size_t count);
    void point(const AcGePoint3d& p);
    void vector(const AcGeVector3d& v);
    std::uint32_t textIndex(const std::u16string& text);
    int colorOf(const HostPrimitive& p) const;

    std::map<std::u16string, Adesk::UInt16> m_layerColors;
    AcGePoint3d m_origin;
    bool m_hasOrigin = false;
    std::function<void(const std::vector<float>&)> m_sink;
    std::vector<float> m_numbers; // those not yet handed to the sink
    std::size_t m_handed = 0;     // how many were
    // Per entity, the hash of each primitive of its first view (its first hash at m_hashStart).
    std::vector<std::uint64_t> m_hashes;
    std::vector<std::size_t> m_hashStart;
    std::vector<std::uint32_t> m_ranges;
    std::vector<std::string> m_texts;
    std::map<std::u16string, std::uint32_t> m_textIndex;
    std::vector<bool> m_colorsUsed = std::vector<bool>(257, false);
    // The run of triangles that the next triangular face may join: where its count is.
    std::size_t m_triangleRun = SIZE_MAX;
};

// Bytes as base64, wrapped nowhere (for a script element of the page).
void writeBase64(const void* data, std::size_t size, std::ostream& out);
