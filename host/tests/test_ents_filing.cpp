// Filing of the host entities: every field survives a round trip through the memory filer, and
// damaged records are refused without changing the entity.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "db/dbents.h"
#include "db/dbtaggedfiler.h"
#include "test_ents_support.h"

namespace {

using EntityPtr = std::unique_ptr<AcDbEntity>;

struct FilingCase {
    const char* name;
    std::function<EntityPtr()> makeFilled; // every field away from its default
    std::function<EntityPtr()> makeEmpty;
};

// The vertices mix positive, zero and negative bulges with different widths, so values filed under
// the wrong vertex or in the wrong order change the record.
EntityPtr filledPolyline()
{
    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(0, AcGePoint2d(1.0, 2.0), 0.5, 0.1, 0.2);
    pl->addVertexAt(1, AcGePoint2d(5.0, 2.0), 0.0, 0.3, 0.4);
    pl->addVertexAt(2, AcGePoint2d(5.0, 7.0), -0.25);
    pl->setClosed(true);
    pl->setElevation(3.5);
    pl->setThickness(1.25);
    pl->setNormal(AcGeVector3d(0.0, 1.0, 1.0));
    return pl;
}

EntityPtr filledText()
{
    // The accented letters put characters outside ASCII through the filer's text handling.
    auto text = std::make_unique<AcDbText>(AcGePoint3d(1.0, 2.0, 3.0), u"Duct \u00e9l\u00e9ment", AcDbObjectId::kNull,
                                           2.5, 0.75);
    text->setAlignmentPoint(AcGePoint3d(9.0, 8.0, 7.0));
    text->setWidthFactor(0.8);
    text->setOblique(0.2);
    text->setNormal(AcGeVector3d(0.0, 0.0, -1.0));
    text->setHorizontalMode(AcDb::kTextRight);
    text->setVerticalMode(AcDb::kTextTop);
    return text;
}

// Dimscale and dimasz have different values, so swapping them while reading would show when the
// record is written again.
EntityPtr filledLeader()
{
    auto leader = std::make_unique<AcDbLeader>();
    leader->appendVertex(AcGePoint3d(0.0, 4.5, 0.0));
    leader->appendVertex(AcGePoint3d(0.0, 0.0, 0.0));
    leader->appendVertex(AcGePoint3d(3.0, -1.0, 0.0));
    leader->disableArrowHead();
    leader->setDimscale(2.0);
    leader->setDimasz(0.5);
    return leader;
}

EntityPtr filledSpline()
{
    AcGePoint3dArray pts;
    // The last point leaves the z = 0 plane, and the two tangents differ, so a lost coordinate or
    // a swapped tangent would be noticed.
    pts.append(AcGePoint3d(0.0, 0.0, 0.0));
    pts.append(AcGePoint3d(10.0, 5.0, 0.0));
    pts.append(AcGePoint3d(20.0, 0.0, 1.0));
    return std::make_unique<AcDbSpline>(pts, AcGeVector3d(1.0, 1.0, 0.0), AcGeVector3d(1.0, -1.0, 0.0), 3, 0.01);
}

void PrintTo(const FilingCase& c, std::ostream* os) { *os << c.name; }

std::vector<FilingCase> filingCases()
{
    return {
        {"point",
         [] {
             auto p = std::make_unique<AcDbPoint>(AcGePoint3d(1.0, 2.0, 3.0));
             p->setNormal(AcGeVector3d(1.0, 0.0, 0.0));
             p->setThickness(4.0);
             return EntityPtr(std::move(p));
         },
         [] { return EntityPtr(new AcDbPoint); }},
        {"face",
         [] {
             return EntityPtr(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 3, 1),
                                           AcGePoint3d(0, 3, 1), true, false, true, false));
         },
         [] { return EntityPtr(new AcDbFace); }},
        {"line", [] { return EntityPtr(new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6))); },
         [] { return EntityPtr(new AcDbLine); }},
        {"circle", [] { return EntityPtr(new AcDbCircle(AcGePoint3d(10, 20, 0), AcGeVector3d(0, 1, 0), 7.5)); },
         [] { return EntityPtr(new AcDbCircle); }},
        {"arc",
         [] {
             auto arc = std::make_unique<AcDbArc>(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, -1), 4.0, 0.5, 2.0);
             arc->setThickness(0.5);
             return EntityPtr(std::move(arc));
         },
         [] { return EntityPtr(new AcDbArc); }},
        {"ellipse",
         [] {
             return EntityPtr(
                 new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, 6, 0), 0.5, 0.25, 3.0));
         },
         [] { return EntityPtr(new AcDbEllipse); }},
        {"polyline", filledPolyline, [] { return EntityPtr(new AcDbPolyline); }},
        {"spline", filledSpline, [] { return EntityPtr(new AcDbSpline); }},
        {"text", filledText, [] { return EntityPtr(new AcDbText); }},
        {"leader", filledLeader, [] { return EntityPtr(new AcDbLeader); }},
    };
}

std::vector<Adesk::UInt8> recordOf(const AcDbEntity& ent)
{
    HostMemoryFiler filer;
    EXPECT_EQ(ent.dwgOutFields(&filer), Acad::eOk);
    return filer.buffer();
}

class EntityFiling : public ::testing::TestWithParam<FilingCase> {};

// Reading the record into a default entity and writing it again reproduces every byte; since
// every field differs from its default, a field that is not read back shows.
TEST_P(EntityFiling, RoundTripKeepsEveryField)
{
    EntityPtr original = GetParam().makeFilled();
    original->setLayer(u"Ducts");
    original->setColorIndex(3);
    const std::vector<Adesk::UInt8> first = recordOf(*original);
    ASSERT_NE(first, recordOf(*GetParam().makeEmpty()));

    EntityPtr copy = GetParam().makeEmpty();
    HostMemoryFiler in;
    in.setBuffer(first);
    ASSERT_EQ(copy->dwgInFields(&in), Acad::eOk);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(recordOf(*copy), first);
    EXPECT_EQ(copy->colorIndex(), 3);
}

// A record cut anywhere before its end fails and leaves the entity as it was.
TEST_P(EntityFiling, TruncatedRecordFailsAndChangesNothing)
{
    const std::vector<Adesk::UInt8> full = recordOf(*GetParam().makeFilled());
    EntityPtr target = GetParam().makeEmpty();
    const std::vector<Adesk::UInt8> before = recordOf(*target);
    const std::vector<Adesk::UInt8> baseOnly = recordOf(AcDbEntity());
    // Cuts inside the entity's own fields (the common fields are the base class's concern).
    for (std::size_t cut = baseOnly.size(); cut < full.size(); ++cut) {
        HostMemoryFiler in;
        in.setBuffer(std::vector<Adesk::UInt8>(full.begin(), full.begin() + static_cast<long>(cut)));
        EXPECT_NE(target->dwgInFields(&in), Acad::eOk) << "cut at " << cut;
        ASSERT_EQ(recordOf(*target), before) << "cut at " << cut;
    }
}

// Cloning goes through the class's creation function and its filing.
TEST_P(EntityFiling, CloneIsAnEqualEntityOfTheSameClass)
{
    EntityPtr original = GetParam().makeFilled();
    // The class description is what clone uses to create the new object, so a missing one is
    // reported here first.
    ASSERT_NE(original->isA(), nullptr);
    // clone returns a new object as the general base type. The unique_ptr owns it, and the cast
    // below gives a plain pointer to the same object, which must not be deleted separately.
    std::unique_ptr<AcRxObject> copy(original->clone());
    auto* ent = AcDbEntity::cast(copy.get());
    ASSERT_NE(ent, nullptr);
    EXPECT_EQ(ent->isA(), original->isA());
    EXPECT_EQ(recordOf(*ent), recordOf(*original));
}

INSTANTIATE_TEST_SUITE_P(HostEntities, EntityFiling, ::testing::ValuesIn(filingCases()),
                         [](const ::testing::TestParamInfo<FilingCase>& info) { return info.param.name; });

TEST(EntityFilingDamage, HugeVertexCountIsRefusedWithoutReading)
{
    HostMemoryFiler out;
    AcDbEntity().dwgOutFields(&out);
    out.writeUInt32(0xFFFFFFFFu);
    out.writePoint2d(AcGePoint2d(1.0, 1.0));
    AcDbPolyline pl;
    HostMemoryFiler in;
    in.setBuffer(out.buffer());
    EXPECT_NE(pl.dwgInFields(&in), Acad::eOk);
    EXPECT_NE(in.filerStatus(), Acad::eOk);
    EXPECT_EQ(pl.numVerts(), 0u);
}

TEST(EntityFilingDamage, ZeroNormalIsRefused)
{
    HostMemoryFiler out;
    AcDbEntity().dwgOutFields(&out);
    out.writePoint3d(AcGePoint3d(1, 2, 3));
    out.writeVector3d(AcGeVector3d(0, 0, 0));
    out.writeDouble(5.0);
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0);
    HostMemoryFiler in;
    in.setBuffer(out.buffer());
    EXPECT_NE(circle.dwgInFields(&in), Acad::eOk);
    EXPECT_DOUBLE_EQ(circle.radius(), 1.0);
}

TEST(EntityFilingDamage, TextAlignmentOutOfRangeIsRefused)
{
    AcDbText text(AcGePoint3d(1, 1, 0), u"kept");
    HostMemoryFiler out;
    text.dwgOutFields(&out);
    std::vector<Adesk::UInt8> bytes = out.buffer();
    // The last item is the vertical mode: tag, then two bytes little-endian.
    bytes[bytes.size() - 2] = 9;
    AcDbText target;
    HostMemoryFiler in;
    in.setBuffer(bytes);
    EXPECT_NE(target.dwgInFields(&in), Acad::eOk);
    EXPECT_EQ(std::u16string(target.textStringConst()), u"");
}

TEST(EntityFilingDamage, FieldOfWrongTypeFails)
{
    HostMemoryFiler out;
    AcDbEntity().dwgOutFields(&out);
    out.writeDouble(1.0); // a line starts with a point
    out.writePoint3d(AcGePoint3d(1, 1, 1));
    AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    HostMemoryFiler in;
    in.setBuffer(out.buffer());
    EXPECT_NE(line.dwgInFields(&in), Acad::eOk);
    EXPECT_TRUE(ducttest::isNear(line.startPoint(), AcGePoint3d(1, 2, 3)));
}

TEST(EntityText, TextStringIsAHostCopy)
{
    AcDbText text(AcGePoint3d(), u"copy me");
    // The caller owns this copy and has to release it with acdbFree, not with delete.
    ACHAR* copy = text.textString();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"copy me");
    // Different addresses prove that the text was copied: textStringConst gives the entity's own
    // string, which must not be freed.
    EXPECT_NE(copy, text.textStringConst());
    acdbFree(copy);
}

} // namespace
