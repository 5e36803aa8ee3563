// Build step: makes the empty database the installation ships as
// "Copie de Labo.mdb". Usage: make_empty_database <path>
#include "common/db/DatabaseFiles.h"
#include "common/db/Schema.h"

#include <QFile>
#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database>\n", argv[0]);
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    if (auto removed = common::db::removeDatabase(path); !removed) {
        std::fprintf(stderr, "%s\n", qPrintable(removed.error));
        return 1;
    }
    QString error;
    if (!common::db::createEmptyDatabase(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
