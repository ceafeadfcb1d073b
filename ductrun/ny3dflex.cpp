// The flexible duct surface: record and listing. Surface, drawing, grips and transforms are the
// host's swept surface.
#include "ductrun/ny3dflex.h"

#include "core/filing.h"
#include "ed/ed.h"

NY_DEFINE_MEMBERS(Ny3DFlex, ACRX_T("AcDbSweptSurface"), ACRX_T("Ny3DFlex"), kNyProxyNone)

namespace {

// This class keeps its own record version, whatever the CAD module's.
constexpr Adesk::UInt32 kFlexRecordVersion = 1;

} // namespace

Ny3DFlex::Ny3DFlex() = default;
Ny3DFlex::~Ny3DFlex() = default;

Acad::ErrorStatus Ny3DFlex::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbSweptSurface::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    if ((es = filer->writeUInt32(kFlexRecordVersion)) != Acad::eOk)
        return es;
    filer->writeDouble(m_dLength);
    filer->writeDouble(m_dRadius);
    return filer->filerStatus();
}

// Version 0 carries the same two values as version 1.
Acad::ErrorStatus Ny3DFlex::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbSweptSurface::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    Adesk::UInt32 uVersion = 0;
    if ((es = DwgReadOwnVersion(filer, uVersion, kFlexRecordVersion)) != Acad::eOk)
        return es;
    // Read aside, so a record cut short leaves the values as they were.
    double dLength = 0.0;
    double dRadius = 0.0;
    filer->readDouble(&dLength);
    filer->readDouble(&dRadius);
    if (filer->filerStatus() == Acad::eOk) {
        m_dLength = dLength;
        m_dRadius = dRadius;
    }
    return filer->filerStatus();
}

void Ny3DFlex::list() const
{
    assertReadEnabled();
    acutPrintf(ACRX_T("%3s\n"), ACRX_T("Ny3DFlex"));
    acutPrintf(ACRX_T("%3s Flex Length= %2.16q0\n"), ACRX_T(""), m_dLength);
    acutPrintf(ACRX_T("%3s Flex Radius= %2.16q0\n"), ACRX_T(""), m_dRadius);
}
