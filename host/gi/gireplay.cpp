// Recorded graphics drawn again: a proxy's, or a solid's whose body cannot be drawn.
#include "gi/giprimgeom.h"

void hostDrawRecording(const std::vector<HostPrimitive>& prims, AcGiWorldDraw* mode, Adesk::UInt16 readColor,
                       Adesk::UInt16 color, const std::u16string& readLayer, const ACHAR* layerName)
{
    if (mode == nullptr)
        return;
    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    AcGiWorldGeometry& geom = mode->geometry();
    for (const HostPrimitive& p : prims) {
        // Primitives drawn in the entity's own colour and layer follow changes made to the proxy.
        traits.setColor(p.color == readColor ? color : p.color);
        traits.setLayerName(p.layer == readLayer ? layerName : p.layer.c_str());
        traits.setLineWeight(p.lineWeight);
        const auto n = static_cast<Adesk::UInt32>(p.points.size());
        switch (p.kind) {
        case HostPrimitive::kPolyline:
            if (n > 0)
                geom.polyline(n, p.points.data());
            break;
        case HostPrimitive::kPolygon:
            if (n > 0)
                geom.polygon(n, p.points.data());
            break;
        case HostPrimitive::kMesh: {
            if (static_cast<Adesk::UInt64>(p.rows) * p.columns != n || n == 0)
                break;
            std::vector<Adesk::UInt8> edges = p.edgeVisibility;
            std::vector<Adesk::UInt8> faces = p.faceVisibility;
            AcGiEdgeData edgeData;
            AcGiFaceData faceData;
            if (!edges.empty())
                edgeData.setVisibility(edges.data());
            if (!faces.empty())
                faceData.setVisibility(faces.data());
            geom.mesh(p.rows, p.columns, p.points.data(), edges.empty() ? nullptr : &edgeData,
                      faces.empty() ? nullptr : &faceData);
            break;
        }
        case HostPrimitive::kShell: {
            Adesk::UInt64 faceCount = 0, edgeCount = 0;
            if (!hostShellCounts(p.faceList.data(), p.faceList.size(), n, faceCount, edgeCount))
                break;
            // Visibility of another size than the faces give is not read: all is shown.
            std::vector<Adesk::UInt8> edges = p.edgeVisibility;
            std::vector<Adesk::UInt8> faces = p.faceVisibility;
            AcGiEdgeData edgeData;
            AcGiFaceData faceData;
            edgeData.setVisibility(edges.data());
            faceData.setVisibility(faces.data());
            geom.shell(n, p.points.data(), static_cast<Adesk::UInt32>(p.faceList.size()), p.faceList.data(),
                       edges.size() == edgeCount ? &edgeData : nullptr,
                       faces.size() == faceCount ? &faceData : nullptr);
            break;
        }
        case HostPrimitive::kCircle:
            if (n > 0)
                geom.circle(p.points.front(), p.radius, p.normal);
            break;
        case HostPrimitive::kArc:
            if (n > 0)
                geom.circularArc(p.points.front(), p.radius, p.normal, p.startVector, p.sweep);
            break;
        case HostPrimitive::kText:
            if (n > 0) {
                // The text was recorded as shown: drawn raw, so that its %% codes are not read twice.
                AcGiTextStyle style;
                style.setTextSize(p.height);
                style.setXScale(p.widthFactor);
                style.setObliquingAngle(p.oblique);
                geom.text(p.points.front(), p.normal, p.direction, p.text.c_str(), -1, Adesk::kTrue, style);
            }
            break;
        }
    }
}
