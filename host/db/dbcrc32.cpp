// The drawing file's CRC-32: carry-less multiplication sixty-four bytes a step where the processor
// has it, else eight tables a byte each (slicing by eight). The value is the same either way.
#include <cstring>

#include "db/dbfile.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

struct Crc32Tables {
    Adesk::UInt32 t[8][256];
    Crc32Tables()
    {
        for (Adesk::UInt32 i = 0; i < 256; ++i) {
            Adesk::UInt32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (Adesk::UInt32 i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};

// `crc` is the running register (the CRC before its final inversion).
Adesk::UInt32 crcByTables(const Adesk::UInt8* data, std::size_t size, Adesk::UInt32 crc)
{
    static const Crc32Tables tables;
    const auto& t = tables.t;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        Adesk::UInt32 lo, hi;
        std::memcpy(&lo, data + i, 4); // little-endian host
        std::memcpy(&hi, data + i + 4, 4);
        lo ^= crc;
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][hi & 0xFF] ^
              t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; i < size; ++i)
        crc = t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

#if defined(__x86_64__)

__m128i load(const Adesk::UInt8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// 128 bits carried 128 (k1k2: four times that) bits on, added to the next 128.
__attribute__((target("pclmul"))) __m128i fold(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)), next);
}

// Folding by carry-less multiplication (the reflected polynomial's constants x^(4*128+32),
// x^(4*128-32), x^(128+32), x^(128-32), x^64 mod P, and P with its Barrett quotient). `size` is
// at least 64 and a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) Adesk::UInt32 crcByFolding(const Adesk::UInt8* data, std::size_t size,
                                                                    Adesk::UInt32 crc)
{
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);

    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    size -= 64;
    for (; size >= 64; data += 64, size -= 64) {
        x1 = fold(x1, k1k2, load(data));
        x2 = fold(x2, k1k2, load(data + 16));
        x3 = fold(x3, k1k2, load(data + 32));
        x4 = fold(x4, k1k2, load(data + 48));
    }
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    for (; size >= 16; data += 16, size -= 16)
        x1 = fold(x1, k3k4, load(data));

    // 128 bits to 64, then Barrett reduction to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), _mm_srli_si128(x1, 4));
    __m128i x2b = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    x2b = _mm_clmulepi64_si128(_mm_and_si128(x2b, low32), poly, 0x00);
    return Adesk::UInt32(_mm_extract_epi32(_mm_xor_si128(x1, x2b), 1));
}

bool hasFolding()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

#endif

} // namespace

Adesk::UInt32 hostCrc32(const Adesk::UInt8* data, std::size_t size, Adesk::UInt32 crcBefore)
{
    Adesk::UInt32 crc = crcBefore ^ 0xFFFFFFFFu;
#if defined(__x86_64__)
    if (size >= 64 && hasFolding()) {
        const std::size_t folded = size & ~std::size_t(15);
        crc = crcByFolding(data, folded, crc);
        data += folded;
        size -= folded;
    }
#endif
    return crcByTables(data, size, crc) ^ 0xFFFFFFFFu;
}
