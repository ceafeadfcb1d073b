// STEP: one product per part, named after it, in the drawing's length unit. Bodies go to the
// translator as they are (solids as solids, surfaces as surfaces); faces are sewn into shells.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_ApplicationContext.hxx>
#include <StepBasic_ApplicationProtocolDefinition.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>
#include <StepData_WriterLib.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_Direction.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationItem.hxx>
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

// The file, written a batch of parts at a time. Each batch is transferred into a model of its own,
// written and dropped, so that memory holds one batch's entities and text, not the whole file's
// (some hundreds of kilobytes a part). What the parts of one model share is written once, by the
// first batch, and the later batches' entities refer to that: the application context and
// protocol definition (one per model, the same in each), and the placement at the origin that
// every shape's representation starts from (the translator makes it once, and adds the same
// object to every model). Every other entity is numbered on from the batches before it, so the
// file is the one a single model of every part writes, entity for entity and number for number.
class StepFile {
public:
    explicit StepFile(const char* path) : m_path(path) {}
    ~StepFile()
    {
        if (m_started && !m_finished) { // a failed export leaves no part of a file
            m_out.close();
            std::remove(m_path);
        }
    }
    StepFile(const StepFile&) = delete;
    StepFile& operator=(const StepFile&) = delete;

    Acad::ErrorStatus write(const Handle(StepData_StepModel) & model, const Handle(StepData_Protocol) & protocol)
    {
        StepData_StepWriter text(model);
        text.LabelMode() = 1; // numbered by the labels set below, not by the order in the model
        const bool first = !m_started;
        if (first) {
            m_out.open(m_path, std::ios::binary | std::ios::trunc);
            if (!m_out)
                return fileError();
            m_started = true;
            m_out << "ISO-10303-21;\n";
            text.SendModel(protocol, Standard_True); // the header alone
            text.SendData();
        }
        const int count = model->NbEntities();
        std::vector<bool> writtenBefore(std::size_t(count) + 1, false);
        for (int i = 1; i <= count; ++i) {
            const Handle(Standard_Transient) entity = model->Value(i);
            int* shared = sharedLabel(entity);
            if (shared != nullptr && *shared != 0) {
                model->SetIdentLabel(entity, *shared);
                writtenBefore[std::size_t(i)] = true;
                continue;
            }
            model->SetIdentLabel(entity, ++m_last);
            if (shared != nullptr)
                *shared = m_last;
        }
        if (first)
            keepOrigin(model);
        const StepData_WriterLib library(protocol);
        for (int i = 1; i <= count; ++i)
            if (!writtenBefore[std::size_t(i)])
                text.SendEntity(i, library);
        if (failed(text.CheckList()))
            return Acad::eGeneralModelingFailure;
        if (!text.Print(m_out))
            return fileError();
        return Acad::eOk;
    }

    Acad::ErrorStatus finish()
    {
        m_out << "ENDSEC;\nEND-ISO-10303-21;\n";
        m_out.close();
        if (!m_out)
            return fileError();
        m_finished = true;
        return Acad::eOk;
    }

private:
    struct Kept {
        Handle(Standard_Transient) entity;
        int label = 0;
    };

    // Where the label of an entity that later models hold again is kept (0 until it is
    // written); null for the rest.
    int* sharedLabel(const Handle(Standard_Transient) & entity)
    {
        for (Kept& kept : m_kept)
            if (kept.entity == entity)
                return &kept.label;
        if (entity->IsKind(STANDARD_TYPE(StepBasic_ApplicationContext)))
            return &m_context;
        if (entity->IsKind(STANDARD_TYPE(StepBasic_ApplicationProtocolDefinition)))
            return &m_protocolDefinition;
        return nullptr;
    }

    // The placement the first representation starts from, with its point and directions, by
    // object: a later model that holds the same objects refers to them as written here.
    void keepOrigin(const Handle(StepData_StepModel) & model)
    {
        for (int i = 1; i <= model->NbEntities(); ++i) {
            const Handle(StepRepr_Representation) representation =
                Handle(StepRepr_Representation)::DownCast(model->Value(i));
            if (representation.IsNull())
                continue;
            if (representation->NbItems() == 0)
                return;
            const Handle(StepGeom_Axis2Placement3d) origin =
                Handle(StepGeom_Axis2Placement3d)::DownCast(representation->ItemsValue(1));
            if (origin.IsNull())
                return;
            const auto keep = [&](const Handle(Standard_Transient) & part) {
                if (!part.IsNull() && model->IdentLabel(part) != 0)
                    m_kept.push_back({part, model->IdentLabel(part)});
            };
            keep(origin);
            keep(origin->Location());
            if (origin->HasAxis())
                keep(origin->Axis());
            if (origin->HasRefDirection())
                keep(origin->RefDirection());
            return;
        }
    }

    static bool failed(const Interface_CheckIterator& checks)
    {
        for (checks.Start(); checks.More(); checks.Next())
            if (checks.Value()->HasFailed())
                return true;
        return false;
    }

    // The system's error number is kept for the caller, whatever closing and removing set.
    Acad::ErrorStatus fileError()
    {
        const int error = errno;
        if (m_started) {
            m_out.close();
            std::remove(m_path);
        }
        m_finished = true;
        errno = error;
        return Acad::eFileAccessErr;
    }

    const char* m_path;
    std::ofstream m_out;
    bool m_started = false;
    bool m_finished = false;
    int m_last = 0; // the last number given
    int m_context = 0;
    int m_protocolDefinition = 0;
    std::vector<Kept> m_kept;
};

// A batch ends with the part that brings its model to this many entities: some 30 generic
// fittings (700 entities each; a box solid makes 350), 8 MB with their text.
constexpr int kBatchEntities = 20000;

} // namespace

Acad::ErrorStatus writeStep(const HostExchangeJob& job)
{
    const bool inches = job.units == HostExportUnits::kInches;
    StepFile file(job.path);
    int written = 0;
    std::size_t next = 0;
    while (next < job.parts.size()) {
        // The translator's settings are process-wide, so they are set for every export, and only
        // once the writer has made them (its first construction sets their defaults).
        STEPControl_Writer writer;
        Interface_Static::SetCVal("write.step.unit", inches ? "INCH" : "MM");
        const Handle(StepData_StepModel) model = writer.Model();
        // Millimetres per unit of the coordinates, and of the lengths the file declares.
        model->SetLocalLengthUnit(inches ? 25.4 : 1.0);
        model->SetWriteLengthUnit(inches ? 25.4 : 1.0);
        int seen = 0;
        int inBatch = 0;
        for (; next < job.parts.size() && model->NbEntities() < kBatchEntities; ++next) {
            const HostExchangePart& part = job.parts[next];
            const TopoDS_Shape shape = !part.shape.IsNull()    ? part.shape
                                       : part.faces != nullptr ? sewnFaces(*part.faces)
                                                               : TopoDS_Shape();
            if (shape.IsNull())
                continue;
            // The session's graph of the model is not computed: the file is written entity by
            // entity (computed after every part, the graph made the export quadratic).
            if (writer.Transfer(shape, STEPControl_AsIs, Standard_False) != IFSelect_RetDone)
                return Acad::eGeneralModelingFailure;
            nameNewProducts(model, seen, part.name);
            // The part's map from its shapes to their entities is not needed once they are in the
            // model; kept, it held every part's shapes and entities to the end of the batch.
            writer.WS()->TransferWriter()->FinderProcess()->Clear();
            ++inBatch;
        }
        if (inBatch == 0)
            continue;
        const Handle(StepData_Protocol) protocol = Handle(StepData_Protocol)::DownCast(writer.WS()->Protocol());
        if (protocol.IsNull())
            return Acad::eGeneralModelingFailure;
        if (const Acad::ErrorStatus es = file.write(model, protocol); es != Acad::eOk)
            return es;
        written += inBatch;
    }
    if (written == 0)
        return Acad::eInvalidInput;
    return file.finish();
}

} // namespace hostexchange
