#pragma once
// A large synthetic practice database in the real schema, for benchmarks:
// laboratories with their representatives, doctors, ten years of
// appointments, products, studies and cancellations, with French names that
// carry accents and apostrophes. The same seed gives the same file. Every
// key of the tables holds once, as the database compares them: the indexes,
// keys among them, are built from the rows at the end, and a repeat fails.
#include <QString>

namespace bench {

struct Scale {
    int laboratories = 2000;
    int doctors = 20;
    int appointments = 400000;
    int products = 20000;
    int studies = 5000;
    int cancellations = 2000;
    int years = 10;
    int firstYear = 2015;
    // One more doctor, BusyDoctor, with this many appointments (a practice
    // with a long history) and visiting rights with every laboratory; 0
    // leaves him out.
    int busyDoctorAppointments = 200000;

    // Every count multiplied by `factor` (at least one of each).
    Scale scaled(double factor) const;
};

inline constexpr unsigned long long DefaultSeed = 0x51C0A7E5ull;

// Writes the database at `path`, which must not exist, in one transaction.
bool generate(const QString &path, const Scale &scale, unsigned long long seed, QString *error);

// The doctor's database and the secretary's, each with the counts of
// `scale`, half of their laboratories (with their products and visiting
// rights) and half of their appointments in common. The secretary has no
// studies; her cancellations are appointments the doctor still has.
bool generatePair(const QString &doctorPath, const QString &secretaryPath, const Scale &scale,
                  unsigned long long seed, QString *error);

// The practice database of a benchmark, after the options taken off the
// command line: "--database=<path>" (else `path` as given), "--fresh" and
// "--scale=<factor>" (1 = the full practice). The file is made when it is
// missing, or again when fresh, saying so on the standard output. False,
// with the reason on the error output, when it could not be made.
bool practiceDatabase(int &argc, char **argv, QString &path);

// Takes "--name=value" (or "--name") out of the arguments, before Google
// Benchmark reads them; false when absent.
bool takeOption(int &argc, char **argv, const char *name, QString *value);

// The busy doctor's name, distinct from every doctorName().
inline const char *const BusyDoctor = "DE SAINT-EXUPÉRY";

// The names the generator gives; distinct for distinct numbers.
QString laboratoryName(int i);   // upper case, as stored
QString doctorName(int i); // upper case, as stored

} // namespace bench
