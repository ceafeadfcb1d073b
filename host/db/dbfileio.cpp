// Reading a drawing file into a database and saving a database as a drawing file.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "brep/brepbudget.h"
#include "brep/breptrialscope.h"
#include "db/dbdict.h"
#include "db/dbfile.h"
#include "db/dbimpl.h"
#include "db/dboutputfile.h"
#include "db/dbproxy.h"
#include "db/dbsymtb.h"
#include "db/dbtaggedfiler.h"
#include "db/dbkeptgeometry.h"
#include "gi/girecord.h"
#include "rx/hosttestcontrol.h"
#include "rx/rxdict.h"
#include "text/codepage.h"

namespace {

// Takes what follows the last slash: "a/b.dwg" gives "b.dwg", a path with no slash comes back
// whole, and one that ends in a slash gives an empty name. The path must not be null, since
// strrchr reads it at once.
std::u16string baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return hostUtf8ToWide(slash != nullptr ? slash + 1 : path);
}

// Header variables are (name, value) pairs of tagged items.
void writeHeader(const HostDatabaseImpl& db, const std::u16string& name, std::vector<Adesk::UInt8>& out)
{
    HostTaggedFiler f(AcDb::kFileFiler, db.self);
    f.writeString(u"LUNITS");
    f.writeInt32(db.header.lunits);
    f.writeString(u"LUPREC");
    f.writeInt32(db.header.luprec);
    f.writeString(u"INSUNITS");
    f.writeInt32(db.header.insunits);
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
    f.writeRawItems(db.header.extra.data(), db.header.extra.size());
    out = f.takeBuffer();
}

// Handles the header names, held until the objects exist, for they can't be turned into ids before
// that. Zero means that the variable was absent or unusable, and rootOf answers it with a null id.
struct HeaderRoots {
    Adesk::UInt64 handSeed = 0;
    Adesk::UInt64 blockTable = 0;
    Adesk::UInt64 namedObjects = 0;
    Adesk::UInt64 textStyles = 0;
};

// Reads the pairs back through a filer as writeHeader wrote them. A pair needs both its items;
// damage ends the reading and is reported before what the pairs ahead of it found.
void readHeader(HostHeaderVariables& header, const HostFileBytes& bytes, HeaderRoots& roots, HostFileReport& report)
{
    HostFileReport found;
    HostTaggedFiler f(AcDb::kFileFiler, nullptr);
    f.setView(bytes.data, bytes.size);
    // A variable this host does not know is kept as read, so that a later host's variables
    // survive a save by this one; where damage follows it, the rest of the header goes with it.
    std::size_t keepFrom = bytes.size;
    auto keepUpTo = [&](std::size_t end) {
        if (keepFrom < end)
            header.extra.insert(header.extra.end(), bytes.data + keepFrom, bytes.data + end);
        keepFrom = bytes.size;
    };
    for (int index = 0;; index += 2) {
        const std::size_t start = f.position();
        HostFilerItem key;
        HostFilerItem value;
        if (f.atEnd() || !f.readItem(key)) {
            keepUpTo(f.atEnd() ? start : bytes.size);
            break;
        }
        keepUpTo(start);
        if (f.atEnd() || !f.readItem(value))
            break;
        std::u16string name;
        if (!key.get(name)) {
            hostAddProblem(found, AcDb::kProblemDamagedHeader, 0, u"", "header item " + std::to_string(index),
                           "a variable name must be a string");
            break;
        }
        auto intValue = [&](int& target) {
            Adesk::Int32 v = 0;
            if (value.get(v))
                target = v;
            else
                hostAddProblem(found, AcDb::kProblemDamagedHeader, 0, u"", hostWideToUtf8(name),
                               "expected an int32 value");
        };
        auto handleValue = [&](Adesk::UInt64& target) {
            if (value.type != AcDb::kItemHandle || !value.getHandle(target))
                hostAddProblem(found, AcDb::kProblemDamagedHeader, 0, u"", hostWideToUtf8(name),
                               "expected a handle value");
        };
        if (name == u"LUNITS")
            intValue(header.lunits);
        else if (name == u"LUPREC")
            intValue(header.luprec);
        else if (name == u"INSUNITS")
            intValue(header.insunits);
        else if (name == u"HANDSEED")
            handleValue(roots.handSeed);
        else if (name == u"BLOCKTABLE")
            handleValue(roots.blockTable);
        else if (name == u"NAMEDOBJECTS")
            handleValue(roots.namedObjects);
        else if (name == u"TEXTSTYLES")
            handleValue(roots.textStyles);
        else if (name != u"DWGNAME")
            keepFrom = key.offset;
    }
    // Damage after where the pairs stopped is reported all the same.
    AcDb::FilerItemType type;
    const Adesk::UInt8* payload = nullptr;
    std::size_t size = 0;
    while (!f.atEnd() && f.readItem(type, payload, size)) {
    }
    if (f.readFailure().failed())
        hostAddProblem(report, AcDb::kProblemDamagedHeader, 0, u"", "header variables", f.readFailure().placedText());
    for (HostFileProblem& p : found.problems)
        report.problems.push_back(std::move(p));
}

// Creates an object of a registered class; null when the class is unknown, has no creation
// function, or does not make database objects.
AcDbObject* createRegistered(const std::u16string& className)
{
    const AcRxClass* cls = AcRxClass::cast(acrxClassDictionary()->at(className.c_str()));
    if (cls == nullptr || cls->constructor() == nullptr)
        return nullptr;
    AcRxObject* made = nullptr;
    // Running out of memory answers null just as an unknown class does, so loadInto keeps the
    // record as a proxy and the exception does not end the whole open.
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

// What a record's failed read is reported as: the filer's first failure when it had one, else
// the item the class's reader had reached and the status it answered.
HostReadFailure failureOf(const HostTaggedFiler& filer, Acad::ErrorStatus es)
{
    if (filer.readFailure().failed())
        return filer.readFailure();
    HostReadFailure f;
    f.code = AcDb::kProblemDamagedRecord;
    f.itemIndex = filer.itemIndex();
    f.offset = filer.position();
    f.detail = std::string("the class's reader answered ") + hostErrorStatusName(es);
    return f;
}

// Reads every record where it lies in the file's bytes, which outlive the loader.
class DrawingLoader {
public:
    DrawingLoader(AcDbDatabase* db, HostFileReport& report, hostbrep::HostBodyTrialScope& trials)
        : m_db(db), m_impl(*db->impl()), m_report(report), m_trials(trials)
    {
    }

    void load(const HostFileObjectView& entry, const HostFileClass& cls)
    {
        AcDbStub* stub = nullptr;
        if (entry.handle != 0)
            stub = m_impl.reserveStub(entry.handle);
        if (stub == nullptr || stub->object != nullptr) {
            // Kept under a new handle once every other object has its own.
            if (entry.handle == 0)
                hostAddProblem(m_report, AcDb::kProblemNullHandle, entry.handle, cls.name, "",
                               "null handle; the object gets a new handle");
            else
                hostAddProblem(m_report, AcDb::kProblemDuplicateHandle, entry.handle, cls.name, "",
                               "handle used twice; the second object gets a new handle");
            m_rehandled.push_back({keep(entry), &cls});
            return;
        }
        Tried tried{&entry, &cls, stub, m_trials.count(), 0, m_report.problems.size(), 0, m_report.proxyCount};
        loadInto(stub, entry, cls);
        if (m_trials.count() == tried.firstTrial)
            return;
        tried.lastTrial = m_trials.count();
        tried.problemsAfter = m_report.problems.size();
        tried.proxies = m_report.proxyCount - tried.proxies;
        tried.entry = keep(entry);
        m_tried.push_back(tried);
    }

    // The records whose body blocks the worker could not read (their trials were answered once
    // every record was read) are read again, taking the same answers: each is a damaged record
    // with its problem where it would have been, and what the first read made of it goes. Last
    // first, so that the places of the earlier records' problems hold.
    void readAgainWhatDidNotRead()
    {
        m_trials.settle();
        std::vector<HostFileProblem>& problems = m_report.problems;
        for (auto it = m_tried.rbegin(); it != m_tried.rend(); ++it) {
            if (m_trials.allRead(it->firstTrial, it->lastTrial))
                continue;
            if (AcDbObject* obj = it->stub->object) {
                it->stub->object = nullptr;
                obj->impl()->stub = nullptr;
                delete obj;
            }
            problems.erase(problems.begin() + static_cast<std::ptrdiff_t>(it->problemsBefore),
                           problems.begin() + static_cast<std::ptrdiff_t>(it->problemsAfter));
            m_report.proxyCount -= it->proxies;
            const std::size_t added = problems.size();
            m_trials.replay(it->firstTrial, it->lastTrial);
            loadInto(it->stub, *it->entry, *it->cls);
            m_trials.endReplay();
            std::rotate(problems.begin() + static_cast<std::ptrdiff_t>(it->problemsBefore),
                        problems.begin() + static_cast<std::ptrdiff_t>(added), problems.end());
        }
    }

    void loadRehandled()
    {
        for (auto& pending : m_rehandled) {
            AcDbStub* stub = m_impl.reserveNewStub();
            loadAsProxy(stub, *pending.entry, *pending.cls, "kept under a new handle");
        }
    }

private:
    void loadInto(AcDbStub* stub, const HostFileObjectView& entry, const HostFileClass& cls)
    {
        AcDbObject* obj = createRegistered(cls.name);
        if (obj == nullptr) {
            loadAsProxy(stub, entry, cls, "class not registered");
            return;
        }
        m_impl.attach(stub, obj);
        HostTaggedFiler filer(AcDb::kFileFiler, m_db);
        filer.setView(entry.record.data, entry.record.size);
        Acad::ErrorStatus es;
        HostReadFailure failure;
        {
            HostWriteAccess access(obj);
            es = obj->dwgInFields(&filer);
            if (es == Acad::eOk && filer.filerStatus() != Acad::eOk)
                es = filer.filerStatus();
            if (es == Acad::eOk && !filer.atEnd()) {
                es = Acad::eDwgObjectImproperlyRead;
                failure.code = AcDb::kProblemTrailingItems;
                failure.itemIndex = filer.itemIndex();
                failure.offset = filer.position();
                failure.detail = "the record holds " + std::to_string(filer.bytesLeft()) +
                                 " bytes of items after what the class reads";
            } else if (es != Acad::eOk && es != Acad::eMakeMeProxy) {
                failure = failureOf(filer, es);
            }
            if (es == Acad::eOk && entry.hasPendingTransform) {
                AcDbEntity* ent = AcDbEntity::cast(obj);
                es = ent != nullptr ? ent->transformBy(entry.pendingTransform) : Acad::eNotAnEntity;
                if (es != Acad::eOk) {
                    failure.code = AcDb::kProblemTransformFailed;
                    failure.detail = std::string("the transform kept with the proxy could not be applied: ") +
                                     hostErrorStatusName(es);
                }
            }
        }
        if (es == Acad::eOk) {
            if (AcDbEntity* ent = AcDbEntity::cast(obj); ent != nullptr && HostKeptGeometry::keepsFileGraphics(ent)) {
                // One buffer serves every entity that does not take the graphics for itself.
                m_graphics.assign(entry.graphics.data, entry.graphics.data + entry.graphics.size);
                HostWriteAccess access(ent);
                HostKeptGeometry::keepFileGraphics(ent, m_graphics);
            }
            hostSetOwner(obj, ownerOf(entry));
            return;
        }
        // The half-read object goes; a proxy keeps the record instead.
        stub->object = nullptr;
        obj->impl()->stub = nullptr;
        delete obj;
        if (es == Acad::eMakeMeProxy) {
            loadAsProxy(stub, entry, cls, "the class asked to be kept as a proxy");
            return;
        }
        hostAddProblem(m_report, entry.handle, cls.name, failure);
        loadAsProxy(stub, entry, cls, failure.text());
    }

    void loadAsProxy(AcDbStub* stub, const HostFileObjectView& entry, const HostFileClass& cls, const std::string& why)
    {
        auto content = std::make_unique<HostProxyContent>();
        content->fileClass = cls;
        content->record = entry.record.copy();
        content->graphics = entry.graphics.copy();
        content->hasPendingTransform = entry.hasPendingTransform;
        content->pendingTransform = entry.pendingTransform;
        content->reason = why;
        AcDbObject* proxy = hostMakeProxy(m_db, std::move(content));
        if (proxy == nullptr) {
            hostAddProblem(m_report, AcDb::kProblemOutOfMemory, stub->handle.value(), cls.name, "",
                           "out of memory making a proxy");
            return;
        }
        m_impl.attach(stub, proxy);
        hostSetOwner(proxy, ownerOf(entry));
        ++m_report.proxyCount;
        if (const HostProxyContent* c = hostProxyContentOf(proxy); c != nullptr && c->graphicsRead.failed())
            hostAddProblem(m_report, stub->handle.value(), cls.name, "graphics", c->graphicsRead);
    }

    AcDbObjectId ownerOf(const HostFileEntry& entry)
    {
        AcDbObjectId owner;
        if (entry.ownerHandle != 0)
            m_db->getAcDbObjectId(owner, true, AcDbHandle(entry.ownerHandle));
        return owner;
    }

    // An entry read again later, with its bytes: the file's bytes are released as the records are
    // read (FileBytes::releaseUpTo).
    struct KeptEntry {
        HostFileObjectView view;
        std::vector<Adesk::UInt8> bytes;
    };
    const HostFileObjectView* keep(const HostFileObjectView& entry)
    {
        auto kept = std::make_unique<KeptEntry>();
        kept->bytes.reserve(entry.record.size + entry.graphics.size);
        kept->bytes.insert(kept->bytes.end(), entry.record.data, entry.record.data + entry.record.size);
        kept->bytes.insert(kept->bytes.end(), entry.graphics.data, entry.graphics.data + entry.graphics.size);
        kept->view = entry;
        kept->view.record.data = kept->bytes.data();
        kept->view.graphics.data = kept->bytes.data() + entry.record.size;
        m_kept.push_back(std::move(kept));
        return &m_kept.back()->view;
    }

    struct Pending {
        const HostFileObjectView* entry;
        const HostFileClass* cls;
    };
    // A record read while its body blocks' trials were out: which trials, and what its read added
    // to the report (problems [problemsBefore, problemsAfter), proxies).
    struct Tried {
        const HostFileObjectView* entry;
        const HostFileClass* cls;
        AcDbStub* stub;
        std::size_t firstTrial, lastTrial;
        std::size_t problemsBefore, problemsAfter;
        int proxies;
    };
    AcDbDatabase* m_db;
    HostDatabaseImpl& m_impl;
    HostFileReport& m_report;
    hostbrep::HostBodyTrialScope& m_trials;
    std::vector<std::unique_ptr<KeptEntry>> m_kept;
    std::vector<Pending> m_rehandled;
    std::vector<Tried> m_tried;
    std::vector<Adesk::UInt8> m_graphics;
};

template <typename T>
AcDbObjectId rootOf(AcDbDatabase* db, Adesk::UInt64 handle)
{
    AcDbObjectId id;
    if (handle != 0 && db->getAcDbObjectId(id, false, AcDbHandle(handle)) == Acad::eOk &&
        T::cast(hostObjectOf(id)) != nullptr)
        return id;
    return AcDbObjectId::kNull;
}

void resolveRoots(AcDbDatabase* db, const HeaderRoots& roots, HostFileReport& report)
{
    HostDatabaseImpl& impl = *db->impl();
    impl.blockTable = rootOf<AcDbBlockTable>(db, roots.blockTable);
    impl.namedObjects = rootOf<AcDbDictionary>(db, roots.namedObjects);
    impl.textStyles = rootOf<AcDbDictionary>(db, roots.textStyles);
    if (auto* table = AcDbBlockTable::cast(hostObjectOf(impl.blockTable))) {
        HostReadAccess access(table);
        table->getAt(ACDB_MODEL_SPACE, impl.modelSpace);
    }
    if (auto* named = AcDbDictionary::cast(hostObjectOf(impl.namedObjects))) {
        HostReadAccess access(named);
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
            hostAddProblem(report, AcDb::kProblemMissingRoot, 0, u"", "",
                           std::string(r.what) + " is missing or damaged");
}

// The file's bytes in anonymous memory of their own, read into once: no zeroing of a vector
// first, and large pages asked for, since the kernel's faults on the buffer's pages cost an open
// more than the copy does (a stream iterator copying byte by byte was most of it once).
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { release(); }

    const Adesk::UInt8* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    Acad::ErrorStatus read(const char* path)
    {
        release();
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return Acad::eFileNotFound;
        struct stat info {};
        const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        // Grows past the stated size when the file is not regular or grew meanwhile.
        std::size_t want = sized ? static_cast<std::size_t>(info.st_size) + 1 : std::size_t(1) << 16;
        bool failed = false;
        while (true) {
            if (m_size == m_capacity && !grow(m_size + want)) {
                failed = true;
                break;
            }
            const ssize_t got = ::read(fd, m_data + m_size, m_capacity - m_size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                failed = got < 0;
                break;
            }
            m_size += static_cast<std::size_t>(got);
            want = m_size;
        }
        ::close(fd);
        if (failed)
            release();
        return failed ? Acad::eFileAccessErr : Acad::eOk;
    }

    void release()
    {
        if (m_data != nullptr)
            ::munmap(m_data, m_capacity);
        m_data = nullptr;
        m_size = m_capacity = m_released = 0;
    }

    // Gives the memory of the bytes ahead of `end` back while the rest is read (whole large
    // pages at a time): what the objects take next reuses it, and the open holds the file and its
    // objects at once no more. Whatever is read again later must have been copied out first.
    void releaseUpTo(const Adesk::UInt8* end)
    {
        constexpr std::size_t kStep = std::size_t(2) << 20;
        if (m_data == nullptr || end < m_data || end > m_data + m_size)
            return;
        const std::size_t upTo = static_cast<std::size_t>(end - m_data) / kStep * kStep;
        if (upTo <= m_released)
            return;
        ::madvise(m_data + m_released, upTo - m_released, MADV_DONTNEED);
        m_released = upTo;
    }

private:
    bool grow(std::size_t atLeast)
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t capacity = (atLeast + page - 1) / page * page;
        void* p = m_data == nullptr
                      ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                      : ::mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            return false;
        // A hint: where the system gives no large pages the buffer works the same.
        ::madvise(p, capacity, MADV_HUGEPAGE);
        m_data = static_cast<Adesk::UInt8*>(p);
        m_capacity = capacity;
        return true;
    }

    Adesk::UInt8* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_released = 0; // bytes from the start given back
};

HostFileClass fileClassOf(const AcDbObject* obj)
{
    if (const HostProxyContent* c = hostProxyContentOf(obj))
        return c->fileClass;
    HostFileClass fc;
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

// The live objects in the order they are saved, each with its index in the class table, which
// the file holds ahead of them.
struct SavedObjects {
    std::vector<std::pair<const AcDbStub*, Adesk::UInt32>> objects;
    std::vector<HostFileClass> classes;
};

SavedObjects savedObjects(AcDbDatabase* db)
{
    SavedObjects saved;
    for (const auto& entry : db->impl()->stubs) {
        const AcDbStub* stub = entry.second.get();
        AcDbObject* obj = stub->object;
        if (obj == nullptr || stub->erased)
            continue;
        HostReadAccess access(obj);
        const HostFileClass fc = fileClassOf(obj);
        std::size_t index = 0;
        while (index < saved.classes.size() && !(saved.classes[index] == fc))
            ++index;
        if (index == saved.classes.size())
            saved.classes.push_back(fc);
        saved.objects.emplace_back(stub, static_cast<Adesk::UInt32>(index));
    }
    return saved;
}

// One object table entry: the object's record, and its proxy graphics (an entity's drawing, or
// what a proxy keeps).
Acad::ErrorStatus fileObject(AcDbDatabase* db, const AcDbStub* stub, Adesk::UInt32 classIndex, HostFileObject& o)
{
    AcDbObject* obj = stub->object;
    HostReadAccess access(obj);
    o.handle = stub->handle.value();
    o.ownerHandle = obj->ownerId().handle().value();
    o.classIndex = classIndex;
    HostTaggedFiler filer(AcDb::kFileFiler, db);
    if (Acad::ErrorStatus es = obj->dwgOutFields(&filer); es != Acad::eOk)
        return es;
    o.record = filer.takeBuffer();
    if (auto* proxy = AcDbProxyEntity::cast(obj)) {
        proxy->hostGraphicsBytes(o.graphics);
        o.hasPendingTransform = proxy->pendingTransform(o.pendingTransform);
    } else if (const HostProxyContent* kept = hostProxyContentOf(obj)) {
        o.hasPendingTransform = kept->hasPendingTransform;
        o.pendingTransform = kept->pendingTransform;
    } else if (auto* ent = AcDbEntity::cast(obj)) {
        HostRecordingDraw draw(db, AcGiRegenType::kAcGiSaveWorldDrawForProxy);
        draw.recordEntity(*ent);
        hostWriteRecording(draw.primitives(), o.graphics);
    }
    return Acad::eOk;
}

// Writes the drawing to PATH record by record, through a temporary that replaces PATH only when
// whole; the old file stays as it was if anything fails.
HostResult writeDrawing(AcDbDatabase* db, const char* path, const std::u16string& name)
{
    HostDatabaseImpl& impl = *db->impl();
    std::vector<Adesk::UInt8> header;
    writeHeader(impl, name, header);
    std::vector<HostFileLayer> layers;
    for (const auto& layer : impl.layers)
        layers.push_back({layer.first, layer.second});
    const SavedObjects saved = savedObjects(db);

    HostOutputFile out;
    if (HostResult opened = out.open(path); opened.failed())
        return opened;
    const long long failAfter = hostSaveFailAfterBytes();
    unsigned long long written = 0;
    HostFileWriter writer([&](const Adesk::UInt8* data, std::size_t size) {
        std::size_t allowed = size;
        if (failAfter >= 0 && written + size > static_cast<unsigned long long>(failAfter))
            allowed = static_cast<std::size_t>(static_cast<unsigned long long>(failAfter) - written);
        if (HostResult sunk = out.write(data, allowed); sunk.failed())
            return sunk;
        written += allowed;
        return allowed < size ? hostFailure(Acad::eFileSystemErr, std::strerror(ENOSPC)) : HostResult();
    });
    if (HostResult begun =
            writer.begin(header, layers, saved.classes, static_cast<Adesk::UInt32>(saved.objects.size()));
        begun.failed())
        return begun;
    for (const auto& [stub, classIndex] : saved.objects) {
        HostFileObject o;
        if (Acad::ErrorStatus es = fileObject(db, stub, classIndex, o); es != Acad::eOk)
            return hostFailure(es, "a record could not be written");
        if (HostResult filed = writer.object(o); filed.failed())
            return filed;
    }
    if (HostResult ended = writer.end(); ended.failed())
        return ended;
    return out.commit();
}

} // namespace

Acad::ErrorStatus AcDbDatabase::readDwgFile(const char* path, HostFileReport* report)
{
    HostFileReport local;
    HostFileReport& rep = report != nullptr ? *report : local;
    rep = HostFileReport();
    if (path == nullptr)
        return Acad::eInvalidInput;
    FileBytes bytes;
    Acad::ErrorStatus es = bytes.read(path);
    if (es != Acad::eOk) {
        hostAddProblem(rep, AcDb::kProblemUnreadableFile, 0, u"", "", std::string("cannot read ") + path);
        return es;
    }
    // The view sees into `bytes`, which stay until every record has been read.
    HostFileView view;
    bool checksumOk = false;
    HostReadFailure failure;
    es = hostReadFileView(bytes.data(), bytes.size(), view, checksumOk, failure);
    if (es != Acad::eOk) {
        hostAddProblem(rep, failure.code, 0, u"", "", failure.detail);
        return es;
    }

    // The database now holds the file's drawing only, and the drawing has the whole budget for
    // the modeller's runaway work: what an earlier drawing spent is not taken from it.
    HostDatabaseImpl& impl = *m_pImpl;
    impl.clear();
    hostbrep::renewRunawayBudget();
    impl.header = HostHeaderVariables();
    impl.layers = HostDatabaseImpl::defaultLayers();
    for (const HostFileLayer& l : view.layers)
        if (!l.name.empty() && l.color >= 1 && l.color <= 255)
            impl.layers[l.name] = l.color;
    if (!checksumOk)
        hostAddProblem(rep, AcDb::kProblemChecksumMismatch, 0, u"", "",
                       "checksum mismatch: the file was changed after it was written");
    HeaderRoots roots;
    readHeader(impl.header, view.header, roots, rep);

    {
        // The body blocks' trials go to the body worker in one batch while the records are read.
        hostbrep::HostBodyTrialScope trials;
        DrawingLoader loader(this, rep, trials);
        for (const HostFileObjectView& entry : view.objects) {
            loader.load(entry, view.classes[entry.classIndex]);
            bytes.releaseUpTo(entry.graphics.data + entry.graphics.size);
        }
        loader.readAgainWhatDidNotRead();
        loader.loadRehandled();
    }
    view = HostFileView();
    bytes.release();

    for (const auto& entry : impl.stubs)
        if (entry.second->object == nullptr)
            hostAddProblem(rep, AcDb::kProblemDanglingReference, entry.first, u"", "",
                           "referenced but not in the drawing");
    if (roots.handSeed > impl.nextHandle)
        impl.nextHandle = roots.handSeed;
    resolveRoots(this, roots, rep);
    impl.fileName = baseName(path);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const char* path) { return hostSaveDrawing(*this, path).code; }

HostResult hostSaveDrawing(AcDbDatabase& db, const char* path)
{
    if (path == nullptr || path[0] == 0)
        return hostFailure(Acad::eInvalidInput, "no file name");
    // Standard output ("-") gives the drawing no file name, as reading standard input does.
    const std::u16string name = std::strcmp(path, "-") == 0 ? std::u16string() : baseName(path);
    if (HostResult written = writeDrawing(&db, path, name); written.failed())
        return written;
    db.impl()->fileName = name;
    return HostResult();
}
