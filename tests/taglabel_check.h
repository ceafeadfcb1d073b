// Test helper: two tag labels compared over every filed member.
#pragma once
#include <gtest/gtest.h>

#include "organise/taglabel.h"

// The three geometric members go through isEqualTo and so match within the geometry library's
// default tolerance. The kind, texts, flags and labelValue must be equal exactly. Every check is
// an EXPECT, so one call reports all the members that differ.
inline void ExpectSameLabel(const SATagLabel& actual, const SATagLabel& expected)
{
    EXPECT_TRUE(actual.normal.isEqualTo(expected.normal));
    EXPECT_TRUE(actual.direction.isEqualTo(expected.direction));
    EXPECT_TRUE(actual.position.isEqualTo(expected.position));
    EXPECT_EQ(actual.labelKind, expected.labelKind);
    EXPECT_EQ(actual.text1, static_cast<const char*>(expected.text1));
    EXPECT_EQ(actual.text2, static_cast<const char*>(expected.text2));
    EXPECT_EQ(actual.text3, static_cast<const char*>(expected.text3));
    EXPECT_EQ(actual.text4, static_cast<const char*>(expected.text4));
    EXPECT_EQ(actual.flag1, expected.flag1);
    EXPECT_EQ(actual.flag2, expected.flag2);
    EXPECT_EQ(actual.labelValue, expected.labelValue);
}
