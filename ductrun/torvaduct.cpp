// TorvaDuct: registration, start values and the listing.
#include "ductrun/torvaduct.h"

#include "ed/ed.h"

NY_DEFINE_MEMBERS(TorvaDuct, ACRX_T("AcDbEntity"), ACRX_T("KELDUCTJIG"), kNyProxyNone)

// The record restores none of the layout's working values, and the display reads the rise and
// the elbow type on every draw: they start defined (no rise, mitered elbows, no fixed legs), so
// a reopened run draws the same picture every time.
TorvaDuct::TorvaDuct()
    : m_dTotalLength(0.0), m_dDuctLength(0.0), m_dDuctWidth(0.0), m_iSections(0), m_bPartialSection(true),
      m_iRunType(0), m_iActiveLeg(1), m_dTurnAngle(kDuctRightAngle), m_dTangentLen(0.0), m_dThroatIn(0.0),
      m_dThroatOut(0.0), m_dMaxThroat(0.0), m_dMinThroat(0.0), m_adThroatIn(0, 8), m_adThroatOut(0, 8), m_adSpare(0, 8),
      m_dCornerGap(0.0), m_dRise(0.0), m_dFixedLeg1(0.0), m_dFixedLeg2(0.0), m_bFixLeg1(false), m_bFixLeg2(false),
      m_iSections2(0), m_iSections3(0), m_iElbowType(0), m_iLegCount(1), m_iTurnCount(0), m_aiSections(0, 8),
      m_aiElbowType(0, 8), m_aptPath(0, 8), m_bSkipStartElbow(false)
{
}

TorvaDuct::~TorvaDuct() = default;

void TorvaDuct::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    acutPrintf(ACRX_T("\n\t\tDuct Length: %f\n"), m_dDuctLength);
    acutPrintf(ACRX_T("\t\t\tDuct Width:\t %f\n"), m_dDuctWidth);
    acutPrintf(ACRX_T("\t\t\tTotal length: %f\n"), m_dTotalLength);
    const int nPoints = m_aptPath.length();
    for (int i = 0; i < nPoints; ++i) {
        const AcGePoint3d& pt = m_aptPath[i];
        if (i == 0)
            acutPrintf(ACRX_T("\t\t\tStart Point: %f, %f, %f\n"), pt.x, pt.y, pt.z);
        else if (i == nPoints - 1)
            acutPrintf(ACRX_T("\t\t\tEnd Point: %f, %f, %f\n"), pt.x, pt.y, pt.z);
        else
            acutPrintf(ACRX_T("\t\t\tNext Point: %f, %f, %f\n"), pt.x, pt.y, pt.z);
    }
    for (int i = 0; i < m_aiSections.length(); ++i)
        acutPrintf(ACRX_T("\t\t\tNumber of Full Sections %i\n"), m_aiSections[i]);
}
