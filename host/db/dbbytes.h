// The host's one little-endian byte reader and writer: the drawing file's container, the tagged
// items of its records and proxy graphics all lay their values out through these two.
#pragma once
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>
#include "rx/adesk.h"

// Values are stored as they lie in memory, so reading and writing are plain copies.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the host stores values little-endian");
static_assert(sizeof(double) == 8, "doubles must be IEEE 754 binary64");

// Reads from bytes it does not own: whoever hands them over keeps them alive and unchanged
// while the reader is in use. A read that does not fit in what is left takes nothing, leaves
// the target as it was and answers false.
class HostByteReader {
public:
    HostByteReader() = default;
    HostByteReader(const Adesk::UInt8* data, std::size_t size) : m_data(data), m_size(size) {}
    explicit HostByteReader(const std::vector<Adesk::UInt8>& bytes) : HostByteReader(bytes.data(), bytes.size()) {}

    const Adesk::UInt8* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t pos() const { return m_pos; }
    std::size_t left() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }
    const Adesk::UInt8* here() const { return m_data + m_pos; }
    // Points the reader at other bytes (a buffer that moved), keeping the position where it fits.
    void rebind(const Adesk::UInt8* data, std::size_t size, std::size_t pos)
    {
        m_data = data;
        m_size = size;
        m_pos = pos <= size ? pos : size;
    }

    bool raw(void* out, std::size_t n)
    {
        if (left() < n)
            return false;
        if (n > 0)
            std::memcpy(out, here(), n);
        m_pos += n;
        return true;
    }
    bool skip(std::size_t n)
    {
        if (left() < n)
            return false;
        m_pos += n;
        return true;
    }
    template <typename T>
    bool num(T& value)
    {
        static_assert(std::is_arithmetic<T>::value, "numbers only");
        return raw(&value, sizeof value);
    }
    // The value at `ahead` bytes past the position, without moving.
    template <typename T>
    bool peek(T& value, std::size_t ahead = 0) const
    {
        static_assert(std::is_arithmetic<T>::value, "numbers only");
        if (left() < ahead || left() - ahead < sizeof value)
            return false;
        std::memcpy(&value, here() + ahead, sizeof value);
        return true;
    }
    // A 32-bit count of UTF-16 code units, then the units. A count that announces more than is
    // left is taken, the rest is not: the position then tells where the file fell short.
    bool text(std::u16string& s)
    {
        Adesk::UInt32 n = 0;
        if (!num(n) || left() / sizeof(char16_t) < n)
            return false;
        s.resize(n);
        return raw(&s[0], std::size_t(n) * sizeof(char16_t));
    }
    // A 32-bit count of bytes, then the bytes: seen where they lie, or copied. A count is taken
    // as for a text.
    bool block(const Adesk::UInt8*& p, std::size_t& n)
    {
        Adesk::UInt32 count = 0;
        if (!num(count) || left() < count)
            return false;
        p = here();
        n = count;
        m_pos += count;
        return true;
    }
    bool block(std::vector<Adesk::UInt8>& b)
    {
        const Adesk::UInt8* p = nullptr;
        std::size_t n = 0;
        if (!block(p, n))
            return false;
        b.assign(p, p + n);
        return true;
    }

private:
    const Adesk::UInt8* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
};

// Appends to a byte vector it does not own.
class HostByteWriter {
public:
    explicit HostByteWriter(std::vector<Adesk::UInt8>& out) : m_out(out) {}
    void raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const Adesk::UInt8*>(p);
        if (n > 0)
            m_out.insert(m_out.end(), b, b + n);
    }
    template <typename T>
    void num(T value)
    {
        static_assert(std::is_arithmetic<T>::value, "numbers only");
        raw(&value, sizeof value);
    }
    void text(const char16_t* s, std::size_t units)
    {
        num(static_cast<Adesk::UInt32>(units));
        raw(s, units * sizeof(char16_t));
    }
    void text(const std::u16string& s) { text(s.data(), s.size()); }
    void block(const void* p, std::size_t n)
    {
        num(static_cast<Adesk::UInt32>(n));
        raw(p, n);
    }
    void block(const std::vector<Adesk::UInt8>& b) { block(b.data(), b.size()); }

private:
    std::vector<Adesk::UInt8>& m_out;
};
