// Adding new entities to model space of the working drawing.
#include "solids/modelspace.h"

#include "db/dbdatabase.h"
#include "db/dbsymtb.h"

Acad::ErrorStatus AppendToModelSpace(std::unique_ptr<AcDbEntity> pEntity, AcDbObjectId& idEntity)
{
    if (pEntity == nullptr)
        return Acad::eNullEntityPointer;
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    if (pDb == nullptr)
        return Acad::eNoDatabase;
    AcDbBlockTable* pTable = nullptr;
    Acad::ErrorStatus es = pDb->getBlockTable(pTable, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbBlockTableRecord* pModelSpace = nullptr;
    es = pTable->getAt(ACDB_MODEL_SPACE, pModelSpace, AcDb::kForWrite);
    const Acad::ErrorStatus esClose = pTable->close();
    if (es != Acad::eOk)
        return es;
    if (esClose != Acad::eOk) {
        pModelSpace->close();
        return esClose;
    }
    es = pModelSpace->appendAcDbEntity(idEntity, pEntity.get());
    if (es == Acad::eOk)
        es = pEntity.release()->close();
    else if (pEntity->database() != nullptr)
        static_cast<void>(pEntity.release()); // another database owns it already
    const Acad::ErrorStatus esRecord = pModelSpace->close();
    return es != Acad::eOk ? es : esRecord;
}

Acad::ErrorStatus AppendToModelSpace(std::unique_ptr<AcDbEntity> pEntity)
{
    AcDbObjectId idUnused;
    return AppendToModelSpace(std::move(pEntity), idUnused);
}
