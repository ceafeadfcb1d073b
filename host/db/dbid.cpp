// Handles and object ids: an id refers to its database's entry for the object.
#include "db/dbid.h"

#include <cstdio>

#include "db/dbimpl.h"

// Converts handles to and from hexadecimal text, and answers questions about an id by following
// its stub. A null id has no stub, so each lookup tests for that first and gives false, a null
// handle or a null pointer.
const AcDbObjectId AcDbObjectId::kNull;

std::string AcDbHandle::asHex() const
{
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(m_value));
    return text;
}

// Sixteen digits fill the 64 bits, so longer text is refused before a shift could lose any. "1F"
// gives 1, then 1 * 16 + 15 = 31. On failure out is left unchanged.
bool AcDbHandle::fromHex(const std::string& text, AcDbHandle& out)
{
    if (text.empty() || text.size() > 16)
        return false;
    Adesk::UInt64 v = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        v = (v << 4) | static_cast<Adesk::UInt64>(digit);
    }
    out = AcDbHandle(v);
    return true;
}

bool AcDbObjectId::isValid() const { return m_pStub != nullptr && m_pStub->object != nullptr; }
bool AcDbObjectId::isErased() const { return m_pStub != nullptr && m_pStub->erased; }
AcDbHandle AcDbObjectId::handle() const { return m_pStub != nullptr ? m_pStub->handle : AcDbHandle(); }
AcDbDatabase* AcDbObjectId::database() const { return m_pStub != nullptr ? m_pStub->database : nullptr; }

AcRxClass* AcDbObjectId::objectClass() const
{
    return (m_pStub != nullptr && m_pStub->object != nullptr) ? m_pStub->object->isA() : nullptr;
}
