// The id filer: writes a record as the drawing file holds it and keeps every id on the way,
// with the index and type of the item that holds it, so that audit checks references without
// decoding the record's bytes.
#pragma once
#include <vector>
#include "db/dbtaggedfiler.h"

class HostIdFiler : public HostTaggedFiler {
public:
    struct Reference {
        int itemIndex;
        AcDb::FilerItemType type;
        Adesk::UInt64 handle;
    };

    explicit HostIdFiler(AcDbDatabase* db) : HostTaggedFiler(AcDb::kIdFiler, db) {}

    // Every id written, null ones included, in record order.
    const std::vector<Reference>& references() const { return m_references; }
    // Raw items that did not split (a proxy's kept record), placed within the whole record;
    // the ids after them are not kept.
    const HostReadFailure& rawDamage() const { return m_rawDamage; }

    Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& value) override;
    Acad::ErrorStatus writeHardPointerId(const AcDbObjectId& value) override;
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbObjectId& value) override;
    Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& value) override;

protected:
    void rawItemsWritten(const Adesk::UInt8* data, std::size_t size) override;

private:
    void keep(AcDb::FilerItemType type, Adesk::UInt64 handle);

    std::vector<Reference> m_references;
    HostReadFailure m_rawDamage;
};
