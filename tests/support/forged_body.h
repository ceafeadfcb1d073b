// Test helper: body blocks of records and drawing files changed with their checksum made to
// match, as a forger would leave them (the checksum catches accidental damage only).
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "db/dbfile.h"
#include "db/dbtaggedfiler.h"

// What the binary shape form starts with: a byte block starting so, followed by a 32-bit item,
// is a body block and its checksum.
inline bool IsBodyBlock(const std::vector<HostFilerItem>& items, std::size_t i)
{
    static const char kMark[] = "\nOpen CASCADE Topology V";
    const std::size_t markLen = sizeof(kMark) - 1;
    return items[i].type == AcDb::kItemBytes && i + 1 < items.size() && items[i + 1].type == AcDb::kItemUInt32 &&
           items[i].payload.size() >= 4 + markLen && std::memcmp(items[i].payload.data() + 4, kMark, markLen) == 0;
}

// Calls `change` on the shape bytes of every body block of a record (in place, same size) and
// stores the matching checksum after each; answers how many blocks were changed.
inline int ForgeBodyBlocks(std::vector<Adesk::UInt8>& record,
                           const std::function<void(Adesk::UInt8* bytes, std::size_t size)>& change)
{
    std::vector<HostFilerItem> items;
    if (hostDecodeTaggedRecord(record, items).failed())
        return 0;
    int changed = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!IsBodyBlock(items, i))
            continue;
        Adesk::UInt8* bytes = record.data() + items[i].offset + 1 + 4;
        const std::size_t size = items[i].payload.size() - 4;
        change(bytes, size);
        const Adesk::UInt32 crc = hostCrc32(bytes, size);
        std::memcpy(record.data() + items[i + 1].offset + 1, &crc, sizeof crc);
        ++changed;
    }
    return changed;
}

// The same for every record of a drawing file's bytes; answers how many blocks were changed
// (the file's own checksum is written anew too).
inline int ForgeDrawingBodies(std::vector<Adesk::UInt8>& file,
                              const std::function<void(Adesk::UInt8* bytes, std::size_t size)>& change)
{
    HostFileImage image;
    bool checksumOk = false;
    HostReadFailure failure;
    if (hostReadFileImage(file, image, checksumOk, failure) != Acad::eOk)
        return 0;
    int changed = 0;
    for (HostFileObject& o : image.objects)
        changed += ForgeBodyBlocks(o.record, change);
    file.clear();
    hostWriteFileImage(image, file);
    return changed;
}
