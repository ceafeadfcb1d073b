// A region's face made here: its validity check and its adaptive area and centre, kept per exact
// loop. The ducts of a drawing repeat their diameters, and a loop of the same bytes makes the same
// face, which checks and integrates to the same answer, bit for bit: the integration was a
// quarter of a round sweep.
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
    BRepBuilderAPI_MakeFace mk(wire, Standard_True);
    if (!mk.IsDone())
        return Acad::eNonPlanarEntity;
    auto made = std::make_unique<HostBody>(mk.Face());
    FaceMeasures measures;
    if (!bytes.empty() && keptFaces().find(bytes, measures)) {
        made->setCheckedValid();
        made->keepFaceProps(measures.area, measures.centre);
    } else {
        if (!made->valid() || !made->faceProps(measures.area, measures.centre))
            return Acad::eDegenerateGeometry;
        if (!bytes.empty())
            keptFaces().keep(bytes, measures);
    }
    area = measures.area;
    body = std::move(made);
    return Acad::eOk;
}

} // namespace hostbrep
