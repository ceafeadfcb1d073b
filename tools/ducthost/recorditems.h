// A record's filed items as the drawing file holds them: written by the object's own
// dwgOutFields (a proxy writes back its kept bytes), split into tagged items, each item's value
// as JSON.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/dbtaggedfiler.h"

class AcDbObject;

struct RecordItems {
    Acad::ErrorStatus status = Acad::eOk; // of dwgOutFields
    std::vector<HostFilerItem> items;
    HostReadFailure split; // failed when the record did not split cleanly
};

RecordItems recordItemsOf(const AcDbObject* obj);

// The value of one item: numbers, booleans, UTF-8 text, handles as hexadecimal text, points as
// [x, y, z], byte blocks as {"size", "hex"} (the first 64 bytes).
nlohmann::ordered_json itemValueJson(const HostFilerItem& item);
