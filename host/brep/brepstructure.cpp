// Counting a read shape's structure over its graph, and releasing it without recursion.
#include <algorithm>
#include <unordered_map>
#include <vector>
#include "brep/brepstructure.h"

namespace hostbrep {
namespace {

// The member is private; an explicit instantiation may name it (the standard's access rule for
// template arguments of explicit instantiations).
using ChildList = TopoDS_ListOfShape TopoDS_TShape::*;
ChildList childListMember();
template <ChildList Member>
struct ChildListAccess {
    friend ChildList childListMember() { return Member; }
};
template struct ChildListAccess<&TopoDS_TShape::myShapes>;

// What a sub-shape's own graph below it holds, once it is known.
struct Below {
    std::size_t depth = 0;
    std::uint64_t occurrences = 0; // its children's occurrences and theirs, saturated at the cap
    bool done = false;
};

HostResult refused(const char* why) { return hostFailure(Acad::eGeneralModelingFailure, why); }

} // namespace

TopoDS_ListOfShape& shapeChildren(TopoDS_TShape& tshape) { return tshape.*childListMember(); }
const TopoDS_ListOfShape& shapeChildren(const TopoDS_TShape& tshape) { return tshape.*childListMember(); }

HostResult checkStructure(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
        return HostResult();
    constexpr ShapeCaps caps = kShapeCaps;
    std::unordered_map<const TopoDS_TShape*, Below> below;
    // Depth-first over the graph with an explicit stack; a sub-shape is finished when its
    // children are. A sub-shape met again while it is on the stack holds itself.
    struct Frame {
        const TopoDS_TShape* tshape;
        std::size_t level;
        bool expanded;
    };
    std::vector<Frame> stack{{shape.TShape().get(), 0, false}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const TopoDS_TShape* tshape = frame.tshape;
        if (tshape == nullptr)
            return refused("a sub-shape of the body is missing");
        if (!frame.expanded) {
            frame.expanded = true;
            const auto [entry, added] = below.try_emplace(tshape);
            if (!added) {
                stack.pop_back();
                if (!entry->second.done)
                    return refused("a sub-shape of the body holds itself");
                continue;
            }
            if (below.size() > caps.distinct)
                return refused("the body has more sub-shapes than the host walks");
            if (frame.level > caps.depth)
                return refused("the body's sub-shapes nest deeper than the host walks");
            const std::size_t level = frame.level + 1;
            for (const TopoDS_Shape& child : shapeChildren(*tshape)) {
                const TopoDS_TShape* c = child.TShape().get();
                const auto known = below.find(c);
                if (known == below.end() || !known->second.done)
                    stack.push_back({c, level, false});
            }
            continue;
        }
        Below sum;
        for (const TopoDS_Shape& child : shapeChildren(*tshape)) {
            const Below& b = below.at(child.TShape().get());
            sum.depth = std::max(sum.depth, b.depth + 1);
            sum.occurrences = std::min(caps.occurrences + 1, sum.occurrences + 1 + b.occurrences);
        }
        if (sum.depth > caps.depth)
            return refused("the body's sub-shapes nest deeper than the host walks");
        if (sum.occurrences > caps.occurrences)
            return refused("the body's shared sub-shapes occur more often than the host walks");
        sum.done = true;
        below[tshape] = sum;
        stack.pop_back();
    }
    return HostResult();
}

void releaseShape(TopoDS_Shape& shape)
{
    std::vector<Handle(TopoDS_TShape)> pending;
    if (!shape.IsNull())
        pending.push_back(shape.TShape());
    shape.Nullify();
    while (!pending.empty()) {
        Handle(TopoDS_TShape) tshape = std::move(pending.back());
        pending.pop_back();
        if (tshape->GetRefCount() != 1)
            continue; // held elsewhere (perhaps further down the list): the last holder empties it
        TopoDS_ListOfShape& children = shapeChildren(*tshape);
        for (const TopoDS_Shape& child : children)
            if (!child.IsNull())
                pending.push_back(child.TShape());
        children.Clear();
    }
}

} // namespace hostbrep
