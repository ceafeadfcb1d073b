// The structure of a shape read from bytes: how deep its sub-shapes nest and how many there are,
// counted over the shape graph (each shared sub-shape once) before anything walks it. The
// modeller's walkers visit every occurrence of a shared sub-shape and recurse with the nesting,
// and a shape's release recurses with it too: a few kilobytes can hold a compound that holds the
// level below it ten times over nine levels (a billion occurrences), or a chain of 100,000
// nested compounds that overflows the stack when it is released.
#pragma once
#include <cstddef>
#include <cstdint>
#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>
#include "rx/hostresult.h"

namespace hostbrep {

struct ShapeCaps {
    std::size_t depth;         // levels of sub-shapes below the shape
    std::size_t distinct;      // different sub-shapes
    std::uint64_t occurrences; // sub-shapes as walkers meet them (each path from the top)
};
// Far beyond a sound body of a drawing (a few levels, some thousands of occurrences), and small
// enough that every walk of a body stays well under a second and its memory within its bound.
constexpr ShapeCaps kShapeCaps{64, std::size_t(1) << 17, std::uint64_t(1) << 18};

// Whether the shape's structure is within the caps: eGeneralModelingFailure saying which it is
// past, or what is missing. Iterative, and it stops at the first cap reached.
HostResult checkStructure(const TopoDS_Shape& shape);

// Releases a shape without recursing: a sub-shape held by nothing else is emptied of its
// children before it goes. The shape is null afterwards.
void releaseShape(TopoDS_Shape& shape);

// A TShape's list of children, reached without TopoDS_Iterator: the iterator composes each
// child's orientation through a lookup table, which reads out of bounds on an orientation out of
// range.
TopoDS_ListOfShape& shapeChildren(TopoDS_TShape& tshape);
const TopoDS_ListOfShape& shapeChildren(const TopoDS_TShape& tshape);

} // namespace hostbrep
