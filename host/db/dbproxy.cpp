// Proxy objects and entities: kept records written back unchanged, stored graphics drawn, and
// edits limited by the class's proxy flags.
#include "db/dbproxy.h"

#include <new>

#include "db/dbimpl.h"
#include "db/dbtaggedfiler.h"
#include "ed/ed.h"
#include "rx/rxdict.h"

// Keeps records as proxies that can be saved, drawn, cloned and erased without their class.
// hostMakeProxy picks an entity, group or object proxy, and decodeCommon fills the matching base
// class's fields and notes where the class's own items begin. That offset then drives writeKept
// and the clones of groups and entities: base fields are encoded anew, the remaining bytes are
// copied as they are. The stored class's proxy flags gate cloning, erasing and transforming.
// hostReadProxyRecord later hands the kept record to an object that can read it.
ACRX_DEFINE_MEMBERS_HOST(AcDbProxyObject)
ACRX_DEFINE_MEMBERS_HOST(AcDbProxyEntity)
ACRX_DEFINE_MEMBERS_HOST(AcDbProxyGroup)

namespace {

const HostFileClass& emptyClass()
{
    static const HostFileClass cls;
    return cls;
}

const std::string& emptyText()
{
    static const std::string text;
    return text;
}

// Writes kept items through the typed writes of a filer that is not the host's own (a plug-in's
// filer filing the proxy out to reach its data): each item is read back with its own type and
// written with the matching call, ids resolved in the proxy's database.
Acad::ErrorStatus writeItemsTyped(AcDbDatabase* db, const Adesk::UInt8* data, std::size_t size, AcDbDwgFiler* out)
{
    HostTaggedFiler types(AcDb::kFileFiler, db);
    HostTaggedFiler in(AcDb::kFileFiler, db);
    types.setView(data, size);
    in.setView(data, size);
    while (!types.atEnd() && out->filerStatus() == Acad::eOk) {
        AcDb::FilerItemType type = AcDb::kItemInt8;
        const Adesk::UInt8* payload = nullptr;
        std::size_t payloadSize = 0;
        if (!types.readItem(type, payload, payloadSize))
            return types.filerStatus();
        switch (type) {
        case AcDb::kItemInt8: {
            Adesk::Int8 v = 0;
            in.readInt8(&v);
            out->writeInt8(v);
            break;
        }
        case AcDb::kItemInt16: {
            Adesk::Int16 v = 0;
            in.readInt16(&v);
            out->writeInt16(v);
            break;
        }
        case AcDb::kItemInt32: {
            Adesk::Int32 v = 0;
            in.readInt32(&v);
            out->writeInt32(v);
            break;
        }
        case AcDb::kItemInt64: {
            Adesk::Int64 v = 0;
            in.readInt64(&v);
            out->writeInt64(v);
            break;
        }
        case AcDb::kItemUInt8: {
            Adesk::UInt8 v = 0;
            in.readUInt8(&v);
            out->writeUInt8(v);
            break;
        }
        case AcDb::kItemUInt16: {
            Adesk::UInt16 v = 0;
            in.readUInt16(&v);
            out->writeUInt16(v);
            break;
        }
        case AcDb::kItemUInt32: {
            Adesk::UInt32 v = 0;
            in.readUInt32(&v);
            out->writeUInt32(v);
            break;
        }
        case AcDb::kItemUInt64: {
            Adesk::UInt64 v = 0;
            in.readUInt64(&v);
            out->writeUInt64(v);
            break;
        }
        case AcDb::kItemBool: {
            bool v = false;
            in.readBool(&v);
            out->writeBool(v);
            break;
        }
        case AcDb::kItemDouble: {
            double v = 0;
            in.readDouble(&v);
            out->writeDouble(v);
            break;
        }
        case AcDb::kItemString: {
            ACHAR* v = nullptr;
            in.readString(&v);
            out->writeString(v);
            acdbFree(v);
            break;
        }
        case AcDb::kItemBytes: {
            std::vector<Adesk::UInt8> block(payloadSize - 4);
            in.readBytes(block.data(), block.size());
            out->writeBytes(block.data(), block.size());
            break;
        }
        case AcDb::kItemHandle: {
            AcDbHandle v;
            in.readAcDbHandle(&v);
            out->writeAcDbHandle(v);
            break;
        }
        case AcDb::kItemSoftPointerId: {
            AcDbObjectId v;
            in.readSoftPointerId(&v);
            out->writeSoftPointerId(v);
            break;
        }
        case AcDb::kItemHardPointerId: {
            AcDbObjectId v;
            in.readHardPointerId(&v);
            out->writeHardPointerId(v);
            break;
        }
        case AcDb::kItemSoftOwnershipId: {
            AcDbObjectId v;
            in.readSoftOwnershipId(&v);
            out->writeSoftOwnershipId(v);
            break;
        }
        case AcDb::kItemHardOwnershipId: {
            AcDbObjectId v;
            in.readHardOwnershipId(&v);
            out->writeHardOwnershipId(v);
            break;
        }
        case AcDb::kItemPoint2d: {
            AcGePoint2d v;
            in.readPoint2d(&v);
            out->writePoint2d(v);
            break;
        }
        case AcDb::kItemPoint3d: {
            AcGePoint3d v;
            in.readPoint3d(&v);
            out->writePoint3d(v);
            break;
        }
        case AcDb::kItemVector3d: {
            AcGeVector3d v;
            in.readVector3d(&v);
            out->writeVector3d(v);
            break;
        }
        }
        if (in.filerStatus() != Acad::eOk)
            return in.filerStatus();
    }
    return out->filerStatus();
}

// Writes the kept record: the re-encoded common part (which may have been edited) and the
// class's own items exactly as read; to a filer of the host's own as the bytes themselves.
template <typename Base>
Acad::ErrorStatus writeKept(const Base* self, const HostProxyContent* content, AcDbDwgFiler* filer)
{
    if (content == nullptr)
        return Acad::eNotApplicable;
    std::size_t from = 0;
    if (content->commonDecoded) {
        if (Acad::ErrorStatus es = self->Base::dwgOutFields(filer); es != Acad::eOk)
            return es;
        from = content->tailOffset;
    }
    if (auto* tagged = dynamic_cast<HostTaggedFiler*>(filer)) {
        tagged->writeRawItems(content->record.data() + from, content->record.size() - from);
        return filer->filerStatus();
    }
    return writeItemsTyped(self->database(), content->record.data() + from, content->record.size() - from, filer);
}

// Decodes the leading items into the proxy's own fields; they count as decoded only when they
// encode back to the very same bytes.
template <typename Base>
void decodeCommon(Base* proxy, AcDbDatabase* db, HostProxyContent& content)
{
    HostTaggedFiler in(AcDb::kFileFiler, db);
    in.setView(content.record.data(), content.record.size());
    if (proxy->Base::dwgInFields(&in) != Acad::eOk)
        return;
    HostTaggedFiler out(AcDb::kFileFiler, db);
    if (proxy->Base::dwgOutFields(&out) != Acad::eOk)
        return;
    const std::vector<Adesk::UInt8>& again = out.buffer();
    if (again.size() != in.position() || !std::equal(again.begin(), again.end(), content.record.begin()))
        return;
    content.commonDecoded = true;
    content.tailOffset = in.position();
}

// Whether the class a record was filed under derives from AcDbGroup, as far as the host knows
// its parent.
bool isGroupClass(const HostFileClass& cls)
{
    if (cls.isEntity)
        return false;
    const AcRxClass* parent = AcRxClass::cast(acrxClassDictionary()->at(cls.parentName.c_str()));
    return parent != nullptr && parent->isDerivedFrom(AcDbGroup::desc());
}

} // namespace

HostProxyKept::HostProxyKept() : m_pContent(std::make_unique<HostProxyContent>()) {}
HostProxyKept::~HostProxyKept() = default;
const HostFileClass& HostProxyKept::originalClass() const { return m_pContent ? m_pContent->fileClass : emptyClass(); }
const ACHAR* HostProxyKept::originalClassName() const { return originalClass().name.c_str(); }
int HostProxyKept::proxyFlags() const { return originalClass().proxyFlags; }
const std::string& HostProxyKept::reason() const { return m_pContent ? m_pContent->reason : emptyText(); }
void HostProxyKept::hostSetContent(std::unique_ptr<HostProxyContent> content) { m_pContent = std::move(content); }

Acad::ErrorStatus HostProxyKept::eraseAllowed(Adesk::Boolean erasing) const
{
    return erasing && (proxyFlags() & AcDbProxy::kEraseAllowed) == 0 ? Acad::eNotAllowedForThisProxy : Acad::eOk;
}

AcDbProxyObject::AcDbProxyObject() = default;
AcDbProxyObject::~AcDbProxyObject() = default;
const ACHAR* AcDbProxyObject::originalClassName() const { return HostProxyKept::originalClassName(); }

// Content arrives through hostSetContent, so ordinary filing into a proxy is refused.
Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler*) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    return writeKept<AcDbObject>(this, m_pContent.get(), filer);
}

AcRxObject* AcDbProxyObject::clone() const
{
    if ((proxyFlags() & AcDbProxy::kCloningAllowed) == 0)
        return nullptr;
    try {
        auto copy = std::make_unique<AcDbProxyObject>();
        auto content = std::make_unique<HostProxyContent>(*m_pContent);
        HostProxyContent& c = *content;
        copy->hostSetContent(std::move(content));
        decodeCommon<AcDbObject>(copy.get(), database(), c);
        return copy.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Acad::ErrorStatus AcDbProxyObject::subErase(Adesk::Boolean erasing)
{
    if (Acad::ErrorStatus es = eraseAllowed(erasing); es != Acad::eOk)
        return es;
    return AcDbObject::subErase(erasing);
}

AcDbProxyGroup::AcDbProxyGroup() = default;
AcDbProxyGroup::~AcDbProxyGroup() = default;

Acad::ErrorStatus AcDbProxyGroup::dwgInFields(AcDbDwgFiler*) { return Acad::eNotApplicable; }

// The group's items as the group holds them now (members may have been added or erased), then
// the class's own items exactly as read.
Acad::ErrorStatus AcDbProxyGroup::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    return writeKept<AcDbGroup>(this, m_pContent.get(), filer);
}

AcRxObject* AcDbProxyGroup::clone() const
{
    if ((proxyFlags() & AcDbProxy::kCloningAllowed) == 0)
        return nullptr;
    try {
        // The copy takes the members this group holds now, then keeps the same class items.
        auto copy = std::make_unique<AcDbProxyGroup>();
        HostTaggedFiler common(AcDb::kCopyFiler, database());
        if (AcDbGroup::dwgOutFields(&common) != Acad::eOk)
            return nullptr;
        auto content = std::make_unique<HostProxyContent>(*m_pContent);
        std::vector<Adesk::UInt8> record = common.takeBuffer();
        record.insert(record.end(), content->record.begin() + static_cast<std::ptrdiff_t>(content->tailOffset),
                      content->record.end());
        content->record = std::move(record);
        content->commonDecoded = false;
        decodeCommon<AcDbGroup>(copy.get(), database(), *content);
        copy->hostSetContent(std::move(content));
        return copy.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Acad::ErrorStatus AcDbProxyGroup::subErase(Adesk::Boolean erasing)
{
    if (Acad::ErrorStatus es = eraseAllowed(erasing); es != Acad::eOk)
        return es;
    return AcDbGroup::subErase(erasing);
}

AcDbProxyEntity::AcDbProxyEntity() = default;
AcDbProxyEntity::~AcDbProxyEntity() = default;
const ACHAR* AcDbProxyEntity::originalClassName() const { return HostProxyKept::originalClassName(); }

bool AcDbProxyEntity::pendingTransform(AcGeMatrix3d& xform) const
{
    assertReadEnabled();
    // The identity lets a caller apply the result without looking at the return value.
    xform = m_pContent->hasPendingTransform ? m_pContent->pendingTransform : AcGeMatrix3d::kIdentity;
    return m_pContent->hasPendingTransform;
}

const std::vector<HostPrimitive>& AcDbProxyEntity::graphics() const
{
    assertReadEnabled();
    return m_pContent->primitives;
}

Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler*) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    return writeKept<AcDbEntity>(this, m_pContent.get(), filer);
}

AcRxObject* AcDbProxyEntity::clone() const
{
    if ((proxyFlags() & AcDbProxy::kCloningAllowed) == 0)
        return nullptr;
    try {
        auto copy = std::make_unique<AcDbProxyEntity>();
        auto content = std::make_unique<HostProxyContent>(*m_pContent);
        HostProxyContent& c = *content;
        copy->hostSetContent(std::move(content));
        // The copy takes this proxy's current common fields, then keeps the same class items.
        HostTaggedFiler common(AcDb::kCopyFiler, database());
        if (c.commonDecoded && AcDbEntity::dwgOutFields(&common) == Acad::eOk) {
            std::vector<Adesk::UInt8> record = common.takeBuffer();
            record.insert(record.end(), c.record.begin() + static_cast<std::ptrdiff_t>(c.tailOffset), c.record.end());
            c.record = std::move(record);
            c.commonDecoded = false;
            decodeCommon<AcDbEntity>(copy.get(), database(), c);
        }
        return copy.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Acad::ErrorStatus AcDbProxyEntity::subErase(Adesk::Boolean erasing)
{
    if (Acad::ErrorStatus es = eraseAllowed(erasing); es != Acad::eOk)
        return es;
    return AcDbEntity::subErase(erasing);
}

Adesk::Boolean AcDbProxyEntity::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    hostDrawRecording(m_pContent->primitives, mode, m_pContent->readColor, colorIndex(), m_pContent->readLayer,
                      layer());
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbProxyEntity::transformBy(const AcGeMatrix3d& xform)
{
    if ((proxyFlags() & AcDbProxy::kTransformAllowed) == 0)
        return Acad::eNotAllowedForThisProxy;
    assertWriteEnabled();
    HostProxyContent& c = *m_pContent;
    hostTransformRecording(c.primitives, xform);
    c.graphicsEdited = true;
    c.pendingTransform = c.hasPendingTransform ? xform * c.pendingTransform : xform;
    c.hasPendingTransform = true;
    return Acad::eOk;
}

void AcDbProxyEntity::list() const
{
    AcDbEntity::list();
    acutPrintf(ACRX_T("                   Proxy of: %s\n"), originalClassName());
}

void AcDbProxyEntity::hostGraphicsBytes(std::vector<Adesk::UInt8>& out) const
{
    if (m_pContent->graphicsEdited)
        hostWriteRecording(m_pContent->primitives, out);
    else
        out = m_pContent->graphics;
}

const HostProxyContent* hostProxyContentOf(const AcDbObject* obj)
{
    if (const AcDbProxyEntity* ent = AcDbProxyEntity::cast(obj))
        return &ent->content();
    if (const AcDbProxyObject* po = AcDbProxyObject::cast(obj))
        return &po->content();
    if (const AcDbProxyGroup* pg = AcDbProxyGroup::cast(obj))
        return &pg->content();
    return nullptr;
}

int hostProxyFlagsOf(const AcDbObject* obj)
{
    const HostProxyContent* c = hostProxyContentOf(obj);
    return c != nullptr ? c->fileClass.proxyFlags : -1;
}

bool hostProxyAllows(const AcDbEntity* ent, int operationBit)
{
    const HostProxyContent* c = hostProxyContentOf(ent);
    if (c == nullptr)
        return true;
    // Common fields can change only where the proxy could decode them.
    return c->commonDecoded && (c->fileClass.proxyFlags & operationBit) != 0;
}

Acad::ErrorStatus hostReadProxyRecord(const AcDbObject* proxy, AcDbObject* reader)
{
    const HostProxyContent* c = hostProxyContentOf(proxy);
    if (c == nullptr || reader == nullptr)
        return Acad::eNotApplicable;
    HostTaggedFiler in(AcDb::kFileFiler, proxy->database());
    in.setView(c->record.data(), c->record.size());
    Acad::ErrorStatus es = reader->dwgInFields(&in);
    if (es == Acad::eOk)
        es = in.filerStatus();
    if (es == Acad::eOk && !in.atEnd())
        es = Acad::eDwgObjectImproperlyRead;
    return es;
}

AcDbObject* hostMakeProxy(AcDbDatabase* db, std::unique_ptr<HostProxyContent> content)
{
    try {
        if (content->fileClass.isEntity) {
            auto* proxy = new AcDbProxyEntity;
            decodeCommon<AcDbEntity>(proxy, db, *content);
            if (!content->commonDecoded) {
                proxy->impl()->reactors.clear();
            }
            content->readColor = proxy->colorIndex();
            content->readLayer = proxy->layer();
            if (!content->graphics.empty())
                content->graphicsRead = hostReadRecording(content->graphics, content->primitives);
            proxy->hostSetContent(std::move(content));
            return proxy;
        }
        if (isGroupClass(content->fileClass)) {
            auto group = std::make_unique<AcDbProxyGroup>();
            decodeCommon<AcDbGroup>(group.get(), db, *content);
            if (content->commonDecoded) {
                group->hostSetContent(std::move(content));
                return group.release();
            }
            // Group items that do not decode: an object proxy keeps the record all the same.
        }
        auto* proxy = new AcDbProxyObject;
        decodeCommon<AcDbObject>(proxy, db, *content);
        if (!content->commonDecoded)
            proxy->impl()->reactors.clear();
        proxy->hostSetContent(std::move(content));
        return proxy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
