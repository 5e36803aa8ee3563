/*
 * Implements the RTRIMFOLD comparison on raw UTF-8 bytes: trailing spaces are cut, a shared byte
 * prefix is skipped, then code points are decoded and case-folded one at a time until two differ.
 * collationKey uses the same decoding and folding to build a byte key for hashing. compareText and
 * the SQLite callback both lead to compareUtf8.
 */
#include "common/db/Collation.h"

#include <QChar>
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <sqlite3.h>

namespace common::db {

namespace {

// Decodes the code point at p (p < end) and advances p. A byte that does not
// start a valid sequence stands for itself above the Unicode range, so that
// malformed text still compares consistently.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end) {
    const unsigned char c = *p;
    if (c < 0x80) {
        ++p;
        return c;
    }
    // Example: "É" is C3 89; C3 gives one extra byte and cp 0x03, then (0x03 << 6) | 0x09 = 0xC9,
    // which fold turns into 0xE9 ("é").
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++p;
        return 0x110000 + c;
    }
    // The lead byte and all its extra bytes must lie before end: a two-byte lead as the last byte
    // (end - p == 1) is taken as a lone byte.
    if (end - p <= extra) {
        ++p;
        return 0x110000 + c;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return 0x110000 + c;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra + 1;
    return cp;
}

inline char32_t fold(char32_t cp) {
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp > 0x10FFFF)
        return cp;
    return QChar::toCaseFolded(cp);
}

int trimmedLength(const char *s, int n) {
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int collate(void *, int na, const void *a, int nb, const void *b) {
    return compareUtf8(static_cast<const char *>(a), na, static_cast<const char *>(b), nb);
}

} // namespace

int compareUtf8(const char *a, int na, const char *b, int nb) {
    na = trimmedLength(a, na);
    nb = trimmedLength(b, nb);
    auto pa = reinterpret_cast<const unsigned char *>(a);
    auto pb = reinterpret_cast<const unsigned char *>(b);
    const auto ea = pa + na;
    const auto eb = pb + nb;
    // Identical leading bytes compare equal whatever they encode; restart
    // where a character begins in both texts.
    const int common = std::min(na, nb);
    int i = 0;
    while (i < common && pa[i] == pb[i])
        ++i;
    auto inside = [](const unsigned char *p, int n, int at) { return at < n && (p[at] & 0xC0) == 0x80; };
    // Example: "é" (C3 A9) and "è" (C3 A8) share one byte, so i is 1, but A9 continues a
    // character, so i falls back to 0 and both are decoded whole.
    while (i > 0 && (inside(pa, na, i) || inside(pb, nb, i)))
        --i;
    pa += i;
    pb += i;
    while (pa < ea && pb < eb) {
        char32_t ca = *pa, cb = *pb;
        if ((ca | cb) < 0x80) {
            ++pa;
            ++pb;
        } else {
            ca = nextCodePoint(pa, ea);
            cb = nextCodePoint(pb, eb);
        }
        ca = fold(ca);
        cb = fold(cb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // One text ran out first: after trimming, the one with characters left sorts after.
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

QByteArray collationKey(const char *s, int n) {
    n = trimmedLength(s, n);
    QByteArray key;
    key.reserve(n);
    auto p = reinterpret_cast<const unsigned char *>(s);
    const auto end = p + n;
    while (p < end) {
        const char32_t cp = *p < 0x80 ? char32_t(*p++) : nextCodePoint(p, end);
        const char32_t f = fold(cp);
        if (f < 0x80) { // the common case in one byte; longer forms cannot be mistaken for it
            key += char(f);
        } else {
            // Any other folded value becomes four bytes, each above 0x7F and carrying seven bits,
            // so a key splits back into characters one way only; 0xE9 ("é") gives 80 80 81 E9.
            key += char(0x80 | (f >> 21));
            key += char(0x80 | ((f >> 14) & 0x7F));
            key += char(0x80 | ((f >> 7) & 0x7F));
            key += char(0x80 | (f & 0x7F));
        }
    }
    return key;
}

int compareText(QStringView a, QStringView b) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

bool registerCollation(sqlite3 *db) {
    // SQLITE_UTF8 makes SQLite hand the callback UTF-8 bytes, which is what compareUtf8 reads.
    return sqlite3_create_collation_v2(db, CollationName, SQLITE_UTF8, nullptr, collate,
                                       nullptr) == SQLITE_OK;
}

} // namespace common::db
