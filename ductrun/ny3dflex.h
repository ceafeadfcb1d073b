// The flexible duct surface: the host's swept surface (a circle along a smooth spine) with the
// spine's length and the profile's radius on top.
#pragma once
#include "brep/dbsol3d.h"
#include "module/rxmembers.h"

class Ny3DFlex : public AcDbSweptSurface {
    NY_DECLARE_MEMBERS(Ny3DFlex)

public:
    Ny3DFlex();
    ~Ny3DFlex() override;

    // The record: the swept surface's fields, then this class's own version (1) and the two
    // values. A newer version is left to the host as a proxy.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    // The class name and the two values; the surface's own listing is not printed.
    void list() const override;

    double m_dLength = 0.0; // length of the spine
    double m_dRadius = 0.0; // radius of the circular profile
};
