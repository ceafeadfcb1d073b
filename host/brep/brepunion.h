// Deferred unions of a solid: the bodies united into it and not yet fused, and how they are
// fused when the solid's body is next needed.
#pragma once
#include <memory>
#include <vector>
#include "brep/brepbody.h"

namespace hostbrep {
// The union of two bodies at once, only the solids of `body` that `addition` reaches taking part.
Acad::ErrorStatus uniteTwo(const TopoDS_Shape& body, const TopoDS_Shape& addition, TopoDS_Shape& result);
}

class HostPendingUnion {
public:
    void add(std::unique_ptr<HostBody> body) { m_bodies.push_back(std::move(body)); }

    // Fuses the pending bodies into `body` (which must hold one), pairwise in a balanced order;
    // should that fail, one by one in the order given, leaving out any that cannot be united and
    // answering eGeneralModelingFailure. Nothing is pending afterwards.
    Acad::ErrorStatus settleInto(std::unique_ptr<HostBody>& body);

private:
    std::vector<std::unique_ptr<HostBody>> m_bodies;
};
