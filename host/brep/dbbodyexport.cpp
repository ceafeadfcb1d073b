// Several solids and surfaces into one STEP or STL file: each body is written by its own
// exporter to a scratch file, and the scratch files are combined with the modeller's readers.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Compound.hxx>

#include "brep/dbsol3d.h"

namespace {

// A scratch file beside the target, removed when done.
class ScratchFile {
public:
    ScratchFile(const std::string& target, int index, const char* ext)
        : m_path(target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(index) + ext)
    {
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const char* path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

Acad::ErrorStatus exportOne(const AcDbEntity* ent, AcDbBodyExportFormat format, const char* path)
{
    if (const AcDb3dSolid* solid = AcDb3dSolid::cast(ent)) {
        if (solid->isNull())
            return Acad::eNotApplicable;
        return format == AcDbBodyExportFormat::kStep ? solid->exportStep(path) : solid->exportStl(path);
    }
    if (const AcDbSweptSurface* surface = AcDbSweptSurface::cast(ent)) {
        if (surface->isNull())
            return Acad::eNotApplicable;
        return format == AcDbBodyExportFormat::kStep ? surface->exportStep(path) : surface->exportStl(path);
    }
    return Acad::eNotApplicable;
}

bool hasBody(const AcDbEntity* ent)
{
    if (const AcDb3dSolid* solid = AcDb3dSolid::cast(ent))
        return !solid->isNull();
    if (const AcDbSweptSurface* surface = AcDbSweptSurface::cast(ent))
        return !surface->isNull();
    return false;
}

Acad::ErrorStatus combineStep(const std::vector<const AcDbEntity*>& bodies, const char* path)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        ScratchFile part(path, static_cast<int>(i), ".step");
        const Acad::ErrorStatus es = exportOne(bodies[i], AcDbBodyExportFormat::kStep, part.path());
        if (es != Acad::eOk)
            return es;
        STEPControl_Reader reader;
        if (reader.ReadFile(part.path()) != IFSelect_RetDone || reader.TransferRoots() == 0)
            return Acad::eFileAccessErr;
        builder.Add(compound, reader.OneShape());
    }
    STEPControl_Writer writer;
    if (writer.Transfer(compound, STEPControl_AsIs) != IFSelect_RetDone || writer.Write(path) != IFSelect_RetDone)
        return Acad::eFileAccessErr;
    return Acad::eOk;
}

Acad::ErrorStatus combineStl(const std::vector<const AcDbEntity*>& bodies, const char* path)
{
    std::vector<Handle(Poly_Triangulation)> meshes;
    int nodes = 0;
    int triangles = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        ScratchFile part(path, static_cast<int>(i), ".stl");
        const Acad::ErrorStatus es = exportOne(bodies[i], AcDbBodyExportFormat::kStl, part.path());
        if (es != Acad::eOk)
            return es;
        Handle(Poly_Triangulation) mesh = RWStl::ReadFile(part.path());
        if (mesh.IsNull())
            return Acad::eFileAccessErr;
        nodes += mesh->NbNodes();
        triangles += mesh->NbTriangles();
        meshes.push_back(mesh);
    }
    Handle(Poly_Triangulation) all = new Poly_Triangulation(nodes, triangles, false);
    int nodeBase = 0;
    int triangleIndex = 1;
    for (const Handle(Poly_Triangulation)& mesh : meshes) {
        for (int n = 1; n <= mesh->NbNodes(); ++n)
            all->SetNode(nodeBase + n, mesh->Node(n));
        for (int t = 1; t <= mesh->NbTriangles(); ++t) {
            int a = 0;
            int b = 0;
            int c = 0;
            mesh->Triangle(t).Get(a, b, c);
            all->SetTriangle(triangleIndex++, Poly_Triangle(nodeBase + a, nodeBase + b, nodeBase + c));
        }
        nodeBase += mesh->NbNodes();
    }
    return RWStl::WriteBinary(all, OSD_Path(path)) ? Acad::eOk : Acad::eFileAccessErr;
}

} // namespace

Acad::ErrorStatus acdbExportBodies(const AcArray<const AcDbEntity*>& entities, AcDbBodyExportFormat format,
                                   const char* path)
{
    if (path == nullptr)
        return Acad::eInvalidInput;
    std::vector<const AcDbEntity*> bodies;
    for (int i = 0; i < entities.length(); ++i) {
        if (entities[i] != nullptr && hasBody(entities[i]))
            bodies.push_back(entities[i]);
    }
    if (bodies.empty())
        return Acad::eInvalidInput;
    if (bodies.size() == 1)
        return exportOne(bodies.front(), format, path);
    return format == AcDbBodyExportFormat::kStep ? combineStep(bodies, path) : combineStl(bodies, path);
}
