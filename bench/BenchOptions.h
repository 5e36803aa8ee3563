#pragma once
// Options of our own, taken off the command line before Google Benchmark
// reads the rest.
#include <QString>
#include <cstring>

namespace bench {

// "--name=value" (value given back) or "--name" alone; true when present.
inline bool takeOption(int &argc, char **argv, const char *name, QString *value) {
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && (argv[i][n] == '=' || argv[i][n] == 0)) {
            if (value)
                *value = QString::fromLocal8Bit(argv[i] + n + (argv[i][n] == '=' ? 1 : 0));
            for (int j = i; j < argc - 1; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return true;
        }
    return false;
}

} // namespace bench
