// Reading a drawing file into a database and saving a database as a drawing file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "db/dbdict.h"
#include "db/dbfile.h"
#include "db/dbimpl.h"
#include "db/dboutputfile.h"
#include "db/dbproxy.h"
#include "db/dbsymtb.h"
#include "db/dbtaggedfiler.h"
#include "gi/girecord.h"
#include "rx/rxdict.h"
#include "text/codepage.h"

namespace {

const char* const kDanglingReason = "referenced but not in the drawing";

std::u16string baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return hostUtf8ToWide(slash != nullptr ? slash + 1 : path);
}

void addProblem(AcDbFileReport& report, Adesk::UInt64 handle, const std::u16string& cls, std::string item,
                std::string reason)
{
    report.problems.push_back({AcDbHandle(handle), cls, std::move(item), std::move(reason)});
}

// "item 4 (int32): found double" -> ("item 4 (int32)", "found double").
void splitFailure(const AcDbTaggedFiler& filer, Acad::ErrorStatus es, std::string& item, std::string& reason)
{
    const std::string& f = filer.failure();
    const std::size_t colon = f.find(": ");
    if (!f.empty() && colon != std::string::npos) {
        item = f.substr(0, colon);
        reason = f.substr(colon + 2);
        return;
    }
    item = "item " + std::to_string(filer.itemIndex());
    reason = std::string("the class's reader answered ") + hostErrorStatusName(es);
}

// Header variables are (name, value) pairs of tagged items.
void writeHeader(const AcDbDatabaseImpl& db, const std::u16string& name, std::vector<Adesk::UInt8>& out)
{
    AcDbTaggedFiler f(AcDb::kFileFiler, db.self);
    f.writeString(u"LUNITS");
    f.writeInt32(db.lunits);
    f.writeString(u"LUPREC");
    f.writeInt32(db.luprec);
    f.writeString(u"INSUNITS");
    f.writeInt32(db.insunits);
    f.writeString(u"DWGNAME");
    f.writeString(name.c_str());
    f.writeString(u"HANDSEED");
    f.writeAcDbHandle(AcDbHandle(db.nextHandle));
    f.writeString(u"BLOCKTABLE");
    f.writeAcDbHandle(db.blockTable.handle());
    f.writeString(u"NAMEDOBJECTS");
    f.writeAcDbHandle(db.namedObjects.handle());
    f.writeString(u"TEXTSTYLES");
    f.writeAcDbHandle(db.textStyles.handle());
    f.writeRawItems(db.extraHeader.data(), db.extraHeader.size());
    out = f.takeBuffer();
}

struct HeaderRoots {
    Adesk::UInt64 handSeed = 0;
    Adesk::UInt64 blockTable = 0;
    Adesk::UInt64 namedObjects = 0;
    Adesk::UInt64 textStyles = 0;
};

void readHeader(AcDbDatabaseImpl& db, const std::vector<Adesk::UInt8>& header, HeaderRoots& roots,
                AcDbFileReport& report)
{
    std::vector<AcDbFilerItem> items;
    std::string error;
    if (!acdbDecodeTaggedRecord(header, items, error))
        addProblem(report, 0, u"", "header variables", error);
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const AcDbFilerItem& key = items[i];
        const AcDbFilerItem& value = items[i + 1];
        if (key.type != AcDb::kItemString) {
            addProblem(report, 0, u"", "header item " + std::to_string(i), "a variable name must be a string");
            break;
        }
        std::u16string name((key.payload.size() - 4) / 2, u'\0');
        std::memcpy(name.data(), key.payload.data() + 4, name.size() * 2);
        auto intValue = [&](int& target) {
            if (value.type == AcDb::kItemInt32)
                std::memcpy(&target, value.payload.data(), 4);
            else
                addProblem(report, 0, u"", hostWideToUtf8(name), "expected an int32 value");
        };
        auto handleValue = [&](Adesk::UInt64& target) {
            if (value.type == AcDb::kItemHandle)
                std::memcpy(&target, value.payload.data(), 8);
            else
                addProblem(report, 0, u"", hostWideToUtf8(name), "expected a handle value");
        };
        if (name == u"LUNITS")
            intValue(db.lunits);
        else if (name == u"LUPREC")
            intValue(db.luprec);
        else if (name == u"INSUNITS")
            intValue(db.insunits);
        else if (name == u"HANDSEED")
            handleValue(roots.handSeed);
        else if (name == u"BLOCKTABLE")
            handleValue(roots.blockTable);
        else if (name == u"NAMEDOBJECTS")
            handleValue(roots.namedObjects);
        else if (name == u"TEXTSTYLES")
            handleValue(roots.textStyles);
        else if (name != u"DWGNAME") {
            // Kept as read, so a later host's variables survive a save by this one.
            const std::size_t end = i + 2 < items.size() ? items[i + 2].offset : header.size();
            db.extraHeader.insert(db.extraHeader.end(), header.begin() + static_cast<std::ptrdiff_t>(key.offset),
                                  header.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }
}

// Creates an object of a registered class; null when the class is unknown, has no creation
// function, or does not make database objects.
AcDbObject* createRegistered(const std::u16string& className)
{
    const AcRxClass* cls = AcRxClass::cast(acrxClassDictionary()->at(className.c_str()));
    if (cls == nullptr || cls->constructor() == nullptr)
        return nullptr;
    AcRxObject* made = nullptr;
    try {
        made = cls->create();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    AcDbObject* obj = AcDbObject::cast(made);
    if (obj == nullptr)
        delete made;
    return obj;
}

class DrawingLoader {
public:
    DrawingLoader(AcDbDatabase* db, AcDbFileReport& report) : m_db(db), m_impl(*db->impl()), m_report(report) {}

    void load(AcDbFileObject& entry, const AcDbFileClass& cls)
    {
        AcDbStub* stub = nullptr;
        if (entry.handle != 0)
            stub = m_impl.reserveStub(entry.handle);
        if (stub == nullptr || stub->object != nullptr) {
            // Kept under a new handle once every other object has its own.
            addProblem(m_report, entry.handle, cls.name, "",
                       entry.handle == 0 ? "null handle; the object gets a new handle"
                                         : "handle used twice; the second object gets a new handle");
            m_rehandled.push_back({&entry, &cls});
            return;
        }
        loadInto(stub, entry, cls);
    }

    void loadRehandled()
    {
        for (auto& pending : m_rehandled) {
            AcDbStub* stub = m_impl.reserveStub(m_impl.nextHandle);
            loadAsProxy(stub, *pending.entry, *pending.cls, "kept under a new handle");
        }
    }

private:
    void loadInto(AcDbStub* stub, AcDbFileObject& entry, const AcDbFileClass& cls)
    {
        AcDbObject* obj = createRegistered(cls.name);
        if (obj == nullptr) {
            loadAsProxy(stub, entry, cls, "class not registered");
            return;
        }
        m_impl.attach(stub, obj);
        AcDbTaggedFiler filer(AcDb::kFileFiler, m_db);
        filer.setBuffer(std::move(entry.record));
        Acad::ErrorStatus es;
        std::string item;
        std::string reason;
        {
            AcDbHostWriteAccess access(obj);
            es = obj->dwgInFields(&filer);
            if (es == Acad::eOk && filer.filerStatus() != Acad::eOk)
                es = filer.filerStatus();
            if (es == Acad::eOk && !filer.atEnd()) {
                es = Acad::eDwgObjectImproperlyRead;
                item = "item " + std::to_string(filer.itemIndex());
                reason = "the record holds " + std::to_string(filer.buffer().size() - filer.position()) +
                         " bytes of items after what the class reads";
            } else if (es != Acad::eOk && es != Acad::eMakeMeProxy) {
                splitFailure(filer, es, item, reason);
            }
            if (es == Acad::eOk && entry.hasPendingTransform) {
                AcDbEntity* ent = AcDbEntity::cast(obj);
                es = ent != nullptr ? ent->transformBy(entry.pendingTransform) : Acad::eNotAnEntity;
                if (es != Acad::eOk)
                    reason = std::string("the transform kept with the proxy could not be applied: ") +
                             hostErrorStatusName(es);
            }
        }
        if (es == Acad::eOk) {
            // The object holds what it read: the bytes go now, so an open's peak is the drawing
            // and the file once, not the drawing and every record read so far.
            if (AcDbEntity* ent = AcDbEntity::cast(obj)) {
                AcDbHostWriteAccess access(ent);
                ent->hostKeepFileGraphics(entry.graphics);
            }
            entry.graphics = std::vector<Adesk::UInt8>();
            hostSetOwner(obj, ownerOf(entry));
            return;
        }
        entry.record = filer.takeBuffer();
        // The half-read object goes; a proxy keeps the record instead.
        stub->object = nullptr;
        obj->impl()->stub = nullptr;
        delete obj;
        if (es == Acad::eMakeMeProxy) {
            loadAsProxy(stub, entry, cls, "the class asked to be kept as a proxy");
            return;
        }
        addProblem(m_report, entry.handle, cls.name, item, reason);
        loadAsProxy(stub, entry, cls, item.empty() ? reason : item + ": " + reason);
    }

    void loadAsProxy(AcDbStub* stub, AcDbFileObject& entry, const AcDbFileClass& cls, const std::string& why)
    {
        auto content = std::make_unique<AcDbProxyContent>();
        content->fileClass = cls;
        content->record = std::move(entry.record);
        content->graphics = std::move(entry.graphics);
        content->hasPendingTransform = entry.hasPendingTransform;
        content->pendingTransform = entry.pendingTransform;
        content->reason = why;
        AcDbObject* proxy = hostMakeProxy(m_db, std::move(content));
        if (proxy == nullptr) {
            addProblem(m_report, stub->handle.value(), cls.name, "", "out of memory making a proxy");
            return;
        }
        m_impl.attach(stub, proxy);
        hostSetOwner(proxy, ownerOf(entry));
        ++m_report.proxyCount;
        if (const AcDbProxyContent* c = hostProxyContentOf(proxy); c != nullptr && !c->graphicsError.empty())
            addProblem(m_report, stub->handle.value(), cls.name, "graphics", c->graphicsError);
    }

    AcDbObjectId ownerOf(const AcDbFileObject& entry)
    {
        AcDbObjectId owner;
        if (entry.ownerHandle != 0)
            m_db->getAcDbObjectId(owner, true, AcDbHandle(entry.ownerHandle));
        return owner;
    }

    struct Pending {
        AcDbFileObject* entry;
        const AcDbFileClass* cls;
    };
    AcDbDatabase* m_db;
    AcDbDatabaseImpl& m_impl;
    AcDbFileReport& m_report;
    std::vector<Pending> m_rehandled;
};

template <typename T> AcDbObjectId rootOf(AcDbDatabase* db, Adesk::UInt64 handle)
{
    AcDbObjectId id;
    if (handle != 0 && db->getAcDbObjectId(id, false, AcDbHandle(handle)) == Acad::eOk &&
        T::cast(hostObjectOf(id)) != nullptr)
        return id;
    return AcDbObjectId::kNull;
}

void resolveRoots(AcDbDatabase* db, const HeaderRoots& roots, AcDbFileReport& report)
{
    AcDbDatabaseImpl& impl = *db->impl();
    impl.blockTable = rootOf<AcDbBlockTable>(db, roots.blockTable);
    impl.namedObjects = rootOf<AcDbDictionary>(db, roots.namedObjects);
    impl.textStyles = rootOf<AcDbDictionary>(db, roots.textStyles);
    if (auto* table = AcDbBlockTable::cast(hostObjectOf(impl.blockTable))) {
        AcDbHostReadAccess access(table);
        table->getAt(ACDB_MODEL_SPACE, impl.modelSpace);
    }
    if (auto* named = AcDbDictionary::cast(hostObjectOf(impl.namedObjects))) {
        AcDbHostReadAccess access(named);
        named->getAt(ACRX_T("ACAD_GROUP"), impl.groups);
    }
    const struct {
        const AcDbObjectId& id;
        const char* what;
    } required[] = {{impl.blockTable, "the block table"},
                    {impl.modelSpace, "model space"},
                    {impl.namedObjects, "the named-object dictionary"},
                    {impl.groups, "the group dictionary"},
                    {impl.textStyles, "the text style table"}};
    for (const auto& r : required)
        if (!r.id.isValid())
            addProblem(report, 0, u"", "", std::string(r.what) + " is missing or damaged");
}

// One read into a buffer of the file's size (a stream iterator copied it byte by byte into a
// growing vector, which was most of an open's time for a large drawing).
bool readWholeFile(const char* path, std::vector<Adesk::UInt8>& bytes, Acad::ErrorStatus& es)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        es = Acad::eFileNotFound;
        return false;
    }
    struct stat info {};
    const bool sized = ::fstat(::fileno(f), &info) == 0 && S_ISREG(info.st_mode);
    bytes.clear();
    std::size_t used = 0;
    // Grows past the stated size when the file is not regular or grew meanwhile.
    std::size_t want = sized ? static_cast<std::size_t>(info.st_size) + 1 : 1 << 16;
    bool failed = false;
    while (true) {
        bytes.resize(used + want);
        const std::size_t got = std::fread(bytes.data() + used, 1, want, f);
        used += got;
        if (got < want) {
            failed = std::ferror(f) != 0;
            break;
        }
        want = used;
    }
    std::fclose(f);
    bytes.resize(used);
    if (failed) {
        es = Acad::eFileAccessErr;
        return false;
    }
    return true;
}

// Replaces PATH whole; the old file stays as it was if anything fails, and `reason` says what.
Acad::ErrorStatus writeReplacing(const char* path, const std::vector<Adesk::UInt8>& bytes, std::string& reason)
{
    HostOutputFile out;
    if (!out.open(path, reason))
        return Acad::eFileAccessErr;
    std::size_t limit = bytes.size();
    const long long failAfter = hostSaveFailAfterBytes();
    if (failAfter >= 0 && static_cast<unsigned long long>(failAfter) < limit)
        limit = static_cast<std::size_t>(failAfter);
    if (!out.write(bytes.data(), limit, reason))
        return Acad::eFileSystemErr;
    if (limit < bytes.size()) {
        reason = std::strerror(ENOSPC);
        return Acad::eFileSystemErr;
    }
    return out.commit(reason) ? Acad::eOk : Acad::eFileSystemErr;
}

AcDbFileClass fileClassOf(const AcDbObject* obj)
{
    if (const AcDbProxyContent* c = hostProxyContentOf(obj))
        return c->fileClass;
    AcDbFileClass fc;
    const AcRxClass* cls = obj->isA();
    if (cls == nullptr)
        return fc;
    fc.name = cls->name();
    fc.parentName = cls->parentName();
    fc.dxfName = cls->dxfName();
    fc.appName = cls->appName();
    fc.proxyFlags = cls->proxyFlags();
    int maint = 0;
    fc.dwgVersion = cls->dwgVersion(maint);
    fc.maintVersion = maint;
    fc.isEntity = obj->isKindOf(AcDbEntity::desc());
    return fc;
}

Acad::ErrorStatus imageOf(AcDbDatabase* db, const std::u16string& name, AcDbFileImage& image)
{
    AcDbDatabaseImpl& impl = *db->impl();
    writeHeader(impl, name, image.header);
    for (const auto& layer : impl.layers)
        image.layers.push_back({layer.first, layer.second});
    for (const auto& entry : impl.stubs) {
        const AcDbStub* stub = entry.second.get();
        AcDbObject* obj = stub->object;
        if (obj == nullptr || stub->erased)
            continue;
        AcDbHostReadAccess access(obj);
        AcDbFileObject o;
        o.handle = stub->handle.value();
        o.ownerHandle = obj->ownerId().handle().value();
        const AcDbFileClass fc = fileClassOf(obj);
        std::size_t index = 0;
        while (index < image.classes.size() && !(image.classes[index] == fc))
            ++index;
        if (index == image.classes.size())
            image.classes.push_back(fc);
        o.classIndex = static_cast<Adesk::UInt32>(index);
        AcDbTaggedFiler filer(AcDb::kFileFiler, db);
        if (Acad::ErrorStatus es = obj->dwgOutFields(&filer); es != Acad::eOk)
            return es;
        o.record = filer.takeBuffer();
        if (auto* proxy = AcDbProxyEntity::cast(obj)) {
            proxy->hostGraphicsBytes(o.graphics);
            o.hasPendingTransform = proxy->pendingTransform(o.pendingTransform);
        } else if (const AcDbProxyContent* kept = hostProxyContentOf(obj)) {
            o.hasPendingTransform = kept->hasPendingTransform;
            o.pendingTransform = kept->pendingTransform;
        } else if (auto* ent = AcDbEntity::cast(obj)) {
            AcGiRecordingDraw draw(db, AcGiRegenType::kAcGiSaveWorldDrawForProxy);
            draw.recordEntity(*ent);
            acgiWriteRecording(draw.primitives(), o.graphics);
        }
        image.objects.push_back(std::move(o));
    }
    return Acad::eOk;
}

} // namespace

Acad::ErrorStatus AcDbDatabase::readDwgFile(const char* path, AcDbFileReport* report)
{
    AcDbFileReport local;
    AcDbFileReport& rep = report != nullptr ? *report : local;
    rep = AcDbFileReport();
    if (path == nullptr)
        return Acad::eInvalidInput;
    std::vector<Adesk::UInt8> bytes;
    Acad::ErrorStatus es = Acad::eOk;
    if (!readWholeFile(path, bytes, es)) {
        addProblem(rep, 0, u"", "", std::string("cannot read ") + path);
        return es;
    }
    AcDbFileImage image;
    bool checksumOk = false;
    std::string error;
    es = hostReadFileImage(bytes, image, checksumOk, error);
    if (es != Acad::eOk) {
        addProblem(rep, 0, u"", "", error);
        return es;
    }
    bytes = std::vector<Adesk::UInt8>();

    // The database now holds the file's drawing only.
    AcDbDatabaseImpl& impl = *m_pImpl;
    impl.clear();
    impl.lunits = 2;
    impl.luprec = 4;
    impl.insunits = 1;
    impl.extraHeader.clear();
    impl.layers = {{u"0", 7}};
    for (const AcDbFileLayer& l : image.layers)
        if (!l.name.empty() && l.color >= 1 && l.color <= 255)
            impl.layers[l.name] = l.color;
    if (!checksumOk)
        addProblem(rep, 0, u"", "", "checksum mismatch: the file was changed after it was written");
    HeaderRoots roots;
    readHeader(impl, image.header, roots, rep);

    DrawingLoader loader(this, rep);
    for (AcDbFileObject& entry : image.objects)
        loader.load(entry, image.classes[entry.classIndex]);
    loader.loadRehandled();

    for (const auto& entry : impl.stubs)
        if (entry.second->object == nullptr)
            addProblem(rep, entry.first, u"", "", kDanglingReason);
    if (roots.handSeed > impl.nextHandle)
        impl.nextHandle = roots.handSeed;
    resolveRoots(this, roots, rep);
    impl.fileName = baseName(path);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const char* path)
{
    std::string reason;
    return saveAs(path, reason);
}

Acad::ErrorStatus AcDbDatabase::saveAs(const char* path, std::string& reason)
{
    if (path == nullptr || path[0] == 0) {
        reason = "no file name";
        return Acad::eInvalidInput;
    }
    // Standard output ("-") gives the drawing no file name, as reading standard input does.
    const std::u16string name = std::strcmp(path, "-") == 0 ? std::u16string() : baseName(path);
    AcDbFileImage image;
    if (Acad::ErrorStatus es = imageOf(this, name, image); es != Acad::eOk) {
        reason = "a record could not be written";
        return es;
    }
    std::vector<Adesk::UInt8> bytes;
    hostWriteFileImage(image, bytes);
    if (Acad::ErrorStatus es = writeReplacing(path, bytes, reason); es != Acad::eOk)
        return es;
    m_pImpl->fileName = name;
    return Acad::eOk;
}

const char* hostDanglingReferenceReason() { return kDanglingReason; }
