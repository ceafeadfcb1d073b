// Test helper: a generic fitting with every filed member set to a value of its own, and the
// comparison of two fittings over their filed members.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "fittings/genfitting.h"
#include "taglabel_check.h"

// Objects of `db` for a fitting's links (closed again).
inline std::vector<AcDbObjectId> AddLinkTargets(AcDbDatabase& db, int iCount = 4)
{
    std::vector<AcDbObjectId> aidTargets;
    for (int i = 0; i < iCount; ++i) {
        // Each target sits at its own x (0, 1, 2, 3 for four), and the ids come back in that
        // order, so index i is the object at x = i.
        AcDbObjectId id;
        AcDbPoint* pPoint = new AcDbPoint(AcGePoint3d(i, 0, 0));
        // EXPECT rather than ASSERT, because gtest's fatal checks only compile in functions that
        // return void.
        EXPECT_EQ(db.addAcDbObject(id, pPoint), Acad::eOk);
        // The database owns the point once it is added. Closing it ends the write access, so that
        // later code can open it through its id.
        pPoint->close();
        aidTargets.push_back(id);
    }
    return aidTargets;
}

// Derives the label from `iSeed`, so labels of different seeds can be told apart after filing.
// Seed 6, for example, gives position (6, 12, -6), kind 6, texts "T1-6", "T2-6" and "T4-6", both
// flags true and the value 1.5.
inline void FillSampleLabel(SATagLabel& label, int iSeed)
{
    label.normal.set(0, 0, 1);
    label.direction.set(1, 0, 0);
    label.position.set(iSeed, 2.0 * iSeed, -iSeed);
    label.labelKind = iSeed;
    label.text1 = ("T1-" + std::to_string(iSeed)).c_str();
    label.text2 = ("T2-" + std::to_string(iSeed)).c_str();
    // Empty for every seed, so that an empty string between filled ones is part of the sample.
    label.text3 = "";
    label.text4 = ("T4-" + std::to_string(iSeed)).c_str();
    // The two remainders make the flags vary independently: seed 1 gives false/false, 2
    // true/false, 3 false/true and 6 true/true.
    label.flag1 = iSeed % 2 == 0;
    label.flag2 = iSeed % 3 == 0;
    // Dividing by 4.0 keeps the fraction (seed 1 gives 0.25), and quarters are exact in binary.
    label.labelValue = iSeed / 4.0;
}

// The axes are the same for every seed; the other members follow it. Seed 1 gives center (10, 1,
// 2), width 13, depth 9, param 0.5 and status 101.
inline NyFitConnector SampleConnector(int iSeed)
{
    NyFitConnector connector;
    connector.code = iSeed;
    connector.depthDir = CVector(0, 0, 1);
    connector.dir = CVector(1, 0, 0);
    connector.widthDir = CVector(0, 1, 0);
    connector.center = CVector(10.0 * iSeed, 1, 2);
    connector.width = 12 + iSeed;
    connector.depth = 8 + iSeed;
    connector.param = 0.5 * iSeed;
    connector.status = 100 + iSeed;
    return connector;
}

// `aidLinks` are objects of the database the fitting is filed in (at least four).
inline void FillSampleFitting(SAGenFitting& fitting, const std::vector<AcDbObjectId>& aidLinks)
{
    // A reference, so everything written through `data` lands in the fitting itself.
    GenFitData& data = fitting.m_data;
    // Gives the two sides different points at each index from 1 on, so swapped sides show up.
    // Index 2 is (2, 2.5, -2) on side 1 and (-2, 4, 2.25) on side 2.
    for (int i = 0; i < 7; ++i) {
        data.aptSide1[i] = CVector(i, i + 0.5, -i);
        data.aptSide2[i] = CVector(-i, 2.0 * i, i + 0.25);
    }
    // Codes start at 1, so a vane's code is its list index plus one. Vane 1 has its tip at (0, 9,
    // 0), vane 2 at (0, 18, 0).
    for (int i = 1; i <= 2; ++i) {
        FitVane vane;
        vane.code = i;
        vane.tip = CVector(0, 9.0 * i, 0);
        vane.aux1 = CVector(1, 1, i);
        vane.root = CVector(0, 0, i);
        vane.aux2 = CVector(2, 2, i);
        vane.arcAxis = CVector(1, 0, 0);
        data.AddVane(vane);
    }
    data.AddPoint(1, 2);
    data.AddPoint(3, 4);
    data.AddPoint(-5, 6);

    // The mesh is handed over to the list as a pointer and is not deleted here.
    FitMesh* pPolygon = new FitMesh;
    // The size has to be set before the loop below writes points 0 to 5. The second mesh differs
    // in size and in both letters, so the two cannot be mistaken for each other.
    pPolygon->SetSize(6, 'P', 'S');
    for (int i = 0; i < 6; ++i)
        pPolygon->points[i].set(i, i * i, 1);
    data.meshes.Insert(pPolygon);
    FitMesh* pStrip = new FitMesh;
    pStrip->SetSize(8, 'M', 'R');
    for (int i = 0; i < 8; ++i)
        pStrip->points[i].set(-i, 0.5 * i, 2);
    data.meshes.Insert(pStrip);

    data.AddConnector(SampleConnector(1));
    data.AddConnector(SampleConnector(2));
    // AddConnector copies, and a copy starts with status 0; the stored status is carried.
    data.connectors.list[0]->status = 101;
    data.connectors.list[1]->status = 102;

    // The two attributes differ in every member, and flagA and flagB are opposite within each one,
    // so a reader that swaps the flags is noticed. The second also has an empty note.
    for (int i = 0; i < 2; ++i) {
        FitAttribute* pAttrib = new FitAttribute;
        pAttrib->kind = 7 + i;
        pAttrib->name = i == 0 ? "SIZE" : "GAUGE";
        pAttrib->value = i == 0 ? "12x8" : "26";
        pAttrib->note = i == 0 ? "inch" : "";
        pAttrib->flagA = i == 0;
        pAttrib->number = 40 + i;
        pAttrib->flagB = i != 0;
        fitting.m_attribs.Insert(pAttrib);
    }

    // Fills every tag slot. The count must match the slots filled, because the comparison below
    // only visits the first m_iTagCount of them; the seeds run from 1 to kMaxTags.
    fitting.m_iTagCount = SAGenFitting::kMaxTags;
    for (int i = 0; i < SAGenFitting::kMaxTags; ++i)
        FillSampleLabel(fitting.m_aTags[i], i + 1);
    // These two labels are optional: a null pointer means there is none. The assignment replaces
    // the pointer without looking at the old one, so the fitting passed in should be a new one.
    fitting.m_pTagA = new SATagLabel;
    FillSampleLabel(*fitting.m_pTagA, 50);
    fitting.m_pTagB = new SATagLabel;
    FillSampleLabel(*fitting.m_pTagB, 60);

    FitFrame& frame = fitting.m_frame;
    frame.pos = CVector(100, 200, 300);
    frame.widthAxis = CVector(0, 1, 0);
    frame.dir = CVector(1, 0, 0);
    // Equals widthAxis x dir: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    frame.depthAxis = CVector(0, 0, -1);
    frame.width = 14;
    frame.depth = 10;
    frame.length = 36;
    frame.scale = 0.5;
    frame.mode = 3;
    frame.orient = 1;
    for (int i = 0; i < 6; ++i)
        frame.factors[i] = i + 0.125;

    fitting.m_dSize = 24.5;
    fitting.m_dSize2 = -3.5;
    for (int i = 0; i < 4; ++i)
        fitting.m_iData[i] = 1000 + i;
    fitting.m_strNote = "note";
    fitting.m_iSeq = 77;
    // at() throws when fewer than four ids are passed, instead of reading past the end.
    fitting.m_idLink1 = aidLinks.at(0);
    fitting.m_idGroup = aidLinks.at(1);
    fitting.m_idLink2 = aidLinks.at(2);
    fitting.m_idLink3 = aidLinks.at(3);
    for (const AcDbObjectId& id : aidLinks)
        fitting.m_aidLinks.append(id);
    // A null id closes the array, so four links give a length of 5 and the null entry has to keep
    // its place as well.
    fitting.m_aidLinks.append(AcDbObjectId::kNull);
    fitting.m_ptBase = CVector(5, 6, 7);
    fitting.m_vecAxisX = CVector(0, -1, 0);
    fitting.m_vecAxisY = CVector(-1, 0, 0);
    fitting.m_vecAxisZ = CVector(0, 0, 1);
    fitting.m_strFitName = "ELBOW";
    // Texts 1 to 5 are used; element 0 is neither set here nor compared below.
    for (int i = 1; i <= 5; ++i)
        fitting.m_strText[i] = ("text " + std::to_string(i)).c_str();
    fitting.m_bOpt[2] = false;
    fitting.m_iOpt = 9;
    fitting.m_bOpt2 = true;
    for (int i = 0; i < 4; ++i)
        fitting.m_vecP[i] = CVector(i, -i, 10.0 * i);

    // Members that are not filed: the reader must keep its own values for them.
    fitting.m_bNoSnap = true;
    // The values from here on are the opposite of, or at least differ from, what
    // ExpectUnfiledMembersAtDefaults looks for: m_bOpt[0] is true by default and m_bOpt[1] false.
    fitting.m_bOpt[0] = false;
    fitting.m_bOpt[1] = true;
    fitting.m_bTemp = true;
    fitting.m_aidSpare[3] = aidLinks.at(0);
    fitting.m_xform = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3));
    fitting.m_aptSpare[1].set(1, 2, 3);
    fitting.m_bSpare = true;
    fitting.m_vecExtra = CVector(4, 4, 4);
    fitting.m_data.kind = 5;
    fitting.m_frame.normal = CVector(1, 0, 0);
}

template <class T>
bool SameImage(const T& a, const T& b)
{
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
}

// Every filed member of `actual` equals that of `expected`. Ids are compared by handle, so
// that fittings of two databases (a drawing and its reopened copy) compare too.
inline void ExpectSameFiledMembers(const SAGenFitting& actual, const SAGenFitting& expected)
{
    const GenFitData& a = actual.m_data;
    const GenFitData& e = expected.m_data;
    EXPECT_TRUE(SameImage(a.aptSide1, e.aptSide1));
    EXPECT_TRUE(SameImage(a.aptSide2, e.aptSide2));
    // The counts are asserted before each loop, so no loop indexes past a shorter list. A failed
    // ASSERT leaves only this function; the calling test runs on unless it checks for fatal
    // failures.
    ASSERT_EQ(a.vanes.Entries(), e.vanes.Entries());
    for (int i = 0; i < e.vanes.Entries(); ++i)
        EXPECT_TRUE(SameImage(*a.vanes[i], *e.vanes[i])) << "vane " << i;
    ASSERT_EQ(a.outlinePoints.Entries(), e.outlinePoints.Entries());
    for (int i = 0; i < e.outlinePoints.Entries(); ++i)
        EXPECT_TRUE(SameImage(*a.outlinePoints[i], *e.outlinePoints[i])) << "outline point " << i;
    ASSERT_EQ(a.meshes.Entries(), e.meshes.Entries());
    for (int i = 0; i < e.meshes.Entries(); ++i) {
        const FitMesh& am = *a.meshes[i];
        const FitMesh& em = *e.meshes[i];
        EXPECT_EQ(am.type, em.type);
        EXPECT_EQ(am.kind, em.kind);
        ASSERT_EQ(am.count, em.count);
        for (int k = 0; k < em.count; ++k)
            EXPECT_TRUE(SameImage(am.points[k], em.points[k])) << "mesh " << i << " point " << k;
    }
    ASSERT_EQ(a.connectors.Entries(), e.connectors.Entries());
    // The whole image includes the status, which is why the sample sets 101 and 102 again on the
    // stored connectors.
    for (int i = 0; i < e.connectors.Entries(); ++i)
        EXPECT_TRUE(SameImage(*a.connectors.list[i], *e.connectors.list[i])) << "connector " << i;

    ASSERT_EQ(actual.m_attribs.Entries(), expected.m_attribs.Entries());
    for (int i = 0; i < expected.m_attribs.Entries(); ++i) {
        const FitAttribute& aa = *actual.m_attribs[i];
        const FitAttribute& ea = *expected.m_attribs[i];
        EXPECT_EQ(aa.kind, ea.kind);
        EXPECT_EQ(aa.name, static_cast<const char*>(ea.name));
        EXPECT_EQ(aa.value, static_cast<const char*>(ea.value));
        EXPECT_EQ(aa.note, static_cast<const char*>(ea.note));
        EXPECT_EQ(aa.flagA, ea.flagA);
        EXPECT_EQ(aa.number, ea.number);
        EXPECT_EQ(aa.flagB, ea.flagB);
    }
    ASSERT_EQ(actual.m_iTagCount, expected.m_iTagCount);
    for (int i = 0; i < expected.m_iTagCount; ++i) {
        // Adds the tag's index to any failure reported from inside ExpectSameLabel.
        SCOPED_TRACE("tag " + std::to_string(i));
        ExpectSameLabel(actual.m_aTags[i], expected.m_aTags[i]);
    }
    // Once both are known to be null or both set, testing `expected` alone is enough before
    // dereferencing the two.
    ASSERT_EQ(actual.m_pTagA != nullptr, expected.m_pTagA != nullptr);
    if (expected.m_pTagA)
        ExpectSameLabel(*actual.m_pTagA, *expected.m_pTagA);
    ASSERT_EQ(actual.m_pTagB != nullptr, expected.m_pTagB != nullptr);
    if (expected.m_pTagB)
        ExpectSameLabel(*actual.m_pTagB, *expected.m_pTagB);

    // Works on copies, so the parts that are not filed can be blanked on both sides: the normal
    // and the reserved bytes. The rest of the block is then compared in one go.
    FitFrame actualFrame = actual.m_frame;
    FitFrame expectedFrame = expected.m_frame;
    actualFrame.normal = expectedFrame.normal = CVector();
    std::memset(actualFrame.reserved, 0, sizeof actualFrame.reserved);
    std::memset(expectedFrame.reserved, 0, sizeof expectedFrame.reserved);
    EXPECT_TRUE(SameImage(actualFrame, expectedFrame)) << "placement block";

    EXPECT_EQ(actual.m_dSize, expected.m_dSize);
    EXPECT_EQ(actual.m_dSize2, expected.m_dSize2);
    EXPECT_TRUE(SameImage(actual.m_iData, expected.m_iData));
    EXPECT_EQ(actual.m_strNote, static_cast<const char*>(expected.m_strNote));
    EXPECT_EQ(actual.m_iSeq, expected.m_iSeq);
    EXPECT_EQ(actual.m_idLink1.handle(), expected.m_idLink1.handle());
    EXPECT_EQ(actual.m_idGroup.handle(), expected.m_idGroup.handle());
    EXPECT_EQ(actual.m_idLink2.handle(), expected.m_idLink2.handle());
    EXPECT_EQ(actual.m_idLink3.handle(), expected.m_idLink3.handle());
    ASSERT_EQ(actual.m_aidLinks.length(), expected.m_aidLinks.length());
    for (int i = 0; i < expected.m_aidLinks.length(); ++i)
        EXPECT_EQ(actual.m_aidLinks[i].handle(), expected.m_aidLinks[i].handle()) << "link " << i;
    EXPECT_TRUE(SameImage(actual.m_ptBase, expected.m_ptBase));
    EXPECT_TRUE(SameImage(actual.m_vecAxisX, expected.m_vecAxisX));
    EXPECT_TRUE(SameImage(actual.m_vecAxisY, expected.m_vecAxisY));
    EXPECT_TRUE(SameImage(actual.m_vecAxisZ, expected.m_vecAxisZ));
    EXPECT_EQ(actual.m_strFitName, static_cast<const char*>(expected.m_strFitName));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(actual.m_strText[i], static_cast<const char*>(expected.m_strText[i])) << "text " << i;
    EXPECT_EQ(actual.m_bOpt[2], expected.m_bOpt[2]);
    EXPECT_EQ(actual.m_iOpt, expected.m_iOpt);
    EXPECT_EQ(actual.m_bOpt2, expected.m_bOpt2);
    EXPECT_TRUE(SameImage(actual.m_vecP, expected.m_vecP));
}

// The members that are not filed hold the values of a newly created fitting.
inline void ExpectUnfiledMembersAtDefaults(const SAGenFitting& fitting)
{
    // Counterpart of the last block of FillSampleFitting. A fitting read from a filed sample
    // passes only if none of those values travelled with it.
    EXPECT_FALSE(fitting.m_bNoSnap);
    EXPECT_TRUE(fitting.m_bOpt[0]);
    EXPECT_FALSE(fitting.m_bOpt[1]);
    EXPECT_FALSE(fitting.m_bTemp);
    // Checks every slot, although the sample fills only slot 3.
    for (const AcDbObjectId& id : fitting.m_aidSpare)
        EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(fitting.m_xform.isEqualTo(AcGeMatrix3d::kIdentity));
    EXPECT_TRUE(fitting.m_aptSpare[1].isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_FALSE(fitting.m_bSpare);
    EXPECT_EQ(fitting.m_vecExtra.x, 0.0);
    EXPECT_EQ(fitting.m_data.kind, 0);
    // The default normal is (0, 0, 1); the sample's (1, 0, 0) would fail both this check and the
    // next.
    EXPECT_EQ(fitting.m_frame.normal.z, 1.0);
    EXPECT_EQ(fitting.m_frame.normal.x, 0.0);
}
