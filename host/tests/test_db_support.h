// Fixtures of the database tests: a small custom entity and object class that tests register
// and withdraw, and helpers for files.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbentity.h"
#include "db/dbsymtb.h"
#include "rx/rxdict.h"
#include "scratch_folder.h"
#include "test_files.h"
#include "model_space.h"

// A custom entity as a plug-in would write it: version, position, value, counted points.
class HkWidget : public AcDbEntity {
public:
    // Declares desc() and isA(), which are defined below the class.
    ACRX_DECLARE_MEMBERS(HkWidget);
    // The highest version dwgInFields accepts; a larger number in a record sends the object to a
    // proxy.
    static constexpr Adesk::Int32 kVersion = 1;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override
    {
        assertReadEnabled();
        if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk)
            return es;
        // Writes the member and not kVersion, so a test can pretend to be a later release: with 2
        // here, reading the record back returns eMakeMeProxy because 2 > 1.
        filer->writeInt32(m_iWrittenVersion);
        filer->writePoint3d(m_ptPos);
        filer->writeInt32(m_iValue);
        // The count goes before the points, since the reader has no other way to know where they
        // end.
        filer->writeUInt32(static_cast<Adesk::UInt32>(m_pts.size()));
        for (const AcGePoint3d& p : m_pts)
            filer->writePoint3d(p);
        return filer->filerStatus();
    }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override
    {
        assertWriteEnabled();
        if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk)
            return es;
        Adesk::Int32 version = 0;
        filer->readInt32(&version);
        if (version > kVersion)
            return Acad::eMakeMeProxy; // written by a later release of the class
        if (filer->filerStatus() == Acad::eOk && version < 1)
            return hostMarkDamaged(filer, "version below 1");
        filer->readPoint3d(&m_ptPos);
        filer->readInt32(&m_iValue);
        Adesk::UInt32 count = 0;
        filer->readUInt32(&count);
        m_pts.clear();
        for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
            AcGePoint3d p;
            if (filer->readPoint3d(&p) == Acad::eOk)
                m_pts.push_back(p);
        }
        return filer->filerStatus();
    }

    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override
    {
        // A unit square with its lower left corner at m_ptPos. Four sides need five points, the
        // last repeating the first to close the outline.
        const AcGePoint3d sq[5] = {m_ptPos, m_ptPos + AcGeVector3d(1, 0, 0), m_ptPos + AcGeVector3d(1, 1, 0),
                                   m_ptPos + AcGeVector3d(0, 1, 0), m_ptPos};
        mode->geometry().polyline(5, sq);
        return Adesk::kTrue;
    }

    // Moves the counted points along with the position, so the widget keeps its shape as a whole.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override
    {
        assertWriteEnabled();
        m_ptPos.transformBy(xform);
        for (AcGePoint3d& p : m_pts)
            p.transformBy(xform);
        return Acad::eOk;
    }

    AcGePoint3d m_ptPos;
    Adesk::Int32 m_iValue = 0;
    std::vector<AcGePoint3d> m_pts;
    // Normally kVersion; tests change it before saving to get a record of another version. Reading
    // does not set it.
    Adesk::Int32 m_iWrittenVersion = kVersion;
};

// Looked up by name on each call, because tests withdraw and register the class again and a kept
// pointer would go stale.
inline AcRxClass* HkWidget::desc() { return AcRxClass::cast(acrxClassDictionary()->at(ACRX_T("HkWidget"))); }
inline AcRxClass* HkWidget::isA() const { return HkWidget::desc(); }

// A custom non-entity object with a text and a link to another object.
class HkNote : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(HkNote);

    // Writes the base items, then the text, then the link. dwgInFields reads them in this same
    // order.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override
    {
        assertReadEnabled();
        if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk)
            return es;
        filer->writeString(m_text.c_str());
        filer->writeSoftPointerId(m_idTarget);
        return filer->filerStatus();
    }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override
    {
        assertWriteEnabled();
        if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk)
            return es;
        // readString allocates the text, so it is copied into m_text and released with acdbFree.
        // After a failed read the pointer is null and the text becomes empty.
        ACHAR* text = nullptr;
        filer->readString(&text);
        m_text = text != nullptr ? text : u"";
        acdbFree(text);
        filer->readSoftPointerId(&m_idTarget);
        return filer->filerStatus();
    }

    std::u16string m_text;
    // Filed as a soft pointer: a reference that does not make the note the target's owner.
    AcDbObjectId m_idTarget;
};

inline AcRxClass* HkNote::desc() { return AcRxClass::cast(acrxClassDictionary()->at(ACRX_T("HkNote"))); }
inline AcRxClass* HkNote::isA() const { return HkNote::desc(); }

inline void hkRegisterTestClasses(int proxyFlags = 895)
{
    newAcRxClass(
        ACRX_T("HkWidget"), ACRX_T("AcDbEntity"), 27, 50, proxyFlags, []() -> AcRxObject* { return new HkWidget; },
        ACRX_T("HKWIDGET"), ACRX_T("HkTests"));
    newAcRxClass(
        ACRX_T("HkNote"), ACRX_T("AcDbObject"), 27, 50, proxyFlags, []() -> AcRxObject* { return new HkNote; },
        ACRX_T("HKNOTE"), ACRX_T("HkTests"));
}

// Only while no object of the classes is alive.
inline void hkUnregisterTestClasses()
{
    delete acrxClassDictionary()->remove(ACRX_T("HkWidget"));
    delete acrxClassDictionary()->remove(ACRX_T("HkNote"));
}

// Replaces whatever the file held. The stream closes on return, so the bytes can be read back at
// once.
inline void hkWriteBytes(const std::string& path, const std::vector<Adesk::UInt8>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns the ids by value with the block already closed, so callers may open the entities or
// append more. If model space cannot be opened the array is empty.
inline AcDbObjectIdArray hkModelSpace(AcDbDatabase& db)
{
    AcDbBlockTableRecord* model = nullptr;
    AcDbObjectIdArray ids;
    if (acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return ids;
    ids = model->entityIds();
    model->close();
    return ids;
}

// The widget is in no database yet and belongs to the caller until it is appended. Its points
// climb along y: x = 3 with two points gives (3, 0, 0) and (3, 1, 0), and points = 0 gives none.
inline HkWidget* hkNewWidget(double x, int value, int points = 2)
{
    auto* w = new HkWidget;
    w->m_ptPos.set(x, 0.0, 0.0);
    w->m_iValue = value;
    for (int i = 0; i < points; ++i)
        w->m_pts.emplace_back(x, double(i), 0.0);
    return w;
}
