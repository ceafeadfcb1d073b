// Dictionaries: named links to objects, owned by the dictionary.
#pragma once
#include <memory>
#include "db/dbobject.h"

class AcDbDictionaryIterator;

class AcDbDictionary : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDictionary);
    AcDbDictionary();
    ~AcDbDictionary() override;
    // eKeyNotFound when absent.
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObject*& entryObj, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& entryId) const;
    bool has(const ACHAR* entryName) const;
    // Adds the object to the database when it is not in it yet, and makes the dictionary its owner.
    Acad::ErrorStatus setAt(const ACHAR* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId);
    Acad::ErrorStatus remove(const ACHAR* key);
    Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& returnId);
    Adesk::UInt32 numEntries() const;
    AcDbDictionaryIterator* newIterator() const; // caller deletes

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    friend class AcDbDictionaryIterator;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

class AcDbDictionaryIterator {
public:
    explicit AcDbDictionaryIterator(const AcDbDictionary* dict);
    bool done() const;
    bool next();
    const ACHAR* name() const;
    AcDbObjectId objectId() const;
    Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode);

private:
    const AcDbDictionary* m_pDict;
    Adesk::UInt32 m_index = 0;
};
