#include "common/db/PageReader.h"

#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace common::db {

namespace {

quint32 be16(const uchar *p) { return quint32(p[0]) << 8 | p[1]; }
quint32 be32(const uchar *p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

const uchar *data(const QByteArray &b) { return reinterpret_cast<const uchar *>(b.constData()); }

// The byte of the file that SQLite locks on; its page holds nothing.
constexpr qint64 LockingByte = 0x40000000;

// The format's bounds: page sizes are powers of two, and a page keeps at
// least 480 usable bytes.
constexpr quint32 MinPageSize = 512;
constexpr quint32 MaxPageSize = 65536;
constexpr quint32 MinUsableSize = 480;

// Bytes of a value of the given serial type; -1 for the reserved types.
qint64 contentSize(quint64 type) {
    static const int sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10)
        return sizes[type];
    if (type < 12)
        return -1;
    return qint64((type - 12) / 2);
}

qint64 bigEndian(const uchar *p, int n) {
    qint64 v = (p[0] & 0x80) ? -1 : 0; // sign-extended
    for (int i = 0; i < n; ++i)
        v = qint64(quint64(v) << 8 | p[i]);
    return v;
}

// A text cut short may end inside a character: the character goes.
void dropPartialCharacter(QByteArray &utf8) {
    qsizetype i = utf8.size();
    int continuation = 0;
    while (i > 0 && (uchar(utf8[i - 1]) & 0xC0) == 0x80 && continuation < 3) {
        --i;
        ++continuation;
    }
    if (i == 0 || uchar(utf8[i - 1]) < 0x80)
        return;
    const uchar lead = uchar(utf8[i - 1]);
    const int needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (continuation < needed)
        utf8.truncate(i - 1);
}

} // namespace

int readVarint(const uchar *p, const uchar *end, quint64 *value) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            *value = v << 8 | p[i];
            return 9;
        }
        v = v << 7 | (p[i] & 0x7F);
        if (!(p[i] & 0x80)) {
            *value = v;
            return i + 1;
        }
    }
    return 0;
}

std::unique_ptr<PageReader> PageReader::open(sqlite3 *db, QString *error) {
    std::unique_ptr<PageReader> r(new PageReader);
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &r->file_) != SQLITE_OK || !r->file_ ||
        !r->file_->pMethods) {
        *error = QStringLiteral("Le fichier de la base de données n'est pas ouvert.");
        return nullptr;
    }
    sqlite3_int64 size = 0;
    if (r->file_->pMethods->xFileSize(r->file_, &size) != SQLITE_OK) {
        *error = QStringLiteral("La taille du fichier ne peut pas être lue.");
        return nullptr;
    }
    r->size_ = size;
    uchar h[100];
    if (size < MinPageSize || !r->readAt(0, reinterpret_cast<char *>(h), 100)) {
        *error = QStringLiteral("Le fichier n'est pas une base de données.");
        return nullptr;
    }
    const bool magic = std::memcmp(h, "SQLite format 3", 16) == 0;
    FileHeader &fh = r->header_;
    // The header's count holds only when written by a version that keeps it.
    if (be32(h + 92) == be32(h + 24))
        fh.headerPages = be32(h + 28);
    fh.freelistTrunk = be32(h + 32);
    fh.freelistPages = be32(h + 36);
    fh.autoVacuum = be32(h + 52) != 0;
    const quint32 enc = be32(h + 56);
    fh.encoding = enc == 2 || enc == 3 ? int(enc) : 1;

    // The header's page size and reserved bytes first, then every other
    // that the format allows: the one under which the file reads best.
    const quint32 statedSize = be16(h + 16) == 1 ? MaxPageSize : be16(h + 16);
    const quint32 statedReserved = h[20];
    const auto possible = [](quint32 pageSize, quint32 reserved) {
        return pageSize >= MinPageSize && pageSize <= MaxPageSize && !(pageSize & (pageSize - 1)) &&
               reserved <= pageSize - MinUsableSize;
    };
    const bool statedPossible = possible(statedSize, statedReserved);
    std::vector<std::pair<quint32, quint32>> layouts;
    if (statedPossible)
        layouts.emplace_back(statedSize, statedReserved);
    for (quint32 pageSize = MinPageSize; pageSize <= MaxPageSize; pageSize *= 2)
        for (quint32 reserved : {statedReserved, 0u})
            if (possible(pageSize, reserved) &&
                std::find(layouts.begin(), layouts.end(), std::pair(pageSize, reserved)) == layouts.end())
                layouts.emplace_back(pageSize, reserved);
    int best = -1;
    std::pair<quint32, quint32> chosen;
    for (const auto &[pageSize, reserved] : layouts) {
        r->setLayout(pageSize, reserved);
        if (const int evidence = r->layoutEvidence(); evidence > best) {
            best = evidence;
            chosen = {pageSize, reserved};
        }
    }
    // Without the format's name, page 1 reading well proves little: a root
    // page must read too.
    if (best >= (magic ? 1 : 2)) {
        r->setLayout(chosen.first, chosen.second);
        // No root lies where pointer maps would: the flag that says they are
        // there is damaged.
        if (fh.autoVacuum) {
            const std::optional<std::vector<SchemaRoot>> roots = r->schemaRoots();
            for (const SchemaRoot &root : roots.value_or(std::vector<SchemaRoot>()))
                if (r->isReserved(root.page))
                    fh.autoVacuum = false;
        }
        return r;
    }
    // Page 1 itself is damaged: the header is all there is to go by.
    if (magic && statedPossible) {
        r->setLayout(statedSize, statedReserved);
        return r;
    }
    *error = magic ? QStringLiteral("L'en-tête de la base de données est illisible.")
                   : QStringLiteral("Le fichier n'est pas une base de données.");
    return nullptr;
}

void PageReader::setLayout(quint32 pageSize, quint32 reserved) {
    header_.pageSize = pageSize;
    header_.usableSize = pageSize - reserved;
    pages_ = quint32(size_ / pageSize);
}

// -1 when page 1 is no table b-tree page whose cells fill it to its usable
// end, as SQLite writes them; else 1, and one more for each object of the
// schema whose root page reads as a b-tree page of its kind.
int PageReader::layoutEvidence() const {
    const std::optional<std::vector<SchemaRoot>> roots = schemaRoots();
    if (!roots)
        return -1;
    int evidence = 1;
    for (const SchemaRoot &r : *roots)
        if (const std::optional<BTreePage> p = btree(r.page); p && p->isTable() == r.table)
            ++evidence;
    return evidence;
}

// The root pages of the tables and indexes of the schema on page 1 (or on
// its children); none when page 1 is no table b-tree page filled to its
// usable end.
std::optional<std::vector<PageReader::SchemaRoot>> PageReader::schemaRoots() const {
    const PageTest noOverflow = [](quint32) { return false; };
    const auto filled = [&](const BTreePage &p) {
        const uchar *b = data(p.bytes);
        const quint32 at = p.number == 1 ? 100 : 0;
        const quint32 usable = header_.usableSize;
        quint32 end = 0;
        for (size_t i = 0; i < p.cells.size(); ++i) {
            const std::optional<Cell> c = cell(p, i, noOverflow);
            if (!c)
                return false;
            end = std::max(end, c->end);
        }
        for (quint32 block = be16(b + at + 1), n = 0; block; block = be16(b + block), ++n) {
            if (block + 4 > usable || n > usable / 4)
                return false;
            end = std::max(end, block + be16(b + block + 2));
        }
        if (end == 0) { // nothing on the page: its content begins at its usable end
            const quint32 content = be16(b + at + 5);
            return (content ? content : 65536) == usable;
        }
        // Bytes too few to make a free block are counted as fragments.
        return end <= usable && usable - end <= std::min<quint32>(b[at + 7], 3);
    };
    const std::optional<BTreePage> first = btree(1);
    if (!first || !first->isTable() || !filled(*first))
        return std::nullopt;
    std::vector<BTreePage> leaves;
    if (first->isLeaf()) {
        leaves.push_back(*first);
    } else {
        std::vector<quint32> children{first->rightChild};
        for (size_t i = 0; i < first->cells.size(); ++i)
            if (const std::optional<Cell> c = cell(*first, i))
                children.push_back(c->child);
        for (quint32 child : children)
            if (std::optional<BTreePage> p = child >= 2 ? btree(child) : std::nullopt;
                p && p->kind == PageKind::TableLeaf && filled(*p))
                leaves.push_back(std::move(*p));
    }
    std::vector<SchemaRoot> roots;
    for (const BTreePage &leaf : leaves)
        for (size_t i = 0; i < leaf.cells.size(); ++i) {
            const std::optional<Cell> c = cell(leaf, i, noOverflow);
            const std::optional<Record> entry = c ? decode(*c) : std::nullopt;
            if (!entry || entry->values.size() < 4 || entry->values[3].type != StoredValue::Integer)
                continue;
            const QByteArray &type = entry->values[0].bytes;
            const qint64 root = entry->values[3].integer;
            if ((type == "table" || type == "index") && root >= 2 && root <= qint64(pages_))
                roots.push_back({type == "table", quint32(root)});
        }
    return roots;
}

bool PageReader::readAt(qint64 offset, char *to, int length) const {
    return file_->pMethods->xRead(file_, to, length, offset) == SQLITE_OK;
}

QByteArray PageReader::page(quint32 number) const {
    if (number < 1 || number > pages_)
        return {};
    QByteArray b(qsizetype(header_.pageSize), Qt::Uninitialized);
    if (!readAt(qint64(number - 1) * header_.pageSize, b.data(), int(b.size())))
        return {};
    return b;
}

bool PageReader::isReserved(quint32 number) const {
    if (qint64(number) == LockingByte / header_.pageSize + 1)
        return true;
    if (!header_.autoVacuum || number < 2)
        return false;
    // Pointer maps: page 2, then one every usable/5 + 1 pages.
    const quint32 span = header_.usableSize / 5 + 1;
    return (number - 2) % span == 0;
}

std::optional<BTreePage> PageReader::btree(quint32 number) const {
    BTreePage p;
    p.number = number;
    p.bytes = page(number);
    if (p.bytes.isEmpty())
        return std::nullopt;
    const uchar *b = data(p.bytes);
    const quint32 at = number == 1 ? 100 : 0;
    const quint8 kind = b[at];
    if (kind != 2 && kind != 5 && kind != 10 && kind != 13)
        return std::nullopt;
    p.kind = PageKind(kind);
    const quint32 headerSize = p.isLeaf() ? 8 : 12;
    const quint32 usable = header_.usableSize;
    const quint32 count = be16(b + at + 3);
    const quint32 pointers = at + headerSize;
    if (pointers + 2 * count > usable)
        return std::nullopt;
    if (!p.isLeaf())
        p.rightChild = be32(b + at + 8);
    p.cells.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const quint32 offset = be16(b + pointers + 2 * i);
        // A cell lies after the pointers and leaves room for its smallest form.
        if (offset < pointers + 2 * count || offset + 4 > usable)
            return std::nullopt;
        p.cells.push_back(quint16(offset));
    }
    return p;
}

std::optional<Cell> PageReader::cell(const BTreePage &page, size_t i, const PageTest &usable) const {
    if (i >= page.cells.size())
        return std::nullopt;
    const quint32 u = header_.usableSize;
    const uchar *start = data(page.bytes);
    const uchar *end = start + u;
    const uchar *p = start + page.cells[i];
    Cell c;
    if (!page.isLeaf()) {
        c.child = be32(p);
        p += 4;
    }
    if (page.kind == PageKind::TableInterior) {
        quint64 key;
        const int n = readVarint(p, end, &key);
        if (!n)
            return std::nullopt;
        c.rowid = qint64(key);
        c.end = quint32(p - start + n);
        return c;
    }
    quint64 size;
    int n = readVarint(p, end, &size);
    if (!n)
        return std::nullopt;
    p += n;
    if (page.kind == PageKind::TableLeaf) {
        quint64 rowid;
        n = readVarint(p, end, &rowid);
        if (!n)
            return std::nullopt;
        p += n;
        c.rowid = qint64(rowid);
    }
    // A payload larger than the file is a damaged cell.
    if (size > quint64(pages_) * u)
        return std::nullopt;
    // How much of the payload lies in the page (the format's own rule).
    const qint64 maxLocal = page.isTable() ? qint64(u) - 35 : (qint64(u) - 12) * 64 / 255 - 23;
    const qint64 minLocal = (qint64(u) - 12) * 32 / 255 - 23;
    qint64 local = qint64(size);
    if (qint64(size) > maxLocal) {
        const qint64 k = minLocal + (qint64(size) - minLocal) % (qint64(u) - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    const bool overflows = local < qint64(size);
    if (local + (overflows ? 4 : 0) > end - p)
        return std::nullopt;
    c.end = quint32(p - start + local + (overflows ? 4 : 0));
    c.payload.append(reinterpret_cast<const char *>(p), qsizetype(local));
    if (!overflows)
        return c;
    quint32 next = be32(p + local);
    qint64 left = qint64(size) - local;
    qsizetype lastPageAt = -1; // where the last overflow page's bytes begin
    while (left > 0) {
        const bool repeated = std::find(c.overflow.begin(), c.overflow.end(), next) != c.overflow.end();
        QByteArray o = next < 1 || next > pages_ || repeated || (usable && !usable(next)) ? QByteArray()
                                                                                         : this->page(next);
        // An overflow page begins with the number of the next one: below 2^24
        // pages its first byte is 0, where a b-tree page has its kind.
        if (!o.isEmpty() && pages_ < (1u << 24) && o[0] != 0)
            o.clear();
        if (o.isEmpty()) {
            // A page whose pointer leads nowhere is damaged itself (zeroed,
            // scrambled): its bytes are not kept.
            if (lastPageAt >= 0)
                c.payload.truncate(lastPageAt);
            c.complete = false;
            break;
        }
        c.overflow.push_back(next);
        const qint64 take = std::min<qint64>(left, qint64(u) - 4);
        lastPageAt = c.payload.size();
        c.payload.append(o.constData() + 4, qsizetype(take));
        left -= take;
        next = be32(data(o));
    }
    return c;
}

std::optional<Record> PageReader::decode(const Cell &cell) const {
    const uchar *start = data(cell.payload);
    const uchar *end = start + cell.payload.size();
    quint64 headerSize;
    int n = readVarint(start, end, &headerSize);
    if (!n || headerSize < quint64(n) || headerSize > quint64(cell.payload.size()))
        return std::nullopt;
    std::vector<quint64> types;
    qint64 content = 0;
    for (const uchar *p = start + n; p < start + headerSize;) {
        quint64 t;
        const int k = readVarint(p, start + headerSize, &t);
        const qint64 bytes = k ? contentSize(t) : -1;
        if (bytes < 0 || bytes > qint64(1) << 31)
            return std::nullopt;
        p += k;
        types.push_back(t);
        content += bytes;
    }
    // A whole record fills its payload exactly; a cut one may only fall short.
    const qint64 available = cell.payload.size() - qint64(headerSize);
    if (cell.complete ? content != available : content < available)
        return std::nullopt;

    Record r;
    r.values.reserve(types.size());
    const uchar *p = start + headerSize;
    QStringDecoder utf16;
    if (header_.encoding != 1)
        utf16 = QStringDecoder(header_.encoding == 2 ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    for (size_t i = 0; i < types.size(); ++i) {
        const quint64 t = types[i];
        const qint64 bytes = contentSize(t);
        StoredValue v;
        const qint64 have = std::min<qint64>(bytes, end - p);
        if (have < bytes && !r.cut())
            r.cutAt = int(i);
        if (r.cut() && int(i) > r.cutAt) { // nothing of it was read
            r.values.push_back(v);
            continue;
        }
        if (t == 0) {
            v.type = StoredValue::Null;
        } else if (t == 8 || t == 9) {
            v.type = StoredValue::Integer;
            v.integer = t == 9;
        } else if (t == 7) {
            if (have < 8) {
                v.type = StoredValue::Null;
            } else {
                v.type = StoredValue::Real;
                const quint64 bits = quint64(bigEndian(p, 8));
                std::memcpy(&v.real, &bits, 8);
            }
        } else if (t < 7) {
            if (have < bytes) {
                v.type = StoredValue::Null;
            } else {
                v.type = StoredValue::Integer;
                v.integer = bigEndian(p, int(bytes));
            }
        } else {
            v.type = t % 2 ? StoredValue::Text : StoredValue::Blob;
            v.bytes = QByteArray(reinterpret_cast<const char *>(p), qsizetype(have));
            if (v.type == StoredValue::Text && header_.encoding != 1)
                v.bytes = QString(utf16.decode(v.bytes)).toUtf8();
            else if (v.type == StoredValue::Text && have < bytes)
                dropPartialCharacter(v.bytes);
        }
        p += have;
        r.values.push_back(std::move(v));
    }
    return r;
}

std::vector<quint32> PageReader::freelist(bool *whole) const {
    std::vector<quint32> out;
    std::vector<bool> seen(pages_ + 1);
    const quint32 perTrunk = header_.usableSize / 4 - 2;
    quint32 trunk = header_.freelistTrunk;
    *whole = true;
    while (trunk) {
        if (trunk > pages_ || seen[trunk]) {
            *whole = false;
            break;
        }
        seen[trunk] = true;
        out.push_back(trunk);
        const QByteArray b = page(trunk);
        if (b.isEmpty()) {
            *whole = false;
            break;
        }
        const quint32 leaves = be32(data(b) + 4);
        if (leaves > perTrunk) {
            *whole = false;
            break;
        }
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = be32(data(b) + 8 + 4 * i);
            if (leaf >= 1 && leaf <= pages_ && !seen[leaf]) {
                seen[leaf] = true;
                out.push_back(leaf);
            }
        }
        trunk = be32(data(b));
    }
    if (out.size() != header_.freelistPages)
        *whole = false;
    return out;
}

} // namespace common::db
