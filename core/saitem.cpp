// SAItem construction and copying.
#include "core/saitem.h"

#include <cstring>

// Gives every item zeroed plain fields and type code 'C', and copies an item field by field onto
// that state.
SAItem::SAItem() : label{}, number(0), reserved(0), values{}, typeCode{'C'} {}

SAItem::SAItem(const SAItem& other) : SAItem() { *this = other; }

SAItem& SAItem::operator=(const SAItem& other)
{
    if (this == &other)
        return *this;
    connector1 = other.connector1;
    connector2 = other.connector2;
    std::memcpy(label, other.label, sizeof label);
    number = other.number;
    std::memcpy(values, other.values, sizeof values);
    std::memcpy(typeCode, other.typeCode, sizeof typeCode);
    return *this;
}
