// Test helper: runs the repair and the compaction on a folder and dies just
// before the given step, as a power cut would.
#include "utile/Maintenance.h"

#include <QString>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 3)
        return 2;
    const int stop = QString::fromLocal8Bit(argv[2]).toInt();
    utile::Maintenance m(QString::fromLocal8Bit(argv[1]), [stop](utile::Step s) {
        if (int(s) == stop)
            ::_exit(3);
        return 0;
    });
    if (!m.repair() || !m.compact())
        return 1;
    return 0;
}
