// The block table with its model space, and the text style table.
#pragma once
#include <memory>
#include <string>
#include "db/dbentity.h"

// Declares named records, a block table that finds block records by name, an iterator over a
// block's entities, and text style records. Block and text style records share a base class that
// holds the name and files it ahead of their own items. To reach the entities of a block, a caller
// gets the record from the table, asks it for an iterator, and steps until done. The macro is a
// block name to pass to the table's lookup.
#define ACDB_MODEL_SPACE ACRX_T("*Model_Space")

class AcDbBlockTableRecordIterator;
class AcDbBlockTableRecord;

class AcDbSymbolTableRecord : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
    AcDbSymbolTableRecord();
    ~AcDbSymbolTableRecord() override;
    Acad::ErrorStatus getName(const ACHAR*& name) const;
    const ACHAR* name() const;
    Acad::ErrorStatus setName(const ACHAR* name);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    std::u16string m_name;
};

class AcDbBlockTable : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockTable);
    AcDbBlockTable();
    ~AcDbBlockTable() override;
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                            bool openErasedRec = false) const;
    // On failure the id is set to null, so a value from an earlier call does not survive.
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& recordId, bool getErasedRecord = false) const;
    bool has(const ACHAR* name) const;
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbBlockTableRecord* record);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    // Defined in the source file, so the layout of the list can change without touching this
    // header.
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);
    AcDbBlockTableRecord();
    ~AcDbBlockTableRecord() override;
    // Adds the entity to the database and to this block, in order. The entity stays open for
    // write; the caller closes it.
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* entity);
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    // Returns a copy of the ids, which later appends do not change.
    AcDbObjectIdArray entityIds(bool includeErased = false) const;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    friend class AcDbBlockTableRecordIterator;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Walks a copy of the ids taken at construction: entities appended later are not visited, and the
// record is not used again.
class AcDbBlockTableRecordIterator {
public:
    AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record, bool skipDeleted);
    void start(bool atBeginning = true);
    bool done() const;
    void step();
    Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;

private:
    AcDbObjectIdArray m_ids;
    // Valid positions run from 0 to length - 1. With three ids, index 3 means done.
    int m_index = 0;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
    AcDbTextStyleTableRecord();
    ~AcDbTextStyleTableRecord() override;
    double textSize() const { return m_dTextSize; }
    Acad::ErrorStatus setTextSize(double size);
    // Kept above zero by setXScale, which refuses other values.
    double xScale() const { return m_dXScale; }
    Acad::ErrorStatus setXScale(double scale);
    double obliquingAngle() const { return m_dOblique; }
    Acad::ErrorStatus setObliquingAngle(double angle);
    const ACHAR* fileName() const { return m_fileName.c_str(); }
    Acad::ErrorStatus setFileName(const ACHAR* name);
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    double m_dTextSize = 0.0;
    double m_dXScale = 1.0;
    double m_dOblique = 0.0;
    std::u16string m_fileName = u"txt";
};

// Text style records by name; the database creates "Standard".
Acad::ErrorStatus acdbGetTextStyleId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& styleId);
// The style needs a name not yet in the table: an empty one gives eInvalidInput, a taken one
// eDuplicateKey.
Acad::ErrorStatus acdbAddTextStyle(AcDbDatabase* db, AcDbTextStyleTableRecord* style, AcDbObjectId& styleId);
