/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. All 256 bytes
 * must come back unchanged, while text that has no place in the code page turns into question
 * marks and is reported by FitsCp1252.
 */
#include <gtest/gtest.h>

#include "platform/base/Cp1252.h"

using platform::Cp1252ToUtf8;
using platform::FitsCp1252;
using platform::Utf8ToCp1252;

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8)
{
    // An int counter, because an unsigned char would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(byte);
        EXPECT_TRUE(FitsCp1252(utf8)) << b;
        EXPECT_EQ(Utf8ToCp1252(utf8), byte) << b;
    }
}

TEST(Cp1252, MapsTheCharactersThatDifferFromLatin1)
{
    struct Case {
        std::string cp1252, utf8;
    };
    const Case cases[] = {
        {"J\xFCrgen", "Jürgen"}, {"\x80", "€"},        {"\x8A\x9A\x9F", "ŠšŸ"}, {"\x93Zitat\x94", "“Zitat”"},
        {"\xDF\xE4\xF6", "ßäö"}, {"\x81", "\xC2\x81"}, // undefined in the code page: kept as the C1 control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(Cp1252, CharactersWithoutAByteAndBrokenUtf8BecomeQuestionMarks)
{
    struct Case {
        std::string utf8, cp1252;
    };
    // A well-formed character costs one question mark however long it is, so the four-byte emoji
    // gives one. Broken input costs one for each byte: the three of a surrogate give three.
    const Case cases[] = {
        {"Ωmega", "?mega"},
        {"a😀b", "a?b"},
        {"x\xC3", "x?"}, // cut sequence
        {"\xE2\x82"
         "A",
         "??A"},                 // continuation missing
        {"\xC0\xAF", "??"},      // overlong
        {"\xED\xA0\x80", "???"}, // surrogate
    };
    for (const auto& c : cases) {
        // The converted text alone cannot tell a replaced character from a question mark that was
        // really there; this check can.
        EXPECT_FALSE(FitsCp1252(c.utf8)) << c.utf8;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}
