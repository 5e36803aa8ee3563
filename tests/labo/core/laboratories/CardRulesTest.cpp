// The small rules of the laboratory card's boxes.
#include "labo/core/laboratories/CardRules.h"

#include <gtest/gtest.h>

namespace laboratories = labo::laboratories;

// The caret goes after the last digit typed, past the space that ends a full pair: "01 __" gives
// 2, "01 2_" gives 4.
TEST(CardRules, TelephoneCaretGoesAfterTheDigitsTyped) {
    const std::pair<const char *, int> table[] = {
        {"__ __ __ __ __", 0}, {"0_ __ __ __ __", 1}, {"01 __ __ __ __", 2},
        {"01 2_ __ __ __", 4}, {"01 23 __ __ __", 5}, {"01 23 4_ __ __", 7},
        {"01 23 45 __ __", 8}, {"01 23 45 6_ __", 10}, {"01 23 45 67 __", 11},
        {"01 23 45 67 8_", 13}, {"01 23 45 67 89", 14},
    };
    for (auto [text, caret] : table)
        EXPECT_EQ(laboratories::telephoneCaret(QString::fromLatin1(text)), caret) << text;
}

TEST(CardRules, WebAndMailAddressesAcceptedOrRefused) {
    // Each text with the address opened, or null when it is refused.
    using Table = std::vector<std::pair<const char *, const char *>>;
    // A refused text is compared as an empty byte array, so each refusal must come back with no
    // value.
    const auto check = [](std::optional<QUrl> (*convert)(const QString &), const Table &table) {
        for (auto [text, url] : table) {
            const std::optional<QUrl> got = convert(QString::fromLatin1(text));
            EXPECT_EQ(got ? got->toEncoded() : QByteArray(), QByteArray(url)) << text;
        }
    };
    // Only http or https followed by "://" at the very start is accepted. The scheme and host are
    // lowercased and the path kept; a trailing blank is dropped and an inner one percent-encoded,
    // while a leading blank is refused.
    check(laboratories::webAddress, {
        {"http://www.labo.fr", "http://www.labo.fr"},
        {"HTTPS://Www.Labo.fr/Produits", "https://www.labo.fr/Produits"},
        {"https://www.labo.fr/a b ", "https://www.labo.fr/a%20b"},
        {"www.labo.fr", nullptr},
        {" http://www.labo.fr", nullptr},
        {"http://www.", "http://www."}, // a host "www.": the browser will say
        {"http://", nullptr},
        {"http:www.labo.fr", nullptr},
        {"httpx://labo.fr", nullptr},
        {"http://ho st/", nullptr},
        {"", nullptr},
    });
    // Blanks around the address, a trailing line break among them, are dropped; # and % are
    // percent-encoded. A query part, a tab or another control character inside, or nothing but
    // blanks is refused.
    check(laboratories::mailAddress, {
        {"vm@labo.fr", "mailto:vm@labo.fr"},
        {"   vm@labo.fr  ", "mailto:vm@labo.fr"},
        {"a#b%41@labo.fr", "mailto:a%23b%2541@labo.fr"},
        {"vm@labo.fr?attach=/etc/passwd", nullptr},
        {"vm@labo.fr\n", "mailto:vm@labo.fr"}, // a blank around it
        {"vm@la\tbo.fr", nullptr},
        {"vm\x01@labo.fr", nullptr},
        {"   ", nullptr},
    });
}
