// Character limits: counting and cutting on character boundaries, and which
// part of a change is cut when a text would grow past its limit.
#include "text_limit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString Smiley = QString::fromUcs4(U"\U0001F600");   // two UTF-16 units

TEST(TextLimit, CountsAndCutsCharacters)
{
    EXPECT_EQ(CodePointCount(QString()), 0);
    EXPECT_EQ(CodePointCount(QStringLiteral("abc")), 3);
    EXPECT_EQ(CodePointCount(Smiley + Smiley + QStringLiteral("a")), 3);
    EXPECT_EQ(LeftCodePoints(Smiley + Smiley + QStringLiteral("a"), 1), Smiley);
    EXPECT_EQ(LeftCodePoints(QStringLiteral("a") + Smiley, 2), QStringLiteral("a") + Smiley);
    EXPECT_EQ(LeftCodePoints(QStringLiteral("ab"), 5), QStringLiteral("ab"));
}

TEST(TextLimit, OnlyTheInsertedPartIsCut)
{
    struct Case {
        const char* What;
        QString Old, New;
        int Limit;
        std::optional<TLimitedText> Want;
    };
    const Case Cases[] = {
        {"within the limit", "abc", "abcd", 5, std::nullopt},
        {"exactly at the limit", "abcd", "abcde", 5, std::nullopt},
        {"paste in the middle", "abcd", "abXYZcd", 5, TLimitedText{"abXcd", 3}},
        {"paste at the end", "abc", "abcXYZ", 5, TLimitedText{"abcXY", 5}},
        {"typed at the limit", "abcde", "abcdef", 5, TLimitedText{"abcde", 5}},
        {"selection replaced", "abcde", "aXYZWe", 5, TLimitedText{"aXYZe", 4}},
        {"pairs are not split", "ab", "ab" + Smiley + Smiley, 3, TLimitedText{"ab" + Smiley, 4}},
        {"same high surrogate", "a" + Smiley, "a" + QString::fromUcs4(U"\U0001F601") + Smiley, 2,
         TLimitedText{"a" + Smiley, 1}},
        // Text set earlier beyond the limit stays; deleting from it works.
        {"deleting from a long text", "abcdefg", "abcdeg", 5, std::nullopt},
        {"typing into a long text", "abcdefg", "abcXdefg", 5, TLimitedText{"abcdefg", 3}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(LimitInsertion(C.Old, C.New, C.Limit), C.Want) << C.What;
}

TEST(TextLimit, ValidatorCutsTextSetFromCode)
{
    TCharLimitValidator Validator(3, nullptr);
    QString Text = QStringLiteral("ab");
    int Pos = 2;
    EXPECT_EQ(Validator.validate(Text, Pos), QValidator::Acceptable);
    Text = QStringLiteral("a") + Smiley + Smiley + QStringLiteral("b");
    Pos = 0;
    EXPECT_EQ(Validator.validate(Text, Pos), QValidator::Acceptable);
    // Against "ab": the middle was inserted and keeps one character.
    EXPECT_EQ(Text, QStringLiteral("a") + Smiley + QStringLiteral("b"));
    EXPECT_EQ(Pos, 3);
}

}   // namespace
