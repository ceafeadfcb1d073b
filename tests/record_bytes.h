// Test helper: the raw memory image of a record filed byte for byte.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

template <class Record>
std::array<unsigned char, sizeof(Record)> ImageOf(const Record& record)
{
    std::array<unsigned char, sizeof(Record)> bytes;
    std::memcpy(bytes.data(), &record, sizeof(Record));
    return bytes;
}

// A record read back from an image, as a raw byte read does.
template <class Record>
Record FromImage(const std::array<unsigned char, sizeof(Record)>& bytes)
{
    Record record;
    std::memcpy(static_cast<void*>(&record), bytes.data(), sizeof(Record));
    return record;
}

template <std::size_t N>
std::uint32_t WordAt(const std::array<unsigned char, N>& bytes, std::size_t offset)
{
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}
