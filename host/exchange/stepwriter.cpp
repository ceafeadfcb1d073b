// STEP: one product per part, named after it, in the drawing's length unit. Bodies go to the
// translator as they are (solids as solids, surfaces as surfaces); faces are sewn into shells.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include "exchange/exchange.h"

namespace hostexchange {
namespace {

gp_Pnt toPnt(const AcGePoint3d& p) { return gp_Pnt(p.x, p.y, p.z); }

bool planarFace(const std::vector<AcGePoint3d>& corners, TopoDS_Face& face)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const AcGePoint3d& p : corners)
        polygon.Add(toPnt(p));
    polygon.Close();
    if (!polygon.IsDone())
        return false;
    BRepBuilderAPI_MakeFace made(polygon.Wire(), Standard_True);
    if (!made.IsDone())
        return false;
    face = made.Face();
    return true;
}

// The faces sewn where they meet (a mesh's neighbouring faces share their corners exactly), so
// that a shell reaches the file as one shell and not as loose faces.
TopoDS_Shape sewnFaces(const std::vector<std::vector<AcGePoint3d>>& polygons)
{
    Bnd_Box box;
    for (const auto& polygon : polygons)
        for (const AcGePoint3d& p : polygon)
            box.Add(toPnt(p));
    if (box.IsVoid())
        return TopoDS_Shape();
    const double size = std::sqrt(box.SquareExtent());
    BRepBuilderAPI_Sewing sewing(std::max(size * 1e-9, 1e-12));
    int count = 0;
    for (const auto& polygon : polygons) {
        TopoDS_Face face;
        if (planarFace(polygon, face)) {
            sewing.Add(face);
            ++count;
            continue;
        }
        // A polygon that is not planar after all: as a fan of triangles.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
            if (planarFace({polygon[0], polygon[i], polygon[i + 1]}, face)) {
                sewing.Add(face);
                ++count;
            }
    }
    if (count == 0)
        return TopoDS_Shape();
    sewing.Perform();
    return sewing.SewedShape();
}

// A UTF-8 name as the text of a STEP string, which the translator writes between quotes with its
// quotes and backslashes doubled: a '*' after a '/' as \X\2A (the modeller's reader takes "/*"
// for the start of a comment even inside a string, and refuses the file), characters outside
// ASCII as \X2\ runs of UTF-16 code units in hexadecimal (ended by \X0\), which its reader
// decodes; bytes that are not UTF-8 as '?'.
std::string stepText(const std::string& utf8)
{
    std::vector<char16_t> units;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            ok = (c >> 6) == 2;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            units.push_back(u'?');
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    std::string out;
    for (std::size_t i = 0; i < units.size();) {
        if (units[i] >= 0x80) {
            out += "\\X2\\";
            for (; i < units.size() && units[i] >= 0x80; ++i) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", unsigned(units[i]));
                out += hex;
            }
            out += "\\X0\\";
            continue;
        }
        const char c = static_cast<char>(units[i++]);
        if (c == '*' && !out.empty() && out.back() == '/')
            out += "\\X\\2A";
        else
            out += c;

    }
    return out;
}

// The translator names products after itself; each takes its part's name instead.
void nameNewProducts(const Handle(StepData_StepModel)& model, int& seen, const std::string& name)
{
    const Handle(TCollection_HAsciiString) text = new TCollection_HAsciiString(stepText(oneLineName(name)).c_str());
    for (; seen < model->NbEntities(); ++seen) {
        const Handle(StepBasic_Product) product = Handle(StepBasic_Product)::DownCast(model->Value(seen + 1));
        if (product.IsNull())
            continue;
        product->SetName(text);
        product->SetId(text);
    }
}

} // namespace

Acad::ErrorStatus writeStep(const HostExchangeJob& job)
{
    const bool inches = job.units == AcDbExportUnits::kInches;
    // The translator's settings are process-wide, so they are set for every export, and only
    // once the writer has made them (its first construction sets their defaults).
    STEPControl_Writer writer;
    Interface_Static::SetCVal("write.step.unit", inches ? "INCH" : "MM");
    const Handle(StepData_StepModel) model = writer.Model();
    // Millimetres per unit of the coordinates, and of the lengths the file declares.
    model->SetLocalLengthUnit(inches ? 25.4 : 1.0);
    model->SetWriteLengthUnit(inches ? 25.4 : 1.0);
    int seen = 0;
    int written = 0;
    for (const HostExchangePart& part : job.parts) {
        const TopoDS_Shape shape =
            !part.shape.IsNull() ? part.shape : part.faces != nullptr ? sewnFaces(*part.faces) : TopoDS_Shape();
        if (shape.IsNull())
            continue;
        if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone)
            return Acad::eGeneralModelingFailure;
        nameNewProducts(model, seen, part.name);
        ++written;
    }
    if (written == 0)
        return Acad::eInvalidInput;
    return writer.Write(job.path) == IFSelect_RetDone ? Acad::eOk : Acad::eFileAccessErr;
}

} // namespace hostexchange
