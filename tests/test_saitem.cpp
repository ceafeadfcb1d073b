// Tests of the SAItem equipment record: defaults, copying and its 392-byte filed image.
#include <gtest/gtest.h>

#include <cstring>

#include "core/saitem.h"
#include "record_bytes.h"

namespace {

// Fills both connectors and the plain fields with values unlike the defaults, so a field that was
// not copied can be told from one that was. The values run 0.5, 1.0, 1.5, 2.0, 2.5.
SAItem SampleItem()
{
    SAItem item;
    item.connector1.code = 3;
    item.connector1.center = CVector(1.0, 2.0, 3.0);
    item.connector2.width = 8.0;
    item.connector2.status = 4;
    std::strcpy(item.label, "VAV-12");
    item.number = 12;
    for (int i = 0; i < 5; ++i)
        item.values[i] = 0.5 * (i + 1);
    std::strcpy(item.typeCode, "G");
    return item;
}

// Width and depth start at 1.0, while the other fields checked here start at zero.
void ExpectDefaultConnector(const NyFitConnector& conn)
{
    EXPECT_EQ(conn.code, 0);
    EXPECT_EQ(conn.width, 1.0);
    EXPECT_EQ(conn.depth, 1.0);
    EXPECT_EQ(conn.center.x, 0.0);
    EXPECT_EQ(conn.status, 0);
}

TEST(SAItem, NewRecordHasDefaults)
{
    const SAItem item;
    EXPECT_STREQ(item.typeCode, "C");
    EXPECT_STREQ(item.label, "");
    EXPECT_EQ(item.number, 0);
    for (double dValue : item.values)
        EXPECT_EQ(dValue, 0.0);
    ExpectDefaultConnector(item.connector1);
    ExpectDefaultConnector(item.connector2);
}

TEST(SAItem, CopyingUsesConnectorAssignment)
{
    const SAItem source = SampleItem();
    SAItem target;
    // 77 is neither the source's 4 nor the default 0, so the check below can tell kept from copied
    // and from reset.
    target.connector2.status = 77;
    target = source;
    EXPECT_EQ(target.connector1.code, 3);
    EXPECT_EQ(target.connector1.center.z, 3.0);
    EXPECT_EQ(target.connector2.width, 8.0);
    EXPECT_EQ(target.connector2.status, 77) << "connector status stays with the target";
    EXPECT_STREQ(target.label, "VAV-12");
    EXPECT_EQ(target.number, 12);
    EXPECT_EQ(target.values[4], 2.5);
    EXPECT_STREQ(target.typeCode, "G");

    const SAItem copy(source);
    EXPECT_STREQ(copy.label, "VAV-12");
    // A copy-constructed record has no earlier status to keep, so it shows the default 0 and not
    // the source's 4.
    EXPECT_EQ(copy.connector2.status, 0);
    // Compares the whole array, including the bytes after the terminator.
    EXPECT_EQ(std::memcmp(copy.label, source.label, sizeof copy.label), 0);
}

TEST(SAItem, ImageIsTheFiledLayoutWithZeroPadding)
{
    const SAItem item = SampleItem();
    const auto bytes = ImageOf(item);
    ASSERT_EQ(bytes.size(), 392u);
    // A connector takes 136 bytes, with gaps at 4 and 132; the second one repeats them 136 further
    // on. The label starts at 272, the number at 336, the gap at 340 aligns the doubles at 344,
    // and five of them end at 384.
    const std::size_t paddingOffsets[] = {4, 132, 136 + 4, 136 + 132, 340};
    for (std::size_t offset : paddingOffsets)
        EXPECT_EQ(WordAt(bytes, offset), 0u) << "padding at " << offset;
    // Seven bytes include the terminating zero.
    EXPECT_EQ(std::memcmp(bytes.data() + 272, "VAV-12", 7), 0);
    EXPECT_EQ(WordAt(bytes, 336), 12u);
    EXPECT_EQ(bytes[384], 'G');
    double dFirstValue;
    std::memcpy(&dFirstValue, bytes.data() + 344, sizeof dFirstValue);
    EXPECT_EQ(dFirstValue, 0.5);

    const SAItem back = FromImage<SAItem>(bytes);
    EXPECT_EQ(ImageOf(back), bytes);
}

TEST(SAItem, CopiesOfADirtyImageWriteZeroPadding)
{
    auto bytes = ImageOf(SampleItem());
    // Puts junk into gaps that belong to no field. Copying field by field must not carry it over,
    // or equal records would be filed with different bytes.
    std::memset(bytes.data() + 340, 0xEE, 4);
    std::memset(bytes.data() + 136 + 4, 0xEE, 4);
    const SAItem dirty = FromImage<SAItem>(bytes);
    const auto image = ImageOf(SAItem(dirty));
    EXPECT_EQ(WordAt(image, 340), 0u);
    EXPECT_EQ(WordAt(image, 136 + 4), 0u);
}

} // namespace
