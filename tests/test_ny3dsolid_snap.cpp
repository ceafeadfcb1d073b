// Tests of the linked solid's object snaps: the connection faces of its generic fitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fittings/genfitting.h"
#include "solid_drawing.h"
#include "solids/ny3dsolid.h"

namespace {

// The directions are passed as unit vectors and width and depth as full lengths, so an edge
// midpoint lies half a length from the centre.
NyFitConnector Connector(CVector center, CVector widthDir, CVector depthDir, double dWidth, double dDepth)
{
    NyFitConnector connector;
    connector.center = center;
    connector.widthDir = widthDir;
    connector.depthDir = depthDir;
    connector.width = dWidth;
    connector.depth = dDepth;
    return connector;
}

class Ny3DSolidSnapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ny3DSolid::rxInit();
        SAGenFitting::rxInit();
        auto* pFitting = new SAGenFitting();
        pFitting->m_data.AddConnector(Connector({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 12, 8));
        pFitting->m_data.AddConnector(Connector({10, 20, 5}, {0, 1, 0}, {0, 0, 1}, 6, 4));
        pFitting->m_data.AddConnector(Connector({-4, 2, 0}, {0, 0, 1}, {1, 0, 0}, 2, 10));
        m_idFitting = m_drawing.Add(pFitting);
    }

    std::vector<AcGePoint3d> Snaps(AcDbObjectId idFitting, AcDb::OsnapMode mode)
    {
        auto* pSolid = new Ny3DSolid();
        pSolid->createBox(100, 100, 100);
        pSolid->fittingId = idFitting;
        const AcDbObjectId idSolid = m_drawing.Add(pSolid);
        Ny3DSolid* pOpened = nullptr;
        EXPECT_EQ(acdbOpenObject(pOpened, idSolid, AcDb::kForRead), Acad::eOk);
        AcGePoint3dArray points;
        AcDbIntArray geomIds;
        EXPECT_EQ(
            pOpened->getOsnapPoints(mode, 0, AcGePoint3d(1, 1, 1), AcGePoint3d(), AcGeMatrix3d(), points, geomIds),
            Acad::eOk);
        pOpened->close();
        return std::vector<AcGePoint3d>(points.begin(), points.end());
    }

    WorkingDrawing m_drawing;
    AcDbObjectId m_idFitting;
};

// One point per face, in the order the faces were added; nothing from the box itself may appear.
TEST_F(Ny3DSolidSnapTest, CentreAndNodeSnapsOfferTheFaceCentres)
{
    const std::vector<AcGePoint3d> expected = {{0, 0, 0}, {10, 20, 5}, {-4, 2, 0}};
    for (AcDb::OsnapMode mode : {AcDb::kOsModeCen, AcDb::kOsModeNode}) {
        const std::vector<AcGePoint3d> snaps = Snaps(m_idFitting, mode);
        // Stops before the loop when the count is off, since the loop indexes snaps by the
        // expected size.
        ASSERT_EQ(snaps.size(), expected.size()) << mode;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(snaps[i].isEqualTo(expected[i])) << "mode " << mode << " point " << i;
    }
}

TEST_F(Ny3DSolidSnapTest, OtherSnapsOfferTheMidpointsOfTheFaceEdges)
{
    const std::vector<AcGePoint3d> expected = {
        {-6, 0, 0},  {6, 0, 0},   {0, 0, 4},   {0, 0, -4}, // width then depth, minus then plus then minus
        {10, 17, 5}, {10, 23, 5}, {10, 20, 7}, {10, 20, 3}, {-4, 2, -1}, {-4, 2, 1}, {1, 2, 0}, {-9, 2, 0},
    };
    for (AcDb::OsnapMode mode : {AcDb::kOsModeEnd, AcDb::kOsModeMid, AcDb::kOsModeApint, AcDb::kOsModeNear}) {
        const std::vector<AcGePoint3d> snaps = Snaps(m_idFitting, mode);
        ASSERT_EQ(snaps.size(), expected.size()) << mode;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(snaps[i].isEqualTo(expected[i])) << "mode " << mode << " point " << i;
    }
}

// The link must lead to a generic fitting: a null id and a line both give an empty list, while the
// call still answers eOk.
TEST_F(Ny3DSolidSnapTest, WithoutAGenericFittingThereAreNoSnaps)
{
    const AcDbObjectId idLine = m_drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
    EXPECT_TRUE(Snaps(AcDbObjectId::kNull, AcDb::kOsModeEnd).empty());
    EXPECT_TRUE(Snaps(idLine, AcDb::kOsModeEnd).empty());
    EXPECT_TRUE(Snaps(idLine, AcDb::kOsModeCen).empty());

    // The fitting is closed again after each answer.
    AcDbEntity* pFitting = nullptr;
    Snaps(m_idFitting, AcDb::kOsModeCen);
    // Opening for write succeeds only if the snap query left no open behind.
    EXPECT_EQ(acdbOpenAcDbEntity(pFitting, m_idFitting, AcDb::kForWrite), Acad::eOk);
    pFitting->close();
    AcDbEntity* pLine = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(pLine, idLine, AcDb::kForWrite), Acad::eOk);
    pLine->close();
}

} // namespace
