// Proxy objects and entities: kept records written back unchanged, stored graphics drawn, and
// edits limited by the class's proxy flags.
#include "db/dbproxy.h"

#include <new>

#include "db/dbimpl.h"
#include "db/dbtaggedfiler.h"
#include "ed/ed.h"

ACRX_DEFINE_MEMBERS_HOST(AcDbProxyObject)
ACRX_DEFINE_MEMBERS_HOST(AcDbProxyEntity)

namespace {

const AcDbFileClass& emptyClass()
{
    static const AcDbFileClass cls;
    return cls;
}

const std::string& emptyText()
{
    static const std::string text;
    return text;
}

// Writes the kept record: the re-encoded common part (which may have been edited) and the
// class's own items exactly as read.
template <typename Base>
Acad::ErrorStatus writeKept(const Base* self, const AcDbProxyContent* content, AcDbDwgFiler* filer)
{
    auto* tagged = dynamic_cast<AcDbTaggedFiler*>(filer);
    if (tagged == nullptr || content == nullptr)
        return Acad::eNotApplicable;
    std::size_t from = 0;
    if (content->commonDecoded) {
        if (Acad::ErrorStatus es = self->Base::dwgOutFields(filer); es != Acad::eOk)
            return es;
        from = content->tailOffset;
    }
    tagged->writeRawItems(content->record.data() + from, content->record.size() - from);
    return filer->filerStatus();
}

// Decodes the leading items into the proxy's own fields; they count as decoded only when they
// encode back to the very same bytes.
template <typename Base> void decodeCommon(Base* proxy, AcDbDatabase* db, AcDbProxyContent& content)
{
    AcDbTaggedFiler in(AcDb::kFileFiler, db);
    in.setBuffer(content.record);
    if (proxy->Base::dwgInFields(&in) != Acad::eOk)
        return;
    AcDbTaggedFiler out(AcDb::kFileFiler, db);
    if (proxy->Base::dwgOutFields(&out) != Acad::eOk)
        return;
    const std::vector<Adesk::UInt8>& again = out.buffer();
    if (again.size() != in.position() ||
        !std::equal(again.begin(), again.end(), content.record.begin()))
        return;
    content.commonDecoded = true;
    content.tailOffset = in.position();
}

} // namespace

AcDbProxyObject::AcDbProxyObject() : m_pContent(std::make_unique<AcDbProxyContent>()) {}
AcDbProxyObject::~AcDbProxyObject() = default;
const AcDbFileClass& AcDbProxyObject::originalClass() const { return m_pContent ? m_pContent->fileClass : emptyClass(); }
const ACHAR* AcDbProxyObject::originalClassName() const { return originalClass().name.c_str(); }
int AcDbProxyObject::proxyFlags() const { return originalClass().proxyFlags; }
const std::string& AcDbProxyObject::reason() const { return m_pContent ? m_pContent->reason : emptyText(); }
void AcDbProxyObject::hostSetContent(std::unique_ptr<AcDbProxyContent> content) { m_pContent = std::move(content); }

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
        auto* copy = new AcDbProxyObject;
        copy->hostSetContent(std::make_unique<AcDbProxyContent>(*m_pContent));
        decodeCommon<AcDbObject>(copy, database(), copy->content());
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Acad::ErrorStatus AcDbProxyObject::subErase(Adesk::Boolean erasing)
{
    if (erasing && (proxyFlags() & AcDbProxy::kEraseAllowed) == 0)
        return Acad::eNotAllowedForThisProxy;
    return AcDbObject::subErase(erasing);
}

AcDbProxyEntity::AcDbProxyEntity() : m_pContent(std::make_unique<AcDbProxyContent>()) {}
AcDbProxyEntity::~AcDbProxyEntity() = default;
const AcDbFileClass& AcDbProxyEntity::originalClass() const { return m_pContent ? m_pContent->fileClass : emptyClass(); }
const ACHAR* AcDbProxyEntity::originalClassName() const { return originalClass().name.c_str(); }
int AcDbProxyEntity::proxyFlags() const { return originalClass().proxyFlags; }
const std::string& AcDbProxyEntity::reason() const { return m_pContent ? m_pContent->reason : emptyText(); }
void AcDbProxyEntity::hostSetContent(std::unique_ptr<AcDbProxyContent> content) { m_pContent = std::move(content); }

bool AcDbProxyEntity::pendingTransform(AcGeMatrix3d& xform) const
{
    assertReadEnabled();
    xform = m_pContent->hasPendingTransform ? m_pContent->pendingTransform : AcGeMatrix3d::kIdentity;
    return m_pContent->hasPendingTransform;
}

const std::vector<AcGiPrimitive>& AcDbProxyEntity::graphics() const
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
        auto* copy = new AcDbProxyEntity;
        copy->hostSetContent(std::make_unique<AcDbProxyContent>(*m_pContent));
        AcDbProxyContent& c = copy->content();
        // The copy takes this proxy's current common fields, then keeps the same class items.
        AcDbTaggedFiler common(AcDb::kCopyFiler, database());
        if (c.commonDecoded && AcDbEntity::dwgOutFields(&common) == Acad::eOk) {
            std::vector<Adesk::UInt8> record = common.takeBuffer();
            record.insert(record.end(), c.record.begin() + static_cast<std::ptrdiff_t>(c.tailOffset), c.record.end());
            c.record = std::move(record);
            c.commonDecoded = false;
            decodeCommon<AcDbEntity>(copy, database(), c);
        }
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Acad::ErrorStatus AcDbProxyEntity::subErase(Adesk::Boolean erasing)
{
    if (erasing && (proxyFlags() & AcDbProxy::kEraseAllowed) == 0)
        return Acad::eNotAllowedForThisProxy;
    return AcDbEntity::subErase(erasing);
}

Adesk::Boolean AcDbProxyEntity::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    acgiDrawRecording(m_pContent->primitives, mode, m_pContent->readColor, colorIndex(),
                      m_pContent->readLayer, layer());
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbProxyEntity::transformBy(const AcGeMatrix3d& xform)
{
    if ((proxyFlags() & AcDbProxy::kTransformAllowed) == 0)
        return Acad::eNotAllowedForThisProxy;
    assertWriteEnabled();
    AcDbProxyContent& c = *m_pContent;
    acgiTransformRecording(c.primitives, xform);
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
        acgiWriteRecording(m_pContent->primitives, out);
    else
        out = m_pContent->graphics;
}

AcDbProxyContent* hostProxyContentOf(const AcDbObject* obj)
{
    if (const AcDbProxyEntity* ent = AcDbProxyEntity::cast(obj))
        return &ent->content();
    if (const AcDbProxyObject* po = AcDbProxyObject::cast(obj))
        return &po->content();
    return nullptr;
}

int hostProxyFlagsOf(const AcDbObject* obj)
{
    const AcDbProxyContent* c = hostProxyContentOf(obj);
    return c != nullptr ? c->fileClass.proxyFlags : -1;
}

bool hostProxyAllows(const AcDbEntity* ent, int operationBit)
{
    const AcDbProxyContent* c = hostProxyContentOf(ent);
    if (c == nullptr)
        return true;
    // Common fields can change only where the proxy could decode them.
    return c->commonDecoded && (c->fileClass.proxyFlags & operationBit) != 0;
}

AcDbObject* hostMakeProxy(AcDbDatabase* db, std::unique_ptr<AcDbProxyContent> content)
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
            if (!content->graphics.empty() &&
                !acgiReadRecording(content->graphics, content->primitives, content->graphicsError))
                content->primitives.clear();
            proxy->hostSetContent(std::move(content));
            return proxy;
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
