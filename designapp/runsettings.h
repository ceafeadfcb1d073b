// What the design application gives a duct run and the run's record does not hold (its elbow
// type, rise and fixed legs): kept in the design application's own data, one record per run in
// its dictionary of the drawing, and set on every run when a drawing is opened.
#pragma once
#include "db/dbdatabase.h"
#include "ductrun/torvaduct.h"
#include "module/rxmembers.h"

// The design application's dictionary of run settings, under the named-object dictionary;
// its entries are keyed by the run's handle.
#define DESIGN_RUNS_DICTIONARY ACRX_T("DESIGNAPP_DUCT_RUNS")

class DesignRunSettings : public AcDbObject {
public:
    NY_DECLARE_MEMBERS(DesignRunSettings)
    DesignRunSettings();
    ~DesignRunSettings() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    // Takes the settings from a run, or gives them to it.
    void TakeFrom(const TorvaDuct& run);
    void GiveTo(TorvaDuct& run) const;

    AcDbObjectId idRun;
    Adesk::Int32 iElbowType = 0;
    double dRise = 0.0;
    bool bFixLeg1 = false;
    double dFixedLeg1 = 0.0;
    bool bFixLeg2 = false;
    double dFixedLeg2 = 0.0;
};

// Keeps the settings of a run that is in `db` (a record added, or the run's record updated).
Acad::ErrorStatus KeepRunSettings(AcDbDatabase* db, const TorvaDuct& run);
// Sets the kept settings on every run of the working drawing that has a record; records of
// runs no longer there are left alone.
void ApplyRunSettings();
