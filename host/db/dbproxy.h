// Proxies: objects and entities of classes the host cannot read, kept byte for byte.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "db/dbentity.h"
#include "db/dbfile.h"
#include "db/dbgroup.h"
#include "gi/girecord.h"

namespace AcDbProxy {
// The operations a class allows on its proxies (the proxy flags of its registration).
enum AllowedOperationBit : int {
    kNoOperation = 0,
    kEraseAllowed = 0x1,
    kTransformAllowed = 0x2,
    kColorChangeAllowed = 0x4,
    kLayerChangeAllowed = 0x8,
    kLinetypeChangeAllowed = 0x10,
    kLinetypeScaleChangeAllowed = 0x20,
    kVisibilityChangeAllowed = 0x40,
    kCloningAllowed = 0x80,
    kLineWeightChangeAllowed = 0x100,
    kPlotStyleNameChangeAllowed = 0x200,
    kAllButCloningAllowed = 0x37F,
    kAllAllowedBits = 0x3FF,
    kDisableProxyWarning = 0x400, // kept and written back; this host warns about no proxy
    kMaterialChangeAllowed = 0x800,
};
} // namespace AcDbProxy

// What a proxy keeps of the record it stands for.
struct HostProxyContent {
    HostFileClass fileClass;
    std::vector<Adesk::UInt8> record; // as read, exactly
    // The leading AcDbObject (and AcDbEntity) items were decoded into the proxy's own fields and
    // re-encode to the same bytes; the class's own items start at tailOffset.
    bool commonDecoded = false;
    std::size_t tailOffset = 0;
    std::vector<Adesk::UInt8> graphics; // proxy graphics as read
    bool graphicsEdited = false;        // primitives were transformed since reading
    std::vector<HostPrimitive> primitives;
    bool hasPendingTransform = false;
    AcGeMatrix3d pendingTransform;
    HostProblemResult graphicsRead; // failed: the stored graphics could not be decoded
    std::string reason;             // why the record is a proxy
    // The entity's colour and layer as read: primitives drawn in them follow later changes.
    Adesk::UInt16 readColor = AcDb::kColorByLayer;
    std::u16string readLayer;
};

// What every proxy keeps of the record it stands for, and answers about it.
class HostProxyKept {
public:
    const HostFileClass& originalClass() const;
    const ACHAR* originalClassName() const;
    int proxyFlags() const;
    const std::string& reason() const;
    // Host side: the file reader hands over what it read.
    void hostSetContent(std::unique_ptr<HostProxyContent> content);
    const HostProxyContent& content() const { return *m_pContent; }

protected:
    HostProxyKept();
    ~HostProxyKept();
    // eOk, or eNotAllowedForThisProxy when erasing and the class's flags forbid it.
    Acad::ErrorStatus eraseAllowed(Adesk::Boolean erasing) const;

    std::unique_ptr<HostProxyContent> m_pContent;
};

class AcDbProxyObject : public AcDbObject, public HostProxyKept {
public:
    ACRX_DECLARE_MEMBERS(AcDbProxyObject);
    AcDbProxyObject();
    ~AcDbProxyObject() override;
    // The name of the class the record was filed under (the API's own member of a proxy).
    const ACHAR* originalClassName() const;

    // Proxies are made by the drawing reader only; a filer cannot fill one.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    AcRxObject* clone() const override; // null unless the class allows cloning
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
};

// A record of a group class the host cannot read (its class derives from AcDbGroup): kept byte
// for byte like any proxy object, and still a group holding its members, since its record
// starts with the group's own items.
class AcDbProxyGroup : public AcDbGroup, public HostProxyKept {
public:
    ACRX_DECLARE_MEMBERS(AcDbProxyGroup);
    AcDbProxyGroup();
    ~AcDbProxyGroup() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    AcRxObject* clone() const override; // null unless the class allows cloning
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
};

class AcDbProxyEntity : public AcDbEntity, public HostProxyKept {
public:
    ACRX_DECLARE_MEMBERS(AcDbProxyEntity);
    AcDbProxyEntity();
    ~AcDbProxyEntity() override;
    const ACHAR* originalClassName() const; // as the object proxy's
    // The transform made on the proxy since the class last read it (identity: none).
    bool pendingTransform(AcGeMatrix3d& xform) const;
    // The stored graphics, moved by the transforms made on the proxy.
    const std::vector<HostPrimitive>& graphics() const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    AcRxObject* clone() const override;
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void list() const override;

    // The graphics bytes to save: as read unless they were transformed.
    void hostGraphicsBytes(std::vector<Adesk::UInt8>& out) const;
};

// The proxy flags of a proxy, or -1 for an object that is not a proxy.
int hostProxyFlagsOf(const AcDbObject* obj);
// Whether a property change is allowed on an entity (always, unless it is a proxy whose class
// forbids it).
bool hostProxyAllows(const AcDbEntity* ent, int operationBit);
// The proxy content of an object, or null for an object that is not a proxy.
const HostProxyContent* hostProxyContentOf(const AcDbObject* obj);

// Lets `reader`, an object of the proxy's class outside any database, read the record the proxy
// keeps, as the drawing reader would have had it read: the proxy is left as it is. The result is
// the reader's status, eDwgObjectImproperlyRead when it left items of the record unread, and
// eNotApplicable when `proxy` is not a proxy.
Acad::ErrorStatus hostReadProxyRecord(const AcDbObject* proxy, AcDbObject* reader);

// Makes a proxy for a record: decodes the leading common items when they are sound. A group
// class's record whose group items decode becomes an AcDbProxyGroup.
AcDbObject* hostMakeProxy(AcDbDatabase* db, std::unique_ptr<HostProxyContent> content);
