// SAFitting: the fitting entity base, holding the placement block and drawing its outline.
#pragma once
#include "core/cvector.h"
#include "db/dbentity.h"
#include "fittings/fitframe.h"
#include "module/rxmembers.h"

class SAFitting : public AcDbEntity {
    NY_DECLARE_MEMBERS(SAFitting)

public:
    SAFitting();
    ~SAFitting() override;

    // The outline of the placement block: length, half widths and half depth, and the letter
    // of TypeCode beyond the block's lower end.
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    // The base keeps nothing of its own in a record.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    // Moves the placement block (fitting_transform.cpp). Only uniform scales are accepted:
    // anything else answers eInvalidInput and changes nothing.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

    // Own virtual operations; their order is an interface other modules are compiled against.
    virtual const char* TypeCode() const;

    FitFrame m_frame;
    CVector m_vecExtra;
};
