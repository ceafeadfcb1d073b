// Test helper: duct runs set up in memory, what they draw on the recording drawer, their record
// bytes, and point comparisons.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/dbtaggedfiler.h"
#include "ductrun/torvaduct.h"
#include "gi/girecord.h"
#include "near_points.h"

// A run of sections of length L and width W from the origin along +x, aimed at `ptCursor`.
inline std::unique_ptr<TorvaDuct> NewRun(Adesk::Int32 iRunType, double L, double W, const AcGePoint3d& ptCursor)
{
    auto pRun = std::make_unique<TorvaDuct>();
    pRun->m_iRunType = iRunType;
    pRun->m_dDuctLength = L;
    pRun->m_dDuctWidth = W;
    pRun->m_ptStart = AcGePoint3d(0, 0, 0);
    pRun->m_vecDirection = AcGeVector3d(1, 0, 0);
    pRun->m_ptCursor = ptCursor;
    return pRun;
}

inline std::vector<HostPrimitive> DrawingOf(TorvaDuct& run)
{
    HostRecordingDraw draw;
    EXPECT_TRUE(run.worldDraw(&draw));
    return draw.takePrimitives();
}

inline std::vector<Adesk::UInt8> RecordOf(const TorvaDuct& run)
{
    HostMemoryFiler filer;
    EXPECT_EQ(run.dwgOutFields(&filer), Acad::eOk);
    return filer.buffer();
}

// The four corners of outline i of leg k as the run holds them.
inline std::vector<AcGePoint3d> OutlineOf(const TorvaDuct& run, int k, int i)
{
    std::vector<AcGePoint3d> corners;
    for (int c = 0; c < DuctSectionOutlines::kCorners; ++c)
        corners.push_back(run.m_ptSection[k][i][c]);
    return corners;
}

// The outline of a section from ptFrom to ptTo of half-width h with side normal v.
inline std::vector<AcGePoint3d> SectionBox(const AcGePoint3d& ptFrom, const AcGePoint3d& ptTo, const AcGeVector3d& v,
                                           double h)
{
    return {ptFrom + v * h, ptTo + v * h, ptTo - v * h, ptFrom - v * h};
}
