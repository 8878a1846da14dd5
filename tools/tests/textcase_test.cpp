// Case changes of Western text: the five modes by table, the character helpers at the edges of the
// character set, and double-byte characters left alone.
#include "tools/text/textcase.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Changed(const std::string& s, short mode, const std::function<bool(uint16_t)>& dbcs = nullptr) {
    std::vector<uint16_t> codes;
    for (unsigned char c : s) codes.push_back(c);
    NVChangeCase(codes.data(), static_cast<int>(codes.size()), mode, dbcs);
    std::string out;
    for (uint16_t c : codes) out += static_cast<char>(c);
    return out;
}

TEST(TextCase, EachModeOnWholeTexts) {
    struct Case {
        short mode;
        const char* in;
        const char* out;
    } cases[] = {
        {CASE_UPPER, "sign shop", "SIGN SHOP"},
        {CASE_LOWER, "SIGN Shop", "sign shop"},
        {CASE_SWITCH, "Sign SHOP", "sIGN shop"},
        {CASE_TITLE, "hello world", "Hello World"},
        {CASE_TITLE, "mcDONALD", "Mcdonald"},
        {CASE_TITLE, "say \"yes\" now", "Say \"Yes\" Now"},
        {CASE_TITLE, "it\"s", "It\"S"},  // a double quote starts a word
        {CASE_TITLE, "a\rb\nc\td", "A\rB\nC\tD"},
        {CASE_SENTENCE, "HELLO. how ARE you? fine", "Hello. How are you? Fine"},
        {CASE_SENTENCE, "one\rTWO", "One\rtwo"},  // a line break starts no sentence
        {CASE_SENTENCE, "he said \"KEEP THIS\" AND LEFT", "He said \"KEEP THIS\" and left"},
        {CASE_SENTENCE, "\"QUOTED\" FIRST", "\"QUOTED\" first"},
        {CASE_SENTENCE, "wow! \xA1qu\xE9 bien!", "Wow! \xA1Qu\xE9 bien!"},
        {CASE_SENTENCE, "3 signs. 4 more", "3 signs. 4 more"},
        // Accented first letters count as letters: they take the capital and end the word or
        // sentence start.
        {CASE_TITLE, "\xE9lan vital", "\xC9lan Vital"},
        {CASE_SENTENCE, "\xE9LAN", "\xC9lan"},
        {CASE_UPPER, "\xE0\xE9\xFE\xFF\x9A", "\xC0\xC9\xDE\x9F\x8A"},
        {CASE_LOWER, "\xC0\xC9\xDE\x9F\x8A", "\xE0\xE9\xFE\xFF\x9A"},
        {CASE_SWITCH, "\xC0\xE0", "\xE0\xC0"},
        // No letters: the multiplication and division signs, sharp s without a capital.
        {CASE_UPPER, "\xF7\xDF", "\xF7\xDF"},
        {CASE_LOWER, "\xD7", "\xD7"},
        {CASE_SWITCH, "\xD7\xF7", "\xD7\xF7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Changed(c.in, c.mode), c.out) << "mode " << c.mode << ": " << c.in;
}

TEST(TextCase, DoubleByteCharactersStayAsTheyAre) {
    // Codes above 255 are double-byte characters here; their bytes are no letters either way.
    auto dbcs = [](uint16_t c) { return c > 0xFF; };
    std::vector<uint16_t> codes = {'a', 0x82A0, 'b', '"', 0x8261, '"', 'c'};
    for (short mode : {CASE_UPPER, CASE_LOWER, CASE_SWITCH, CASE_TITLE, CASE_SENTENCE}) {
        std::vector<uint16_t> c = codes;
        NVChangeCase(c.data(), static_cast<int>(c.size()), mode, dbcs);
        EXPECT_EQ(c[1], 0x82A0) << mode;
        EXPECT_EQ(c[4], 0x8261) << mode;
    }
    // Title case: a double-byte character between letters does not end or start a word.
    std::vector<uint16_t> c = {'a', 0x82A0, 'b'};
    NVChangeCase(c.data(), 3, CASE_TITLE, dbcs);
    EXPECT_EQ(c[0], 'A');
    EXPECT_EQ(c[2], 'b');
    // Codes above 255 that are no double-byte characters are no letters.
    EXPECT_EQ(CharToUpper(0x0161), 0x0161);
    EXPECT_FALSE(IsLowerChar(0x0161));
}

}  // namespace
