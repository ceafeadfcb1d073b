// The drawing database: its object table, header variables, tables and dictionaries.
#pragma once
#include <memory>
#include <map>
#include <string>
#include <vector>
#include "db/dbobject.h"
#include "db/dbproblem.h"

class AcDbBlockTable;
class AcDbDictionary;
class AcDbEntity;
class HostDatabaseImpl;

class AcDbDatabase : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDatabase);
    // buildDefaultDrawing: block table with "*Model_Space", named-object dictionary with
    // "ACAD_GROUP", layer "0", text style "Standard".
    explicit AcDbDatabase(bool buildDefaultDrawing = true);
    ~AcDbDatabase() override;

    // Adds an object: the database owns it from now on and gives it an id and a new handle.
    // The object stays open for write; the caller closes it.
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& objId, AcDbObject* obj);
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound, const AcDbHandle& handle);
    AcDbObjectId blockTableId() const;
    AcDbObjectId textStyleTableId() const;
    AcDbObjectId namedObjectsDictionaryId() const;
    AcDbObjectId groupDictionaryId() const;
    AcDbObjectId modelSpaceId() const;
    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
    Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);

    // Header variables (LUNITS, LUPREC, INSUNITS, ...).
    int lunits() const;
    void setLunits(int units);
    int luprec() const;
    void setLuprec(int precision);
    int insunits() const;
    void setInsunits(int units);
    // The drawing's file name as the host reports it (DWGNAME): empty for a new drawing.
    const ACHAR* fileName() const;
    void setFileName(const ACHAR* name);

    // Layers by name with their colour index (1..255). Unknown layers answer colour 7.
    void setLayerColor(const ACHAR* layer, Adesk::UInt16 color);
    Adesk::UInt16 layerColor(const ACHAR* layer) const;
    std::map<std::u16string, Adesk::UInt16> layerColors() const;

    // The drawing file (see docs/drawing-format.md). Reading reports damaged records in the
    // report and keeps them as proxies. Reading replaces everything the database held (ids and
    // pointers from before become invalid); a file that cannot be read leaves it empty.
    Acad::ErrorStatus readDwgFile(const char* path, HostFileReport* report = nullptr);
    // Saving replaces the file whole (see db/dboutputfile.h): a failed save leaves the old file
    // as it was. hostSaveDrawing, below, says why.
    Acad::ErrorStatus saveAs(const char* path);

    // Every live object id, in handle order (for dump, audit, info).
    std::vector<AcDbObjectId> allObjectIds(bool includeErased = false) const;

    HostDatabaseImpl* impl() const { return m_pImpl.get(); }

private:
    std::unique_ptr<HostDatabaseImpl> m_pImpl;
};

// The save of AcDbDatabase::saveAs with its result: eInvalidInput without a path, the output
// file's failure (its detail the system's reason) or the status of a record that cannot be
// written.
HostResult hostSaveDrawing(AcDbDatabase& db, const char* path);

class AcDbHostApplicationServices {
public:
    AcDbDatabase* workingDatabase() const { return m_pWorking; }
    void setWorkingDatabase(AcDbDatabase* db) { m_pWorking = db; }

private:
    AcDbDatabase* m_pWorking = nullptr;
};
AcDbHostApplicationServices* acdbHostApplicationServices();

// Opening objects. A class filter other than null refuses objects of other classes
// (eNotThatKindOfClass); erased objects open only with openErased.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false,
                                     const AcRxClass* filter = nullptr);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);

template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false)
{
    AcDbObject* p = nullptr;
    Acad::ErrorStatus es = acdbOpenAcDbObject(p, id, mode, openErased, T::desc());
    obj = (es == Acad::eOk) ? static_cast<T*>(p) : nullptr;
    return es;
}
