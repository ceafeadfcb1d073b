// Test helper: entities put into model space, a drawing saved and opened again, and the
// records of a class found in it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbproxy.h"
#include "db/dbsymtb.h"
#include "db/dbtaggedfiler.h"
#include "gi/girecord.h"
#include "rx/rxdict.h"
#include "scratch_folder.h"
#include "test_files.h"
#include "model_space.h"

// A drawing file of the test's own, removed with the helper.
class DrawingFile {
public:
    explicit DrawingFile(const std::string& stem) : m_folder(stem), m_path(m_folder / (stem + ".drw")) {}
    DrawingFile(const DrawingFile&) = delete;
    DrawingFile& operator=(const DrawingFile&) = delete;
    const char* path() const { return m_path.c_str(); }

    // Saves `db` and opens the file into a new database.
    std::unique_ptr<AcDbDatabase> SaveAndReopen(AcDbDatabase& db, HostFileReport& report) const
    {
        EXPECT_EQ(db.saveAs(path()), Acad::eOk);
        auto reopened = std::make_unique<AcDbDatabase>(false);
        EXPECT_EQ(reopened->readDwgFile(path(), &report), Acad::eOk);
        return reopened;
    }

private:
    ducttest::ScratchFolder m_folder;
    std::string m_path;
};

// A class left out of the class dictionary while the scope lives, as in a host that has not
// loaded the module registering it: drawings read meanwhile keep its records as proxies. The
// class itself stays alive, so objects made before keep answering it.
class ClassHiddenScope {
public:
    explicit ClassHiddenScope(const ACHAR* pszName) : m_name(pszName), m_pClass(acrxClassDictionary()->remove(pszName))
    {
    }
    ~ClassHiddenScope()
    {
        if (m_pClass != nullptr)
            acrxClassDictionary()->atPut(m_name.c_str(), m_pClass);
    }
    ClassHiddenScope(const ClassHiddenScope&) = delete;
    ClassHiddenScope& operator=(const ClassHiddenScope&) = delete;

private:
    std::u16string m_name;
    AcRxObject* m_pClass;
};

// The ids of the objects of `pClass` in `db`, in handle order.
inline std::vector<AcDbObjectId> IdsOfClass(const AcDbDatabase& db, AcRxClass* pClass)
{
    std::vector<AcDbObjectId> aid;
    for (const AcDbObjectId& id : db.allObjectIds())
        if (id.objectClass() == pClass)
            aid.push_back(id);
    return aid;
}

// Opens the one object of class T in `db` (null, with a failure, when there is not exactly one).
template <class T>
T* OpenOnly(const AcDbDatabase& db, AcDb::OpenMode mode = AcDb::kForRead)
{
    const std::vector<AcDbObjectId> aid = IdsOfClass(db, T::desc());
    EXPECT_EQ(aid.size(), 1u);
    if (aid.size() != 1)
        return nullptr;
    AcDbObject* pObject = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(pObject, aid[0], mode), Acad::eOk);
    return T::cast(pObject);
}

// An entity that files itself under T's class but writes its record through `write`: a damaged
// record in a drawing file, as a faulty writer would leave it.
template <class T>
class MisfiledEntity : public T {
public:
    AcRxClass* isA() const override { return T::desc(); }
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override
    {
        return m_write ? m_write(*this, filer) : T::dwgOutFields(filer);
    }
    std::function<Acad::ErrorStatus(const T&, AcDbDwgFiler*)> m_write;
};

// A writer for MisfiledEntity: T's own record, cut before its last `iItemsLeftOut` items.
template <class T>
std::function<Acad::ErrorStatus(const T&, AcDbDwgFiler*)> CutRecordWriter(std::size_t iItemsLeftOut)
{
    return [iItemsLeftOut](const T& self, AcDbDwgFiler* filer) {
        HostMemoryFiler whole(filer->database());
        self.T::dwgOutFields(&whole);
        std::vector<HostFilerItem> items;
        const HostReadFailure split = hostDecodeTaggedRecord(whole.buffer(), items);
        EXPECT_TRUE(split.ok()) << split.placedText();
        EXPECT_GT(items.size(), iItemsLeftOut);
        const std::size_t iEnd = items[items.size() - iItemsLeftOut].offset;
        auto* pTagged = dynamic_cast<HostTaggedFiler*>(filer);
        EXPECT_NE(pTagged, nullptr);
        return pTagged ? pTagged->writeRawItems(whole.buffer().data(), iEnd) : Acad::eNotImplementedYet;
    };
}

// Saves `db` holding one entity whose record is damaged, opens it and checks that the host
// kept the record as a proxy and writes it back unchanged.
inline void ExpectDamagedRecordKeptAsProxy(AcDbDatabase& db, const char* pszStem)
{
    DrawingFile file(pszStem);
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(db, report);
    const std::string first = ducttest::fileBytes(file.path());
    EXPECT_EQ(report.proxyCount, 1);
    EXPECT_FALSE(report.problems.empty()) << "the damage is reported";
    EXPECT_EQ(IdsOfClass(*reopened, AcDbProxyEntity::desc()).size(), 1u);
    EXPECT_EQ(reopened->saveAs(file.path()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytes(file.path()), first) << "the proxy writes the record back as it was";
}

// Saves `db`, which holds one entity of the class named `pszClass`, and opens the file while that
// class is not registered: the entity must come back as a proxy of that class, with no problem
// reported, and saving must give the file back byte for byte. Answers what the proxy shows.
inline std::vector<HostPrimitive> ProxyGraphicsWithoutClass(AcDbDatabase& db, const ACHAR* pszClass,
                                                            const char* pszStem)
{
    DrawingFile file(pszStem);
    EXPECT_EQ(db.saveAs(file.path()), Acad::eOk);
    const std::string first = ducttest::fileBytes(file.path());
    ClassHiddenScope hidden(pszClass);
    AcDbDatabase reopened(false);
    HostFileReport report;
    EXPECT_EQ(reopened.readDwgFile(file.path(), &report), Acad::eOk);
    EXPECT_EQ(report.proxyCount, 1);
    EXPECT_TRUE(report.problems.empty());
    AcDbProxyEntity* pProxy = OpenOnly<AcDbProxyEntity>(reopened);
    if (pProxy == nullptr)
        return {};
    EXPECT_EQ(std::u16string(pProxy->originalClassName()), std::u16string(pszClass));
    std::vector<HostPrimitive> shown = pProxy->graphics();
    pProxy->close();
    EXPECT_EQ(reopened.saveAs(file.path()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytes(file.path()), first) << "record and graphics byte for byte";
    return shown;
}

// What a class's record reader should make of a record: read it, leave it to the host as a
// proxy (a newer version), or refuse it as damaged with the filer's own failure.
enum class RecordOutcome { kRead, kProxy, kDamaged };

inline void ExpectRecordOutcome(Acad::ErrorStatus es, const HostMemoryFiler& filer, RecordOutcome outcome)
{
    switch (outcome) {
    case RecordOutcome::kRead:
        EXPECT_EQ(es, Acad::eOk);
        EXPECT_TRUE(filer.atEnd()) << "every item read";
        break;
    case RecordOutcome::kProxy:
        EXPECT_EQ(es, Acad::eMakeMeProxy);
        break;
    case RecordOutcome::kDamaged:
        EXPECT_NE(es, Acad::eOk);
        EXPECT_NE(es, Acad::eMakeMeProxy);
        EXPECT_EQ(filer.filerStatus(), es);
        break;
    }
}
