#pragma once
// Reads an SQLite database file page by page from the file format SQLite
// documents (header, b-tree pages, cells, records, overflow chains, the
// freelist), checking every offset against the page it lies in. Unlike the
// library it goes on past a damaged page, so what a damaged or truncated
// file still holds can be read.
//
// The bytes come through the file handle of an open SQLite connection: a
// second descriptor of the file, once closed, would cancel that
// connection's locks for the whole process.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_file;

namespace common::db {

// The first byte of a b-tree page's header.
enum class PageKind : quint8 {
    Other = 0,
    IndexInterior = 2,
    TableInterior = 5,
    IndexLeaf = 10,
    TableLeaf = 13,
};

struct FileHeader {
    quint32 pageSize = 0;
    quint32 usableSize = 0;      // page size less the reserved bytes
    quint32 headerPages = 0;     // the page count the header gives, 0 when it is not to be trusted
    quint32 freelistTrunk = 0;
    quint32 freelistPages = 0;
    bool autoVacuum = false;     // pointer-map pages among the pages
    int encoding = 1;            // 1 UTF-8, 2 UTF-16le, 3 UTF-16be
};

// One value of a record. Text is UTF-8 whatever the file's encoding.
struct StoredValue {
    enum Type : quint8 { Null, Integer, Real, Text, Blob };
    Type type = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

struct Record {
    std::vector<StoredValue> values;
    // The payload ended early (an overflow chain broken): the value at
    // `cutAt` holds only its first bytes, the later ones are missing.
    int cutAt = -1;
    bool cut() const { return cutAt >= 0; }
};

// A parsed b-tree page: its kind and the offsets of its cells, each checked
// to lie inside the page.
struct BTreePage {
    quint32 number = 0;
    PageKind kind = PageKind::Other;
    QByteArray bytes;
    quint32 rightChild = 0;             // interior pages
    std::vector<quint16> cells;         // offsets of the cells, in key order
    bool isLeaf() const { return kind == PageKind::TableLeaf || kind == PageKind::IndexLeaf; }
    bool isTable() const { return kind == PageKind::TableLeaf || kind == PageKind::TableInterior; }
};

// A cell read from a b-tree page.
struct Cell {
    quint32 child = 0;             // interior pages: the page it points to
    qint64 rowid = 0;              // table pages: the row's rowid, or the interior page's key
    QByteArray payload;            // table leaves and index pages, with its overflow
    bool complete = true;          // false when the overflow chain broke off
    std::vector<quint32> overflow; // overflow pages read
    quint32 end = 0;               // where the cell ends on its page
};

class PageReader {
public:
    // Reads the main database of `db`; null when the file is no database
    // (error says why, in French). A damaged header does not stop it: the
    // page size and reserved bytes are those under which page 1 and the
    // root pages it names read as b-tree pages.
    static std::unique_ptr<PageReader> open(sqlite3 *db, QString *error);

    const FileHeader &header() const { return header_; }
    // Whole pages present in the file.
    quint32 pageCount() const { return pages_; }
    qint64 fileSize() const { return size_; }

    // The page's bytes; empty past the end of the file or when it cannot be read.
    QByteArray page(quint32 number) const;
    // Raw bytes of the file, for copying it as it is.
    bool readAt(qint64 offset, char *to, int length) const;

    // The page parsed as a b-tree page; nullopt when it is none or its
    // header or cell offsets do not fit in it.
    std::optional<BTreePage> btree(quint32 number) const;

    // Cell `i` of a b-tree page; nullopt when it does not fit. `usable`
    // says whether a page may be followed as an overflow page (it is always
    // checked to lie in the file and not to repeat in the chain).
    using PageTest = std::function<bool(quint32)>;
    std::optional<Cell> cell(const BTreePage &page, size_t i, const PageTest &usable = {}) const;

    // The record format: nullopt when the payload is no valid record.
    std::optional<Record> decode(const Cell &cell) const;

    // Pages on the freelist, as far as its chain can be followed.
    // `whole` is false when the chain broke off before the header's count.
    std::vector<quint32> freelist(bool *whole) const;
    // Pages that hold no b-tree: pointer maps and the locking page.
    bool isReserved(quint32 number) const;

private:
    PageReader() = default;
    struct SchemaRoot {
        bool table = false; // else an index
        quint32 page = 0;
    };
    void setLayout(quint32 pageSize, quint32 reserved);
    std::optional<std::vector<SchemaRoot>> schemaRoots() const;
    int layoutEvidence() const;
    sqlite3_file *file_ = nullptr;
    FileHeader header_;
    quint32 pages_ = 0;
    qint64 size_ = 0;
};

// SQLite's variable-length integer at `p` (at most 9 bytes, none past
// `end`); the bytes it took, 0 when it does not fit.
int readVarint(const uchar *p, const uchar *end, quint64 *value);

} // namespace common::db
