// TorvaDuct: editor answers. Grips are the run's start, corner and end and its path points;
// a grip move is the host's translation; a transform carries the filed points, the elbows in
// use and the first leg's direction, and the next display lays the run out there.
#include "ductrun/torvaduct.h"

Acad::ErrorStatus TorvaDuct::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const
{
    assertReadEnabled();
    gripPoints.append(m_ptStart);
    gripPoints.append(m_ptCorner);
    gripPoints.append(m_ptEnd);
    for (const AcGePoint3d& pt : m_aptPath)
        gripPoints.append(pt);
    return Acad::eOk;
}

Acad::ErrorStatus TorvaDuct::getGripPoints(AcDbGripDataPtrArray&, const double, const int, const AcGeVector3d&,
                                           const int) const
{
    assertReadEnabled();
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus TorvaDuct::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    assertWriteEnabled();
    return AcDbEntity::moveGripPointsAt(indices, offset);
}

Acad::ErrorStatus TorvaDuct::moveGripPointsAt(const AcDbVoidPtrArray&, const AcGeVector3d&, const int)
{
    assertWriteEnabled();
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus TorvaDuct::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    m_ptStart.transformBy(xform);
    m_ptCorner.transformBy(xform);
    m_ptEnd.transformBy(xform);
    m_ptCursor.transformBy(xform);

    // The elbows the last display placed; two turns place one more than they have legs after.
    int nTriples = m_iRunType == 2 ? m_iLegCount : m_iLegCount - 1;
    if (nTriples > DuctElbowPoints::kElbows)
        nTriples = DuctElbowPoints::kElbows;
    for (int k = 0; k < nTriples; ++k)
        for (int j = 0; j < 3; ++j)
            m_ptElbow[3 * k + j].transformBy(xform);
    for (int i = 0; i < m_aptPath.length(); ++i)
        m_aptPath[i].transformBy(xform);

    // The first leg is laid out along this direction: it turns with the run, keeping its length,
    // so that a rotated or mirrored run draws the rotated or mirrored picture.
    const double dLength = m_vecDirection.length();
    if (dLength > 0.0) {
        AcGeVector3d vecTurned = m_vecDirection;
        vecTurned.transformBy(xform);
        const double dTurned = vecTurned.length();
        if (dTurned > 0.0)
            m_vecDirection = vecTurned * (dLength / dTurned);
    }
    return AcDbEntity::transformBy(xform);
}
