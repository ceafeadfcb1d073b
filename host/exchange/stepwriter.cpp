// STEP: one product per part, named after it, in the drawing's length unit. Bodies go to the
// translator as they are (solids as solids, surfaces as surfaces); faces are sewn into shells.
#include <algorithm>
#include <cmath>
#include <string>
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
#include <Transfer_FinderProcess.hxx>
#include <XSControl_WorkSession.hxx>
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

// A name as the text of a STEP string. The translator writes it between quotes with its quotes
// and backslashes doubled, and its letters outside ASCII as they are, all of which the modeller's
// reader reads back, but for two things it refuses the whole file on: a "/*" (a comment, even
// inside a string), and a quote followed by a comma or parenthesis, spaces between or not (the end
// of the string). A '*' after a '/' is parted from it by a space; such a quote is written as a
// right single quotation mark.
std::string stepText(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '*' && !out.empty() && out.back() == '/')
            out += ' ';
        if (c == '\'') {
            std::size_t next = i + 1;
            while (next < name.size() && name[next] == ' ')
                ++next;
            if (next < name.size() && (name[next] == ',' || name[next] == ')')) {
                out += "\xE2\x80\x99";
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The translator names products after itself; each takes its part's name instead.
void nameNewProducts(const Handle(StepData_StepModel) & model, int& seen, const std::string& name)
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
    const bool inches = job.units == HostExportUnits::kInches;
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
        const TopoDS_Shape shape = !part.shape.IsNull()    ? part.shape
                                   : part.faces != nullptr ? sewnFaces(*part.faces)
                                                           : TopoDS_Shape();
        if (shape.IsNull())
            continue;
        // The session's graph of the model is left to be computed once, below: computed after
        // every part, it made the export quadratic in the parts.
        if (writer.Transfer(shape, STEPControl_AsIs, Standard_False) != IFSelect_RetDone)
            return Acad::eGeneralModelingFailure;
        nameNewProducts(model, seen, part.name);
        // The part's map from its shapes to their entities is not needed once they are in the
        // model; kept, it held every part's shapes and entities to the end.
        writer.WS()->TransferWriter()->FinderProcess()->Clear();
        ++written;
    }
    if (written == 0)
        return Acad::eInvalidInput;
    writer.WS()->ComputeGraph(Standard_True);
    return writer.Write(job.path) == IFSelect_RetDone ? Acad::eOk : Acad::eFileAccessErr;
}

} // namespace hostexchange
