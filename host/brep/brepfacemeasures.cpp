// A region's face made here: the face, its validity check and its adaptive area and centre, kept
// per exact loop. The ducts of a drawing repeat their diameters, and a loop of the same bytes makes
// the same face, which checks and integrates to the same answer, bit for bit: the integration was
// a quarter of a round sweep, making the face a twentieth.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include <BRepBuilderAPI_MakeFace.hxx>
#include "brep/brepbody.h"

namespace hostbrep {
namespace {

// A drawing's profiles are few; past this many the oldest is let go.
constexpr std::size_t kKeptFaces = 256;

struct FaceMeasures {
    double area = 0.0;
    gp_Pnt centre;
    // The face's own binary form, when it reads back as the very face (written again, the same
    // bytes: the form holds every field of the face); else empty and the face is made again.
    std::vector<char> face;
};

class KeptFaces {
public:
    bool find(const std::string& bytes, FaceMeasures& measures)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_measures.find(bytes);
        if (it == m_measures.end())
            return false;
        measures = it->second;
        return true;
    }

    void keep(const std::string& bytes, const FaceMeasures& measures)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_measures.emplace(bytes, measures).second)
            return;
        m_order.push_back(bytes);
        if (m_order.size() > kKeptFaces) {
            m_measures.erase(m_order.front());
            m_order.pop_front();
        }
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, FaceMeasures> m_measures;
    std::deque<std::string> m_order;
};

KeptFaces& keptFaces()
{
    static KeptFaces kept;
    return kept;
}

// The shape's binary form, when what it reads back as is written as the same bytes.
bool formOfItself(const TopoDS_Shape& shape, std::vector<char>& form)
{
    TopoDS_Shape read;
    std::vector<char> again;
    return shapeToBytes(shape, form) && shapeFromBytes(form, read).ok() && shapeToBytes(read, again) && again == form;
}

} // namespace

Acad::ErrorStatus makeRegionFace(const TopoDS_Wire& wire, std::unique_ptr<HostBody>& body, double& area)
{
    // The loop's binary form holds all the face is made from: the curves with their axes,
    // ranges, tolerances, orientations, locations and flags. It is taken before the face is made
    // on the loop, which may add to its edges.
    std::vector<char> form;
    if (!shapeToBytes(wire, form))
        form.clear();
    const std::string bytes(form.begin(), form.end());
    FaceMeasures measures;
    const bool kept = !bytes.empty() && keptFaces().find(bytes, measures);
    TopoDS_Shape read;
    if (kept && !measures.face.empty() && shapeFromBytes(measures.face, read).ok()) {
        body = std::make_unique<HostBody>(read);
        body->setCheckedValid();
        body->keepFaceProps(measures.area, measures.centre);
        area = measures.area;
        return Acad::eOk;
    }
    BRepBuilderAPI_MakeFace mk(wire, Standard_True);
    if (!mk.IsDone())
        return Acad::eNonPlanarEntity;
    auto made = std::make_unique<HostBody>(mk.Face());
    if (kept) {
        made->setCheckedValid();
        made->keepFaceProps(measures.area, measures.centre);
    } else {
        if (!made->valid() || !made->faceProps(measures.area, measures.centre))
            return Acad::eDegenerateGeometry;
        if (!bytes.empty()) {
            if (!formOfItself(made->shape(), measures.face))
                measures.face.clear();
            keptFaces().keep(bytes, measures);
        }
    }
    area = measures.area;
    body = std::move(made);
    return Acad::eOk;
}

} // namespace hostbrep
