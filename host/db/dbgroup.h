// Groups: named, ordered sets of entity ids, kept in the group dictionary.
#pragma once
#include <memory>
#include <string>
#include "db/dbobject.h"

// Declares the group as a database object that holds its members by id, and an iterator that walks
// those ids in order. A group hands out iterators through newIterator, and a member is opened only
// when getObject is called.
class AcDbGroupIterator;

class AcDbGroup : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbGroup);
    AcDbGroup(const ACHAR* grpDesc = nullptr, bool selectable = true);
    ~AcDbGroup() override;
    AcDbGroupIterator* newIterator(); // caller deletes
    const ACHAR* description() const;
    Acad::ErrorStatus setDescription(const ACHAR* grpDesc);
    bool isSelectable() const;
    Acad::ErrorStatus setSelectable(bool selectable);
    const ACHAR* name() const; // its key in the group dictionary
    Acad::ErrorStatus append(AcDbObjectId id);
    Acad::ErrorStatus remove(AcDbObjectId id);
    Acad::ErrorStatus clear();
    Adesk::UInt32 numEntities() const;
    bool has(const AcDbObjectId& id) const;
    Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

private:
    friend class AcDbGroupIterator;
    struct Impl;
    // Impl is completed only in the .cpp, so the destructor has to be defined there, where
    // unique_ptr can delete it.
    std::unique_ptr<Impl> m_pImpl;
};

class AcDbGroupIterator {
public:
    explicit AcDbGroupIterator(const AcDbGroup* group);
    bool done() const;
    bool next();
    AcDbObjectId objectId() const;
    Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode);

private:
    // Filled once by the constructor. Later changes to the group do not reach a walk in progress,
    // and the iterator keeps no pointer to the group.
    AcDbObjectIdArray m_ids;
    int m_index = 0;
};
