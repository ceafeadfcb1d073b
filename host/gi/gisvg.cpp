// The picture's layout of recordings, painted as SVG text or onto a picture: a chosen view, y up,
// a fitted or fixed window, one group per layer and entity, point markers, labels and a legend.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include "gi/gilabels.h"
#include "gi/giprimgeom.h"
#include "gi/giwriters.h"
#include "text/codepage.h"
#include "text/numbertext.h"

namespace {

// Turns entity recordings into SVG text. A frame is fixed first: the view's right and up axes, a
// window that is either given or fitted to the projected bounds with a margin, and a scale to
// pixels. SvgWriter takes that frame, projects world points onto the axes, shifts and flips them
// into the picture, and writes at most one element per primitive, keeping curves as SVG arcs and
// ellipses unless they are seen edge-on. acgiWriteSvg runs the whole path and adds the header,
// background and legend, while acgiWriteSvgLayers yields just the groups for a frame its caller
// already has.
struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

// Screen coordinates of the view (y up here, flipped on output).
struct Projector {
    // Both must be unit vectors at right angles to each other: the dot products in point() and
    // vector() are true lengths on the screen only then. The axes set by acgiViewAxes meet this.
    AcGeVector3d right;
    AcGeVector3d up;

    explicit Projector(HostView view) { hostViewAxes(view, right, up); }
    Projector(const AcGeVector3d& r, const AcGeVector3d& u) : right(r), up(u) {}
    Vec2 point(const AcGePoint3d& p) const { return {p.asVector().dotProduct(right), p.asVector().dotProduct(up)}; }
    Vec2 vector(const AcGeVector3d& v) const { return {v.dotProduct(right), v.dotProduct(up)}; }
};

// The reversed infinities make the first finite point both minimum and maximum without a separate
// flag. Until then minX <= maxX is false, so empty() holds; a single point gives a box of no size
// that is not empty.
struct Bounds {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    bool empty() const { return !(minX <= maxX); }
    void add(const Vec2& p)
    {
        // A point with one bad coordinate is dropped whole. An infinity let in here would make the
        // fitted window infinite and its scale useless.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

bool isPlanView(HostView view, const AcGeVector3d& normal)
{
    return view == HostView::kTop && std::fabs(normal.x) < 1e-12 && std::fabs(normal.y) < 1e-12;
}

double clampedSweep(const HostPrimitive& p)
{
    if (p.kind == HostPrimitive::kCircle)
        return kAcGeTwoPi;
    return std::max(-kAcGeTwoPi, std::min(kAcGeTwoPi, p.sweep));
}

// Exact screen bounds of an arc: the projection is c + r (cos t X + sin t Y) with X, Y the
// projected in-plane axes, so each screen axis peaks where tan t = Y/X.
void addArcBounds(const Projector& proj, const HostPrimitive& p, Bounds& b)
{
    const HostArcFrame frame = hostArcFrame(p);
    const Vec2 c = proj.point(p.points.front());
    const Vec2 X = proj.vector(frame.xAxis * p.radius);
    const Vec2 Y = proj.vector(frame.yAxis * p.radius);
    const double sweep = clampedSweep(p);
    const auto at = [&](double t) {
        return Vec2{c.x + X.x * std::cos(t) + Y.x * std::sin(t), c.y + X.y * std::cos(t) + Y.y * std::sin(t)};
    };
    b.add(at(0.0));
    b.add(at(sweep));
    for (const double peak : {std::atan2(Y.x, X.x), std::atan2(Y.y, X.y)}) {
        for (double t : {peak, peak + kAcGePi}) {
            t = std::fmod(t, kAcGeTwoPi);
            if (sweep >= 0.0 && t < 0.0)
                t += kAcGeTwoPi;
            if (sweep < 0.0 && t > 0.0)
                t -= kAcGeTwoPi;
            if (std::fabs(t) <= std::fabs(sweep))
                b.add(at(t));
        }
    }
}

std::vector<AcGePoint3d> textCorners(const HostPrimitive& p)
{
    const AcGePoint3d& at = p.points.front();
    const AcGeVector3d along = p.direction * (double(p.text.size()) * 0.6 * p.height * p.widthFactor);
    const AcGeVector3d up = p.normal.crossProduct(p.direction) * p.height;
    return {at, at + along, at + up, at + along + up};
}

void addBounds(const Projector& proj, const HostPrimitive& p, Bounds& b)
{
    if (p.points.empty())
        return;
    switch (p.kind) {
    case HostPrimitive::kCircle:
    case HostPrimitive::kArc:
        addArcBounds(proj, p, b);
        break;
    case HostPrimitive::kText:
        for (const AcGePoint3d& q : textCorners(p))
            b.add(proj.point(q));
        break;
    default:
        for (const AcGePoint3d& q : p.points)
            b.add(proj.point(q));
        break;
    }
}

// The picture's layout: where each primitive, label and legend row goes on the page, handed to a
// painter (SVG text or a picture surface).
class PictureLayout {
public:
    PictureLayout(const HostSvgOptions& options, const HostSvgFrame& frame)
        : m_options(options), m_proj(frame.right, frame.up), m_frame(frame)
    {
        m_snap = std::max(frame.width, frame.height) * 1e-12;
    }

    void primitive(const HostPrimitive& p, HostPainter& painter) const
    {
        if (p.points.empty())
            return;
        if (isPoint(p)) {
            painter.dot(paintPoint(p.points.front()), colour(p));
            return;
        }
        switch (p.kind) {
        case HostPrimitive::kPolyline:
        case HostPrimitive::kPolygon: {
            m_points.clear();
            for (const AcGePoint3d& q : p.points)
                m_points.push_back(paintPoint(q));
            painter.polyline(m_points, p.kind == HostPrimitive::kPolygon, stroke(p));
            break;
        }
        case HostPrimitive::kMesh:
            mesh(p, painter);
            break;
        case HostPrimitive::kShell:
            shell(p, painter);
            break;
        case HostPrimitive::kCircle:
        case HostPrimitive::kArc:
            arc(p, painter);
            break;
        case HostPrimitive::kText:
            text(p, painter);
            break;
        }
    }

    // The point the entity's label names: of what it drew, the point nearest the middle of its
    // extents on the picture, so that the label sits on its geometry, curved or not, in any view.
    bool labelAnchor(const HostEntityRecording& e, HostPaintPoint& anchor) const
    {
        Bounds b;
        for (const HostPrimitive& p : e.primitives)
            addBounds(m_proj, p, b);
        if (b.empty())
            return false;
        const HostPaintPoint middle = toPicture({(b.minX + b.maxX) / 2.0, (b.minY + b.maxY) / 2.0});
        double best = std::numeric_limits<double>::infinity();
        const auto consider = [&](const HostPaintPoint& p, const HostPaintPoint& q) {
            const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
            const double t =
                len2 > 0.0 ? std::clamp(((middle.x - p.x) * dx + (middle.y - p.y) * dy) / len2, 0.0, 1.0) : 0.0;
            const HostPaintPoint at{p.x + t * dx, p.y + t * dy};
            const double d = std::hypot(at.x - middle.x, at.y - middle.y);
            if (std::isfinite(d) && d < best) {
                best = d;
                anchor = at;
            }
        };
        const auto path = [&](const std::vector<AcGePoint3d>& pts, bool closed) {
            for (std::size_t i = 0; i < pts.size(); ++i)
                consider(screen(pts[i]), screen(pts[i + 1 < pts.size() ? i + 1 : (closed ? 0 : i)]));
        };
        for (const HostPrimitive& p : e.primitives) {
            if (p.points.empty())
                continue;
            switch (p.kind) {
            case HostPrimitive::kPolyline:
            case HostPrimitive::kPolygon:
                path(p.points, p.kind == HostPrimitive::kPolygon);
                break;
            case HostPrimitive::kMesh:
                hostForEachMeshEdge(
                    p, [&](const AcGePoint3d& a, const AcGePoint3d& b) { consider(screen(a), screen(b)); });
                break;
            case HostPrimitive::kShell:
                hostForEachShellEdge(
                    p, [&](const AcGePoint3d& a, const AcGePoint3d& b) { consider(screen(a), screen(b)); });
                break;
            case HostPrimitive::kCircle:
            case HostPrimitive::kArc:
                path(hostSampleArc(p, clampedSweep(p), kAcGePi / 36.0), false);
                break;
            case HostPrimitive::kText: {
                const std::vector<AcGePoint3d> c = textCorners(p); // at, along, up, along + up
                path({c[0], c[1], c[3], c[2]}, true);
                break;
            }
            }
        }
        return std::isfinite(best);
    }

    // Where the handles of the entities go: each in a box on its anchor or moved off it with a
    // leader; a picture too low for its labels holds some above or below its drawing area.
    struct LabelPlan {
        std::vector<HostLabelRequest> requests;
        std::vector<std::string> texts;
        std::vector<HostPlacedLabel> placed;
        double top = 0.0; // the picture's extent with the boxes, in its own units
        double bottom = 0.0;
    };
    LabelPlan planLabels(const std::vector<HostEntityRecording>& entities) const
    {
        LabelPlan plan;
        for (const HostEntityRecording& e : entities) {
            HostPaintPoint at;
            if (!labelAnchor(e, at) || at.x < 0.0 || at.y < 0.0 || at.x > m_frame.width || at.y > m_frame.height)
                continue;
            plan.texts.push_back(e.handle.asHex());
            plan.requests.push_back({at.x, at.y, kLabelCharWidth * double(plan.texts.back().size()) + 2.0 * kLabelPad,
                                     kLabelFontSize + 2.0 * kLabelPad});
        }
        // The drawing's texts stay readable: the labels keep off their boxes where they can.
        std::vector<HostLabelBox> textBoxes;
        for (const HostEntityRecording& e : entities) {
            for (const HostPrimitive& p : e.primitives) {
                if (p.kind != HostPrimitive::kText || p.points.empty())
                    continue;
                Bounds b;
                for (const AcGePoint3d& q : textCorners(p)) {
                    const HostPaintPoint s = screen(q);
                    b.add({s.x, s.y});
                }
                if (b.empty())
                    continue;
                const double x0 = std::max(0.0, b.minX), y0 = std::max(0.0, b.minY);
                const double x1 = std::min(m_frame.width, b.maxX), y1 = std::min(m_frame.height, b.maxY);
                if (x0 < x1 && y0 < y1)
                    textBoxes.push_back({x0, y0, x1 - x0, y1 - y0});
            }
        }
        plan.placed = hostPlaceLabels(plan.requests, m_frame.width, m_frame.height, textBoxes);
        plan.bottom = m_frame.height;
        for (const HostPlacedLabel& p : plan.placed) {
            plan.top = std::min(plan.top, p.box.y - kLabelPad);
            plan.bottom = std::max(plan.bottom, p.box.y + p.box.height + kLabelPad);
        }
        return plan;
    }

    void paintLabels(const LabelPlan& plan, HostPainter& painter) const
    {
        std::vector<HostPaintLabel> labels;
        labels.reserve(plan.placed.size());
        for (std::size_t i = 0; i < plan.placed.size(); ++i) {
            const HostPlacedLabel& placed = plan.placed[i];
            const HostLabelBox& b = placed.box;
            HostPaintLabel l;
            l.text = plan.texts[i];
            l.anchor = {snapped(plan.requests[i].anchorX), snapped(plan.requests[i].anchorY)};
            l.moved = placed.moved;
            l.leaderEnd = {snapped(placed.leaderX), snapped(placed.leaderY)};
            l.x = snapped(b.x);
            l.y = snapped(b.y);
            l.width = snapped(b.width);
            l.height = snapped(b.height);
            l.baseline = {snapped(b.x + kLabelPad), snapped(b.y + kLabelPad + kLabelFontSize * 0.8)};
            labels.push_back(std::move(l));
        }
        const bool light = m_options.background == HostBackground::kLight;
        const HostRgb ink = light ? HostRgb{0x40, 0x40, 0x40} : HostRgb{0xd0, 0xd0, 0xd0};
        painter.labels(labels, kLabelFontSize, ink, hostBackgroundRgb(m_options.background));
    }

    // Rows of a colour swatch and a layer name from `top` down.
    void paintLegend(const std::vector<std::u16string>& layers, double top, HostPainter& painter) const
    {
        std::vector<HostPaintLegendRow> rows;
        double y = top + kLegendRow;
        for (const std::u16string& layer : layers) {
            HostPrimitive p;
            p.layer = layer;
            rows.push_back({snapped(y), colour(p), layer});
            y += kLegendRow;
        }
        painter.legend(rows, hostDrawnRgb(7, m_options.background));
    }

    static constexpr double kLegendRow = 18.0;
    // Labels are monospaced, so a box fits its text without measuring glyphs.
    static constexpr double kLabelFontSize = 11.0;
    static constexpr double kLabelCharWidth = 0.62 * kLabelFontSize;
    static constexpr double kLabelPad = 2.0;

private:
    HostPaintPoint toPicture(const Vec2& v) const
    {
        return {(v.x - m_frame.originX) * m_frame.scale, (m_frame.originY - v.y) * m_frame.scale};
    }
    HostPaintPoint screen(const AcGePoint3d& p) const { return toPicture(m_proj.point(p)); }
    // As painted: what is nearly zero at the picture's size is zero.
    HostPaintPoint paintPoint(const HostPaintPoint& p) const { return {snapped(p.x), snapped(p.y)}; }
    HostPaintPoint paintPoint(const AcGePoint3d& p) const { return paintPoint(screen(p)); }
    // A world vector on the picture: scaled, y down.
    Vec2 screenVector(const AcGeVector3d& v) const
    {
        const Vec2 s = m_proj.vector(v);
        return {s.x * m_frame.scale, -s.y * m_frame.scale};
    }
    double snapped(double v) const { return std::fabs(v) < m_snap || !std::isfinite(v) ? 0.0 : v; }

    HostRgb colour(const HostPrimitive& p) const
    {
        Adesk::UInt16 index = p.color;
        if (index == AcDb::kColorByLayer) {
            const auto it = m_options.layerColors.find(p.layer);
            index = it != m_options.layerColors.end() ? it->second : 7;
        }
        return hostDrawnRgb(index, m_options.background);
    }

    // Lineweights are hundredths of a millimetre; at 96 px per inch, never thinner than 1 px. The
    // width as its three digits read back, so that every painter draws the width the SVG says.
    HostPaintStroke stroke(const HostPrimitive& p) const
    {
        const double px = p.lineWeight > 0 ? std::max(1.0, p.lineWeight / 100.0 * 96.0 / 25.4) : 1.0;
        return {colour(p), px == 1.0 ? 1.0 : std::strtod(hostGeneralText(px, 3).c_str(), nullptr)};
    }

    void mesh(const HostPrimitive& m, HostPainter& painter) const
    {
        std::vector<HostPaintPoint>& ends = m_points;
        ends.clear();
        hostForEachMeshEdge(m, [&](const AcGePoint3d& a, const AcGePoint3d& b) {
            ends.push_back(paintPoint(a));
            ends.push_back(paintPoint(b));
        });
        if (!ends.empty())
            painter.segments(ends, stroke(m));
    }

    // A shell is drawn as a mesh is: its visible edges.
    void shell(const HostPrimitive& s, HostPainter& painter) const
    {
        std::vector<HostPaintPoint>& ends = m_points;
        ends.clear();
        hostForEachShellEdge(s, [&](const AcGePoint3d& a, const AcGePoint3d& b) {
            ends.push_back(paintPoint(a));
            ends.push_back(paintPoint(b));
        });
        if (!ends.empty())
            painter.segments(ends, stroke(s));
    }

    void arc(const HostPrimitive& p, HostPainter& painter) const
    {
        const double sweep = clampedSweep(p);
        const bool full = std::fabs(sweep) >= kAcGeTwoPi - 1e-12;
        const HostPaintPoint c = screen(p.points.front());
        if (full) {
            ellipse(p, c, painter);
            return;
        }
        const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (kAcGePi / 2.0) - 1e-9)));
        const HostArcFrame frame = hostArcFrame(p);
        std::vector<HostPaintArcPiece>& arcPieces = m_pieces;
        arcPieces.clear();
        if (isPlanView(m_options.view, p.normal)) {
            // Seen from above, anticlockwise about +Z stays anticlockwise on the picture; with y
            // down, that is the SVG's negative sweep.
            const bool positive = (sweep >= 0.0) != (p.normal.z > 0.0);
            const double r = snapped(p.radius * m_frame.scale);
            for (int i = 1; i <= pieces; ++i)
                arcPieces.push_back({r, r, 0.0, positive, paintPoint(hostArcPoint(p, frame, sweep * i / pieces))});
            painter.arc(paintPoint(hostArcPoint(p, frame, 0.0)), arcPieces, stroke(p));
            return;
        }
        // Another plane: the arc of the ellipse the circle projects to, unless seen edge-on.
        const Vec2 X = screenVector(frame.xAxis * p.radius);
        const Vec2 Y = screenVector(frame.yAxis * p.radius);
        const Axes axes = principalAxes(X, Y);
        if (axes.rb < axes.ra * 1e-6) {
            // Edge-on, the arc covers a segment of the line along the major axis: its two ends.
            const std::vector<AcGePoint3d> pts = hostSampleArc(p, sweep, kAcGePi / 90.0);
            const auto along = [&](const AcGePoint3d& q) {
                const HostPaintPoint v = screen(q);
                return (v.x - c.x) * axes.a.x + (v.y - c.y) * axes.a.y;
            };
            const auto ends =
                std::minmax_element(pts.begin(), pts.end(),
                                    [&](const AcGePoint3d& l, const AcGePoint3d& r) { return along(l) < along(r); });
            painter.polyline({paintPoint(*ends.first), paintPoint(*ends.second)}, false, stroke(p));
            return;
        }
        // Angles grow from X towards Y; on the picture (y down) that is the positive sweep when
        // X x Y is positive.
        const bool positive = (X.x * Y.y - X.y * Y.x > 0.0) == (sweep >= 0.0);
        for (int i = 1; i <= pieces; ++i)
            arcPieces.push_back({snapped(axes.ra), snapped(axes.rb), axes.angle, positive,
                                 paintPoint(hostArcPoint(p, frame, sweep * i / pieces))});
        painter.arc(paintPoint(hostArcPoint(p, frame, 0.0)), arcPieces, stroke(p));
    }

    // The principal semi-axes of the ellipse with conjugate semi-diameters X and Y: their
    // lengths, the major axis as a vector and its angle in degrees.
    struct Axes {
        Vec2 a;
        Vec2 b;
        double ra = 0.0;
        double rb = 0.0;
        double angle = 0.0;
    };
    static Axes principalAxes(const Vec2& X, const Vec2& Y)
    {
        // |X cos t + Y sin t| peaks at t0.
        const double t0 =
            0.5 * std::atan2(2.0 * (X.x * Y.x + X.y * Y.y), (X.x * X.x + X.y * X.y) - (Y.x * Y.x + Y.y * Y.y));
        Axes axes;
        axes.a = {X.x * std::cos(t0) + Y.x * std::sin(t0), X.y * std::cos(t0) + Y.y * std::sin(t0)};
        axes.b = {-X.x * std::sin(t0) + Y.x * std::cos(t0), -X.y * std::sin(t0) + Y.y * std::cos(t0)};
        axes.ra = std::hypot(axes.a.x, axes.a.y);
        axes.rb = std::hypot(axes.b.x, axes.b.y);
        axes.angle = std::atan2(axes.a.y, axes.a.x) * 180.0 / kAcGePi;
        return axes;
    }

    // A whole circle: a circle in plan, else the ellipse it projects to (a line when seen edge-on).
    void ellipse(const HostPrimitive& p, const HostPaintPoint& c, HostPainter& painter) const
    {
        if (isPlanView(m_options.view, p.normal)) {
            painter.circle(paintPoint(c), snapped(p.radius * m_frame.scale), stroke(p));
            return;
        }
        const HostArcFrame frame = hostArcFrame(p);
        const Axes axes = principalAxes(screenVector(frame.xAxis * p.radius), screenVector(frame.yAxis * p.radius));
        const Vec2& a = axes.a;
        if (axes.rb < axes.ra * 1e-9) {
            painter.line({snapped(c.x - a.x), snapped(c.y - a.y)}, {snapped(c.x + a.x), snapped(c.y + a.y)}, stroke(p));
            return;
        }
        painter.ellipse(paintPoint(c), snapped(axes.ra), snapped(axes.rb), axes.angle, stroke(p));
    }

    // Text placed by a matrix: its x axis along the projected baseline (times the width factor),
    // its y axis down the projected up direction, slanted by the obliquing angle.
    void text(const HostPrimitive& p, HostPainter& painter) const
    {
        const Vec2 d = screenVector(p.direction * (p.height * p.widthFactor));
        const Vec2 u = screenVector(p.normal.crossProduct(p.direction) * p.height);
        const double slant = std::tan(p.oblique);
        const Vec2 down{-u.x - d.x * slant, -u.y - d.y * slant};
        // The font at its size on the picture and a matrix near unit scale: renderers keep glyphs
        // of a usual size cached, where a font of size 1 scaled up is drawn outline by outline.
        const double size = std::hypot(u.x, u.y);
        if (!(size > 0.0))
            return;
        HostPaintText t;
        t.at = paintPoint(p.points.front());
        t.matrix[0] = d.x / size;
        t.matrix[1] = d.y / size;
        t.matrix[2] = down.x / size;
        t.matrix[3] = down.y / size;
        t.size = snapped(size);
        t.colour = colour(p);
        t.text = p.text;
        painter.text(t);
    }

    // A point, or a polyline drawn through one point only (a node, a point without thickness).
    static bool isPoint(const HostPrimitive& p)
    {
        if (p.kind != HostPrimitive::kPolyline)
            return false;
        for (const AcGePoint3d& q : p.points)
            if (!(q == p.points.front()))
                return false;
        return true;
    }

    const HostSvgOptions& m_options;
    Projector m_proj;
    HostSvgFrame m_frame;
    double m_snap = 0.0;
    // What a primitive hands the painter, kept from one primitive to the next.
    mutable std::vector<HostPaintPoint> m_points;
    mutable std::vector<HostPaintArcPiece> m_pieces;
};

} // namespace

void hostViewAxes(HostView view, AcGeVector3d& right, AcGeVector3d& up)
{
    switch (view) {
    case HostView::kTop:
        right = {1, 0, 0};
        up = {0, 1, 0};
        return;
    case HostView::kFront:
        right = {1, 0, 0};
        up = {0, 0, 1};
        return;
    case HostView::kRight:
        right = {0, 1, 0};
        up = {0, 0, 1};
        return;
    case HostView::kIso:
        // Seen from (1, -1, 1): x runs to the lower right, y to the upper right, z up.
        right = AcGeVector3d(1, 1, 0) / std::sqrt(2.0);
        up = AcGeVector3d(-1, 1, 2) / std::sqrt(6.0);
        return;
    }
}

std::string hostXmlEscape(const std::u16string& text)
{
    const std::string utf8 = hostWideToUtf8(text);
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // Control characters other than tab, newline and return are not allowed in XML.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += ' ';
            else
                out += ch;
        }
    }
    return out;
}

bool hostViewBounds(const std::vector<HostEntityRecording>& entities, HostView view, double box[4])
{
    AcGeVector3d right, up;
    hostViewAxes(view, right, up);
    const Projector proj(right, up);
    Bounds bounds;
    for (const HostEntityRecording& e : entities)
        for (const HostPrimitive& p : e.primitives)
            addBounds(proj, p, bounds);
    if (bounds.empty()) {
        box[0] = box[1] = box[2] = box[3] = 0.0;
        return false;
    }
    box[0] = bounds.minX;
    box[1] = bounds.minY;
    box[2] = bounds.maxX;
    box[3] = bounds.maxY;
    return true;
}

HostSvgFrame hostSvgFrame(const std::vector<HostEntityRecording>& entities, const HostSvgOptions& options)
{
    HostSvgFrame frame;
    hostViewAxes(options.view, frame.right, frame.up);
    double x0, y0, x1, y1;
    if (options.hasWindow) {
        x0 = std::min(options.window[0], options.window[2]);
        x1 = std::max(options.window[0], options.window[2]);
        y0 = std::min(options.window[1], options.window[3]);
        y1 = std::max(options.window[1], options.window[3]);
    } else {
        double box[4] = {0.0, 0.0, 0.0, 0.0};
        hostViewBounds(entities, options.view, box);
        const double w = box[2] - box[0];
        const double h = box[3] - box[1];
        const double size = std::max(w, h);
        const double margin = size > 0.0 ? 0.05 * size : 1.0;
        x0 = box[0] - margin;
        y0 = box[1] - margin;
        x1 = x0 + w + 2.0 * margin;
        y1 = y0 + h + 2.0 * margin;
    }
    // One user unit is one pixel of the picture: stroke widths then mean the same in renderers
    // that honour non-scaling strokes and in those that do not.
    frame.width = std::max(1, options.sizePx);
    frame.scale = frame.width / (x1 - x0);
    frame.height = (y1 - y0) * frame.scale;
    frame.originX = x0;
    frame.originY = y1;
    return frame;
}

namespace {

// `consumed`, when given, is `entities` itself: each entity's primitives are let go once painted.
void paintLayers(const std::vector<HostEntityRecording>& entities, const PictureLayout& layout, HostPainter& painter,
                 std::vector<HostEntityRecording>* consumed)
{
    std::vector<std::u16string> layers;
    std::map<std::u16string, std::vector<std::size_t>> byLayer;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        auto& members = byLayer[entities[i].layer];
        if (members.empty())
            layers.push_back(entities[i].layer);
        members.push_back(i);
    }
    for (const std::u16string& layer : layers) {
        painter.beginLayer(layer);
        for (const std::size_t i : byLayer[layer]) {
            const HostEntityRecording& e = entities[i];
            painter.beginEntity(e);
            for (const HostPrimitive& p : e.primitives)
                layout.primitive(p, painter);
            painter.endEntity();
            if (consumed != nullptr)
                std::vector<HostPrimitive>().swap((*consumed)[i].primitives);
        }
        painter.endLayer();
    }
}

void paintPicture(const std::vector<HostEntityRecording>& entities, const HostSvgOptions& options, HostPainter& painter,
                  std::vector<HostEntityRecording>* consumed)
{
    const HostSvgFrame frame = hostSvgFrame(entities, options);
    std::vector<std::u16string> layers;
    for (const HostEntityRecording& e : entities)
        if (std::find(layers.begin(), layers.end(), e.layer) == layers.end())
            layers.push_back(e.layer);
    const PictureLayout layout(options, frame);
    // The labels are placed first: the picture grows to hold those it could not fit on the drawing.
    PictureLayout::LabelPlan labels;
    labels.bottom = frame.height;
    if (options.labels)
        labels = layout.planLabels(entities);
    const double legendHeight = options.legend ? PictureLayout::kLegendRow * (double(layers.size()) + 0.5) : 0.0;
    const double height = labels.bottom - labels.top + legendHeight;
    HostPaintPage page;
    page.width = double(int(frame.width));
    page.height = double(std::max(1, int(std::lround(height))));
    page.viewBox[0] = 0.0;
    page.viewBox[1] = labels.top;
    page.viewBox[2] = frame.width;
    page.viewBox[3] = height;
    painter.beginPage(page);
    HostPaintRect background;
    background.y = labels.top;
    background.width = frame.width;
    background.height = height;
    background.fill = hostBackgroundRgb(options.background);
    painter.rect(background);
    paintLayers(entities, layout, painter, consumed);
    if (options.labels)
        layout.paintLabels(labels, painter);
    if (options.legend)
        layout.paintLegend(layers, labels.bottom, painter);
    painter.endPage();
}

} // namespace

void hostPaintLayers(std::vector<HostEntityRecording>&& entities, const HostSvgOptions& options,
                     const HostSvgFrame& frame, HostPainter& painter)
{
    const PictureLayout layout(options, frame);
    PictureLayout::LabelPlan labels;
    if (options.labels)
        labels = layout.planLabels(entities);
    paintLayers(entities, layout, painter, &entities);
    if (options.labels)
        layout.paintLabels(labels, painter);
}

void hostPaintPicture(const std::vector<HostEntityRecording>& entities, const HostSvgOptions& options,
                      HostPainter& painter)
{
    paintPicture(entities, options, painter, nullptr);
}

void hostPaintPicture(std::vector<HostEntityRecording>&& entities, const HostSvgOptions& options, HostPainter& painter)
{
    paintPicture(entities, options, painter, &entities);
}

void hostWriteSvg(const std::vector<HostEntityRecording>& entities, const HostSvgOptions& options, std::ostream& out)
{
    hostPaintPicture(entities, options, *hostSvgPainter(out));
}
