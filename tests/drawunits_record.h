// Test helper: a drawing given the drawing-units dictionary with its whole-drawing record.
#pragma once
#include <gtest/gtest.h>

#include "db/dbdatabase.h"
#include "organise/drawingunits.h"

// Adds the dictionary (which must be absent) and its "GLOBAL_DOC_DRAWUNITS" record with `iUnits`.
inline void AddGlobalUnits(AcDbDatabase& db, Adesk::Int32 iUnits)
{
    AcDbDictionary* pNamed = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(pNamed, AcDb::kForWrite), Acad::eOk);
    auto* pDict = new AcDbDictionary();
    AcDbObjectId idDict;
    ASSERT_EQ(pNamed->setAt(NY_DRAWUNIT_DICTIONARY, pDict, idDict), Acad::eOk);
    pNamed->close();
    auto* pUnits = new NyDrawingUnits();
    pUnits->units = iUnits;
    AcDbObjectId idUnits;
    ASSERT_EQ(pDict->setAt(NY_GLOBAL_DRAWUNITS, pUnits, idUnits), Acad::eOk);
    pUnits->close();
    pDict->close();
}
