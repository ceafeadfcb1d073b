// forge_drawing DRAWING BODY OUT: writes DRAWING with every solid's body block replaced by the
// bytes of BODY (a body block as the fuzzers keep them), its length and checksum made to match,
// so that the host program's commands can be measured on bodies a forger would leave.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forged_body.h"

namespace {

std::vector<Adesk::UInt8> readFile(const char* path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::vector<Adesk::UInt8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename T>
void appendItem(std::vector<Adesk::UInt8>& out, Adesk::UInt8 tag, const T& value)
{
    out.push_back(tag);
    const auto* p = reinterpret_cast<const Adesk::UInt8*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// The record with each body block (its length item, the block and its checksum item) replaced
// by `body`; answers how many were replaced.
int replaceBodyBlocks(std::vector<Adesk::UInt8>& record, const std::vector<Adesk::UInt8>& body)
{
    std::vector<HostFilerItem> items;
    if (hostDecodeTaggedRecord(record, items).failed())
        return 0;
    std::vector<Adesk::UInt8> out;
    std::size_t copied = 0;
    int replaced = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!IsBodyBlock(items, i) || items[i - 1].type != AcDb::kItemInt32)
            continue;
        out.insert(out.end(), record.begin() + static_cast<std::ptrdiff_t>(copied),
                   record.begin() + static_cast<std::ptrdiff_t>(items[i - 1].offset));
        appendItem(out, AcDb::kItemInt32, static_cast<Adesk::Int32>(body.size()));
        appendItem(out, AcDb::kItemBytes, static_cast<Adesk::UInt32>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        appendItem(out, AcDb::kItemUInt32, hostCrc32(body.data(), body.size()));
        copied = items[i + 1].offset + 1 + items[i + 1].payload.size();
        ++replaced;
    }
    if (replaced > 0) {
        out.insert(out.end(), record.begin() + static_cast<std::ptrdiff_t>(copied), record.end());
        record = std::move(out);
    }
    return replaced;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: forge_drawing DRAWING BODY OUT\n");
        return 2;
    }
    bool drawingOk = false, bodyOk = false;
    const std::vector<Adesk::UInt8> file = readFile(argv[1], drawingOk);
    const std::vector<Adesk::UInt8> body = readFile(argv[2], bodyOk);
    if (!drawingOk || !bodyOk) {
        std::fprintf(stderr, "forge_drawing: cannot read %s\n", drawingOk ? argv[2] : argv[1]);
        return 1;
    }
    HostFileImage image;
    bool checksumOk = false;
    HostReadFailure failure;
    if (hostReadFileImage(file, image, checksumOk, failure) != Acad::eOk) {
        std::fprintf(stderr, "forge_drawing: %s: %s\n", argv[1], failure.detail.c_str());
        return 1;
    }
    int replaced = 0;
    for (HostFileObject& o : image.objects)
        replaced += replaceBodyBlocks(o.record, body);
    if (replaced == 0) {
        std::fprintf(stderr, "forge_drawing: %s has no body block\n", argv[1]);
        return 1;
    }
    std::vector<Adesk::UInt8> out;
    hostWriteFileImage(image, out);
    std::FILE* f = std::fopen(argv[3], "wb");
    const bool written = f != nullptr && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f == nullptr || std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "forge_drawing: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("%s: %d body blocks of %zu bytes\n", argv[3], replaced, body.size());
    return 0;
}
