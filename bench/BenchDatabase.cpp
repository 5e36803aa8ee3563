/*
 * Builds the benchmarks' practice database. A seeded generator fills laboratories, Passage rows,
 * products, appointments, cancellations, studies and one busy doctor into a scratch file through
 * prepared inserts inside one transaction, and the indexes are made after the rows. Every choice
 * comes from the one Random stream, so the same seed and Scale give the same rows.
 * practiceDatabase takes --database, --scale and --fresh from the command line and generates only
 * when the file is missing. generatePair makes a larger whole practice and derives a doctor's and
 * a secretary's database from it, each keeping a different two thirds.
 */
#include "bench/BenchDatabase.h"

#include "common/db/DatabaseFiles.h"
#include "common/db/FileOps.h"
#include "common/db/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace bench {

namespace {

// splitmix64: small, fast and the same on every platform.
struct Random {
    // The whole generator state: seeded once and advanced by each next(), so the order of the
    // calls fixes every value drawn.
    unsigned long long state;
    unsigned long long next() {
        unsigned long long z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The remainder of a 64-bit draw, so below(12) gives 0 to 11; n must be positive.
    int below(int n) { return int(next() % (unsigned long long)n); }
    // chance(30) is true when below(100) falls in 0..29, about 30 times in 100.
    bool chance(int percent) { return below(100) < percent; }
    // The array's length comes from its type, so adding names needs no other change.
    template <size_t N> const char *pick(const char *const (&list)[N]) { return list[below(int(N))]; }
};

const char *const laboratoryPrefixes[] = {"LABORATOIRES ", "LABORATOIRE ", "PHARMA ", "INSTITUT ", "GROUPE ",
                                          "BIOLOGIE ", "SOCIÉTÉ ", "CENTRE ", "ATELIERS ", ""};
const char *const laboratoryRoots[] = {
    "D'ARMOR",      "DE L'ÉTANG",   "DES CÉVENNES", "DU RHÔNE",      "SAINT-ÉLOI",   "L'ÉTOILE",
    "BÉRANGER",     "LEFÈVRE",      "DE LA GARÇONNIÈRE", "CHÂTEAUNEUF", "D'ORLÉANS",    "MÉDITERRANÉE",
    "ÎLE-DE-FRANCE", "DU PÉRIGORD", "L'ÉGLANTINE",  "CŒUR DE LOIRE", "BRETÈCHE",     "AUBÉPINE",
    "D'ESCOUBLAC",  "MONT-D'OR",    "DE L'ABBAYE",  "VAL D'ISÈRE",   "FÉLIX",        "NOËL",
    "GAËL",         "HÉLIOS",       "ÉMERAUDE",     "DES ÉCRINS",    "DU LÉMAN",     "PRÉVOST",
    "MÉNARD",       "LEMAÎTRE",     "DUPRÉ",        "CÔTE D'OPALE",  "D'ARTOIS",     "GRÉSIVAUDAN",
    "SÉQUANE",      "ANGÉLIQUE",    "ÉPERNAY",      "L'OLIVERAIE",   "THÉRIAQUE",    "RÉUNIS"};
const char *const laboratorySuffixes[] = {"", " FRANCE", " SANTÉ", " & FILS", " GÉNÉRIQUES", " MÉDICAL"};

const char *const firstNames[] = {"Hélène", "Jérôme", "François", "Zoé",    "Anaïs",   "Cécile",
                                  "Noël",   "Gaëlle", "Jean-Benoît", "Loïc", "Mélanie", "Théo",
                                  "Bérénice", "Émile", "Agnès",   "Raphaël", "Maëlle",  "Stéphane"};
const char *const lastNames[] = {"Lefèvre", "D'Almeida", "Béranger", "N'Diaye",  "Dupré",   "Ménard",
                                 "Lemaître", "O'Connor", "Saint-Aubin", "Côté",  "Da Silva", "Pérez",
                                 "Guérin",  "Lebœuf",   "Moreau",   "D'Arcy",   "Évrard",  "Mériadec"};
const char *const doctorNames[] = {"BÉRANGER", "LEFÈVRE",   "N'DIAYE",  "DUPRÉ",      "DE LA FONTAINE",
                               "CHÂTELET", "D'ALMEIDA", "MÉNARD",   "LEMAÎTRE",   "GUÉRIN",
                               "PÉREZ",    "ÉVRARD",    "O'CONNOR", "SAINT-AUBIN", "CÔTÉ",
                               "NOËL",     "HÉBERT",    "FRANÇOIS", "LEBŒUF",     "DESCHÊNES"};
const char *const towns[] = {"75001 Paris", "69002 Lyon", "13008 Marseille", "35000 Rennes",
                             "44000 Nantes", "59800 Lille", "33000 Bordeaux", "06000 Nice"};
const char *const streets[] = {"rue de l'Église", "avenue Jean-Jaurès", "boulevard Saint-Michel",
                               "place de l'Hôtel-de-Ville", "chemin des Écoliers", "allée des Tilleuls"};
const char *const stems[] = {"ZÉPHYR", "ALBÉR", "CORTÉ", "DOLIPR", "ÉNOX", "FLUVÉ", "GASTR", "HÉMOL",
                             "IBUPR", "KÉTOPR", "LÉVOTH", "MÉTFOR", "NÉBIV", "OMÉPR", "PARACÉT",
                             "RAMIPR", "SÉRET", "TRAMAD", "VALSART", "XÉLOD"};
const char *const endings[] = {"INE", "OL", "ANE", "ONE", "AZOL", "ÈNE", "IDE", "ATE", "IXAN", "OSE"};
const char *const doses[] = {" 5 MG", " 10 MG", " 20 MG", " 40 MG", " 100 MG", " 500 MG", " 1 G",
                             " SIROP", " GÉL.", " LP"};

// 10 prefixes × 42 roots × 6 suffixes = 2520 distinct names before laboratoryName starts numbering
// them.
int laboratoryCombinations() {
    return int(std::size(laboratoryPrefixes) * std::size(laboratoryRoots) * std::size(laboratorySuffixes));
}

// two(7) is "07" and two(42) is "42"; a value of 100 or more keeps all its digits.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// month runs from 1 to 12. daysIn(2, 2024) is 29, and daysIn(2, 1900) is 28 because 1900 is a
// century year not divisible by 400.
int daysIn(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Day of the week, 0 = Monday (Sakamoto's method).
int weekday(int d, int m, int y) {
    // The +6 shifts the count so Monday is 0. For 15/06/2020: 2020 + 505 − 20 + 5 + t[5] 3 + 15 +
    // 6 = 2534, and 2534 % 7 = 0, a Monday. Results 5 and 6 are the weekend that the bookings
    // skip.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year in this method.
    if (m < 3)
        --y;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d + 6) % 7;
}

// One prepared insert reused for every row. ok turns false on a failed prepare or on any failed
// step and stays false; fill checks it only once, at the end.
struct Statement {
    Statement(sqlite3 *db, const char *sql) { ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(st); }
    // Binds texts (nullptr for Null) and integers in order, then runs.
    void text(int i, const std::string *s) {
        if (s)
            sqlite3_bind_text(st, i, s->data(), int(s->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, i);
    }
    void integer(int i, int v) { sqlite3_bind_int(st, i, v); }
    // Steps once, then resets so the next row can be bound. Bindings survive the reset, so a
    // column left unbound keeps the previous row's value.
    bool run() {
        const bool done = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        ok = ok && done;
        return done;
    }
    sqlite3_stmt *st = nullptr;
    bool ok = false;
};

// Null, empty or a value, as forms leave them.
const std::string *maybe(Random &r, const std::string &value, int nullPercent, int emptyPercent) {
    // The empty string is static, so its pointer stays valid after the return. value is returned
    // by address, so the caller's string must live until it is bound; SQLITE_TRANSIENT makes
    // SQLite copy it then.
    static const std::string empty;
    // One roll decides all three outcomes. With 20 and 10, rolls 0–19 give Null, 20–29 an empty
    // text and 30–99 the value.
    const int roll = r.below(100);
    if (roll < nullPercent)
        return nullptr;
    if (roll < nullPercent + emptyPercent)
        return &empty;
    return &value;
}

std::string phone(Random &r, bool mobile) {
    // Landlines start 01 to 05 and mobiles 06 or 07, followed by four random pairs, e.g. "03 07 42
    // 00 99".
    std::string s = mobile ? (r.chance(50) ? "06" : "07") : two(1 + r.below(5));
    for (int i = 0; i < 4; ++i)
        s += " " + two(r.below(100));
    return s;
}

bool fill(sqlite3 *db, const Scale &s, unsigned long long seed, QString *error) {
    Random r{seed};
    auto exec = [&](const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    // A scratch file renamed into place at the end: no journal needed.
    if (!exec("PRAGMA journal_mode = OFF") || !exec("PRAGMA synchronous = OFF") || !exec("BEGIN") ||
        !common::db::createTables(db, error))
        return false;

    // Names are built from their index by laboratoryName and doctorName, the same functions the
    // benchmarks call to find them again.
    std::vector<std::string> laboratories, doctors;
    for (int i = 0; i < s.laboratories; ++i)
        laboratories.push_back(laboratoryName(i).toStdString());
    for (int i = 0; i < s.doctors; ++i)
        doctors.push_back(doctorName(i).toStdString());

    // Fourteen values bound by position, in the table's own column order.
    Statement laboratory(db, "INSERT INTO \"Labo\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    for (int i = 0; i < s.laboratories; ++i) {
        const std::string name = std::string(r.pick(firstNames)) + " " + r.pick(lastNames);
        const std::string landline = phone(r, false), mobile = phone(r, true);
        const std::string town = std::to_string(1 + r.below(120)) + " " + r.pick(streets) + "\n" + r.pick(towns);
        const std::string address = std::to_string(1 + r.below(300)) + " " + r.pick(streets) + "\n" + r.pick(towns);
        const std::string notes = "Délégué présent depuis " + std::to_string(2000 + r.below(24)) +
                                  ".\nPréfère les rendez-vous l'après-midi.";
        // The slug keeps the web, mail and photo texts distinct for each laboratory.
        std::string slug = "labo" + std::to_string(i);
        const std::string url = "http://www." + slug + ".fr", email = "contact@" + slug + ".fr";
        const std::string mdp = "m0t-d'passe" + std::to_string(r.below(1000));
        const std::string photo = "/srv/quorvel/Photos/" + slug + ".jpg";
        const std::string budget = std::to_string(100 * r.below(50));
        // Each maybe call draws its own roll, so its two percentages set how often that column is
        // Null or empty.
        laboratory.text(1, &laboratories[size_t(i)]);
        laboratory.text(2, maybe(r, name, 5, 5));
        laboratory.text(3, maybe(r, landline, 10, 10));
        laboratory.text(4, maybe(r, mobile, 20, 10));
        laboratory.text(5, maybe(r, town, 20, 5));
        laboratory.text(6, maybe(r, address, 10, 5));
        laboratory.text(7, maybe(r, notes, 40, 10));
        laboratory.text(8, maybe(r, url, 30, 10));
        laboratory.text(9, maybe(r, email, 30, 10));
        laboratory.text(10, maybe(r, mdp, 50, 10));
        laboratory.text(11, maybe(r, photo, 70, 20));
        // Flags are stored as 0 or 1, from the bool.
        laboratory.integer(12, r.chance(40));
        laboratory.integer(13, r.chance(60));
        laboratory.text(14, maybe(r, budget, 50, 10));
        laboratory.run();
    }

    Statement passage(db, "INSERT INTO \"Passage\" VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // One row for every laboratory and doctor pair: 100 laboratories and 10 doctors give 1000
    // rows.
    for (const std::string &l : laboratories)
        for (const std::string &m : doctors) {
            const std::string nb = std::to_string(r.below(13));
            const bool abs = r.chance(5);
            const std::string dateAbs = two(1 + r.below(28)) + "/" + two(1 + r.below(12)) + "/" +
                                        std::to_string(s.firstYear + r.below(s.years));
            passage.text(1, &l);
            passage.text(2, &m);
            passage.text(3, maybe(r, nb, 20, 10));
            passage.integer(4, abs);
            // An absent representative always gets the date. Otherwise 60 and 40 cover every roll,
            // so the column is Null or empty.
            passage.text(5, abs ? &dateAbs : maybe(r, dateAbs, 60, 40));
            passage.integer(6, r.chance(5));
            passage.run();
        }

    // Products: each laboratory's own, distinct within the laboratory.
    std::vector<std::vector<std::string>> products(size_t(s.laboratories));
    Statement product(db, "INSERT INTO \"Produit\" VALUES (?1, ?2, ?3)");
    // Products are dealt out in runs. With 1000 products and 100 laboratories, products 0–9 go to
    // the first laboratory and 10–19 to the second; the modulo wraps any remainder back to the
    // first laboratories.
    const int perLaboratory = std::max(1, s.products / std::max(1, s.laboratories));
    // 20 stems × 10 endings × 10 doses = 2000 names.
    const int combos = int(std::size(stems) * std::size(endings) * std::size(doses));
    for (int i = 0; i < s.products; ++i) {
        const size_t l = size_t(i / perLaboratory) % laboratories.size();
        std::string name;
        // The retry stops once a laboratory holds as many names as there are combinations, so the
        // loop ends even for a huge product count, with repeated names from then on.
        do {
            // c splits like digits. c = 437 gives stem 437 % 20 = 17, ending 21 % 10 = 1 and dose
            // 437 / 200 = 2, that is "TRAMADOL 20 MG".
            const int c = r.below(combos);
            name = std::string(stems[c % std::size(stems)]) + endings[(c / std::size(stems)) % std::size(endings)] +
                   doses[c / (std::size(stems) * std::size(endings))];
        } while (std::find(products[l].begin(), products[l].end(), name) != products[l].end() &&
                 products[l].size() < size_t(combos));
        // Kept per laboratory, so an appointment lists only products of its own laboratory.
        products[l].push_back(name);
        const std::string infos = "Posologie : " + std::to_string(1 + r.below(3)) + " par jour.\nÀ éviter l'été.";
        product.text(1, &laboratories[l]);
        product.text(2, &name);
        product.text(3, maybe(r, infos, 40, 20));
        product.run();
    }

    // Appointments on weekdays, one per laboratory, doctor and day.
    Statement visit(db, "INSERT INTO \"Visite\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // Visite_Tmp has no hour column, so the booking binds only six values for it.
    Statement tmp(db, "INSERT INTO \"Visite_Tmp\" VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // Shared by Visite and Visite_Tmp, so a cancellation never falls on the same laboratory,
    // doctor and day as a booked appointment.
    std::unordered_set<unsigned long long> taken;
    // Reserving twice the expected count keeps rehashing out of the booking loops.
    taken.reserve(size_t(s.appointments + s.cancellations + s.busyDoctorAppointments) * 2);
    // Draws until it finds a free weekday slot; each call writes exactly one row.
    auto book = [&](Statement &st, bool withHour) {
        for (;;) {
            const int year = s.firstYear + r.below(s.years), month = 1 + r.below(12);
            const int day = 1 + r.below(daysIn(month, year));
            // Saturday and Sunday (5 and 6) are redrawn from the year on.
            if (weekday(day, month, year) >= 5)
                continue;
            const int l = r.below(s.laboratories), m = r.below(s.doctors);
            // Packs the laboratory, doctor, year, month and day into one number. The factor
            // doctors + 1 leaves index s.doctors free for the busy doctor's keys.
            const unsigned long long key =
                ((unsigned long long)(l * (s.doctors + 1) + m) * 10000 + year) * 400 + month * 32 + day;
            if (!taken.insert(key).second)
                continue;
            const std::string dayText = two(day), monthText = two(month), yearText = std::to_string(year);
            std::string presented;
            const auto &own = products[size_t(l)];
            // Zero to three products of the appointment's own laboratory, each followed by a
            // newline; the picks may repeat.
            for (int n = r.below(4); n > 0 && !own.empty(); --n)
                presented += own[size_t(r.below(int(own.size())))] + "\n";
            // Hours from 08 to 18 in quarter steps, e.g. "14h30".
            const std::string hour = two(8 + r.below(11)) + "h" + two(15 * r.below(4));
            st.text(1, &doctors[size_t(m)]);
            st.text(2, &laboratories[size_t(l)]);
            st.text(3, &dayText);
            st.text(4, &monthText);
            st.text(5, &yearText);
            // When nothing is presented, the value is Null or an empty text, each on half of the
            // rolls.
            st.text(6, presented.empty() ? maybe(r, presented, 50, 50) : &presented);
            // Without an hour, column 7 is left unbound, since the Visite_Tmp statement has only
            // six.
            if (withHour)
                st.text(7, maybe(r, hour, 30, 20));
            st.run();
            return;
        }
    };
    for (int i = 0; i < s.appointments; ++i)
        book(visit, true);
    for (int i = 0; i < s.cancellations; ++i)
        book(tmp, false);

    Statement study(db, "INSERT INTO \"Etude\" (\"Labo\", \"Medecin\", \"NomEtude\", \"DateDebut\", \"DateFin\", "
                        "\"Commentaire\") VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (int i = 0; i < s.studies; ++i) {
        const int year = s.firstYear + r.below(s.years);
        const std::string name = std::string("Étude ") + r.pick(stems) + " d'observance n°" + std::to_string(i + 1);
        // About 30 in 100 start dates carry only a month and a year, e.g. "03/2017"; the rest have
        // a full day.
        const std::string startDate = r.chance(30) ? two(1 + r.below(12)) + "/" + std::to_string(year)
                                                   : two(1 + r.below(28)) + "/" + two(1 + r.below(12)) + "/" +
                                                         std::to_string(year);
        // The end year is one or two years after the start year.
        const std::string endDate = two(1 + r.below(28)) + "/" + two(1 + r.below(12)) + "/" +
                                    std::to_string(year + 1 + r.below(2));
        const std::string comment = "Inclusions : " + std::to_string(r.below(40)) + " patients.\nSuivi à 6 mois.";
        study.text(1, &laboratories[size_t(r.below(s.laboratories))]);
        study.text(2, &doctors[size_t(r.below(s.doctors))]);
        study.text(3, &name);
        study.text(4, &startDate);
        study.text(5, &endDate);
        study.text(6, maybe(r, comment, 30, 20));
        study.run();
    }

    // The busy doctor from a stream of his own: the other rows stay those
    // the seed gave before he joined.
    if (s.busyDoctorAppointments > 0) {
        Random own{seed ^ 0xB05Dull};
        const std::string busy = BusyDoctor;
        for (const std::string &l : laboratories) {
            // He gets a Passage row for every laboratory, with a number from 1 to 12, no absence
            // and no date.
            const std::string nb = std::to_string(1 + own.below(12));
            passage.text(1, &l);
            passage.text(2, &busy);
            passage.text(3, &nb);
            passage.integer(4, 0);
            passage.text(5, nullptr);
            passage.integer(6, 0);
            passage.run();
        }
        // i moves only after a row is written; weekend days and taken slots are drawn again.
        for (int i = 0; i < s.busyDoctorAppointments;) {
            const int year = s.firstYear + own.below(s.years), month = 1 + own.below(12);
            const int day = 1 + own.below(daysIn(month, year));
            const int l = own.below(s.laboratories);
            const unsigned long long key =
                ((unsigned long long)(l * (s.doctors + 1) + s.doctors) * 10000 + year) * 400 + month * 32 + day;
            if (weekday(day, month, year) >= 5 || !taken.insert(key).second)
                continue;
            const std::string dayText = two(day), monthText = two(month), yearText = std::to_string(year);
            const std::string hour = two(8 + own.below(11)) + "h" + two(15 * own.below(4));
            std::string presented;
            const auto &products_ = products[size_t(l)];
            for (int n = own.below(4); n > 0 && !products_.empty(); --n)
                presented += products_[size_t(own.below(int(products_.size())))] + "\n";
            visit.text(1, &busy);
            visit.text(2, &laboratories[size_t(l)]);
            visit.text(3, &dayText);
            visit.text(4, &monthText);
            visit.text(5, &yearText);
            // Unlike book, an empty product list is always Null, and the hour is Null 40 times in
            // 100.
            visit.text(6, presented.empty() ? nullptr : &presented);
            visit.text(7, own.chance(40) ? nullptr : &hour);
            visit.run();
            ++i;
        }
    }

    // Checked only after all the inserts, since a failed step does not stop the loops. The error
    // text is SQLite's latest message for the connection.
    for (Statement *st : {&laboratory, &passage, &product, &visit, &tmp, &study})
        if (!st->ok) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    // Indexes are built once from the rows: far cheaper than row by row.
    return common::db::createIndexes(db, error) && exec("COMMIT");
}

} // namespace

// Scales each count by factor, rounded to the nearest and never below 1: at 0.1, 7 becomes 1 and
// 15 becomes 2. Laboratories stop at the 2520 name combinations and doctors at the 20 names, a
// busy doctor count of 0 stays 0, and firstYear and years are copied unchanged.
Scale Scale::scaled(double factor) const {
    auto f = [factor](int n) { return std::max(1, int(std::lround(n * factor))); };
    Scale s = *this;
    s.laboratories = std::min(f(laboratories), laboratoryCombinations());
    s.doctors = std::min(f(doctors), int(std::size(doctorNames)));
    s.appointments = f(appointments);
    s.products = f(products);
    s.studies = f(studies);
    s.cancellations = f(cancellations);
    s.busyDoctorAppointments = busyDoctorAppointments > 0 ? f(busyDoctorAppointments) : 0;
    return s;
}

// Removes its three options from argv. An existing file is used as it is, whatever --scale says.
bool practiceDatabase(int &argc, char **argv, QString &path) {
    QString factor = QStringLiteral("1");
    takeOption(argc, argv, "--database", &path);
    takeOption(argc, argv, "--scale", &factor);
    // Deleting the file makes the existence check below fail, so a new one is generated.
    if (takeOption(argc, argv, "--fresh", nullptr))
        common::db::removeDatabase(path);
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A --scale that is not a number reads as 0, which turns every non-zero count into 1.
    const Scale scale = Scale().scaled(factor.toDouble());
    QElapsedTimer t;
    t.start();
    if (QString error; !generate(path, scale, DefaultSeed, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    std::printf("Generated %s: %d laboratories, %d doctors and %s with %d appointments, %d appointments, "
                "%d products, %d studies in %lld ms (%lld MB)\n",
                qPrintable(path), scale.laboratories, scale.doctors, BusyDoctor, scale.busyDoctorAppointments,
                scale.appointments, scale.products, scale.studies, t.elapsed(), QFileInfo(path).size() >> 20);
    return true;
}

// Matches "--name" alone or "--name=value", so "--databasex" is not taken for "--database". Only
// the first match counts, and it is removed by shifting the later arguments left. With no "=",
// value becomes empty.
bool takeOption(int &argc, char **argv, const char *name, QString *value) {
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

QString laboratoryName(int i) {
    // Walks the combinations with a stride prime to their number, so that
    // consecutive laboratories do not share their first words.
    const int n = laboratoryCombinations();
    // Because the stride shares no factor with 2520, indexes 0 to 2519 give 2520 different names.
    // i = 1 gives c = 7919 % 2520 = 359: prefix 9 (none), root 35 and suffix 0, so plain
    // "GRÉSIVAUDAN".
    const int c = int((long long)i * 7919 % n);
    const int p = c % int(std::size(laboratoryPrefixes));
    const int root = (c / int(std::size(laboratoryPrefixes))) % int(std::size(laboratoryRoots));
    const int suffix = c / int(std::size(laboratoryPrefixes) * std::size(laboratoryRoots));
    QString name = QString::fromUtf8(laboratoryPrefixes[p]) + QString::fromUtf8(laboratoryRoots[root]) +
                   QString::fromUtf8(laboratorySuffixes[suffix]);
    // From the 2521st laboratory on, names repeat with a number: i = 2520 gives c = 0 and the
    // ending " 2".
    if (i >= n)
        name += QStringLiteral(" %1").arg(i / n + 1);
    return name;
}

// With 20 names, doctorName(21) is "LEFÈVRE 2": from the second round on, a number is added.
QString doctorName(int i) {
    const int n = int(std::size(doctorNames));
    QString name = QString::fromUtf8(doctorNames[i % n]);
    if (i >= n)
        name += QStringLiteral(" %1").arg(i / n + 1);
    return name;
}

// Refuses an existing file. The rows go into a scratch file through writeNewDatabase, and the raw
// connection is closed whether or not the fill worked.
bool generate(const QString &path, const Scale &scale, unsigned long long seed, QString *error) {
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("'%1' existe déjà.").arg(path);
        return false;
    }
    return common::db::fileops::writeNewDatabase(
        path,
        [&](const QString &scratch, QString *err) {
            sqlite3 *db = common::db::fileops::openRaw(scratch, false, err);
            if (!db)
                return false;
            const bool ok = fill(db, scale, seed, err);
            sqlite3_close(db);
            return ok;
        },
        error);
}

namespace {

// Runs the statements in order on one connection and stops at the first failure, whose message is
// joined to the SQL text that failed.
bool execAll(const QString &path, const QStringList &sql, QString *error) {
    sqlite3 *db = common::db::fileops::openRaw(path, false, error);
    if (!db)
        return false;
    bool ok = true;
    for (const QString &s : sql) {
        char *msg = nullptr;
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
            *error = QString::fromUtf8(msg ? msg : "?") + QStringLiteral(" : ") + s;
            ok = false;
        }
        sqlite3_free(msg);
        if (!ok)
            break;
    }
    sqlite3_close(db);
    return ok;
}

// Keeps the laboratories and appointments whose rowid modulo 3 is not
// `drop`, and only the products and rights of the laboratories kept.
QStringList keepTwoThirds(int drop) {
    const QString d = QString::number(drop);
    // Products and Passage rows are cut by laboratory after the laboratories themselves, so the
    // subqueries see only the ones kept; Visite rows are cut by their own rowid.
    return {QStringLiteral("PRAGMA cache_size = -262144"), QStringLiteral("BEGIN"),
            QStringLiteral("DELETE FROM \"Labo\" WHERE rowid % 3 = ") + d,
            QStringLiteral("DELETE FROM \"Visite\" WHERE rowid % 3 = ") + d,
            QStringLiteral("DELETE FROM \"Produit\" WHERE \"Labo\" NOT IN (SELECT \"Labo\" FROM \"Labo\")"),
            QStringLiteral("DELETE FROM \"Passage\" WHERE \"Labo\" NOT IN (SELECT \"Labo\" FROM \"Labo\")"),
            QStringLiteral("COMMIT")};
}

} // namespace

bool generatePair(const QString &doctorPath, const QString &secretaryPath, const Scale &scale,
                  unsigned long long seed, QString *error) {
    // One practice half as large again; each workstation keeps two thirds of it.
    Scale whole = scale;
    // Integer arithmetic: 7 laboratories become 10, and 200 become 300. Doctors, studies and
    // cancellations are not enlarged.
    whole.laboratories = scale.laboratories * 3 / 2;
    whole.appointments = scale.appointments * 3 / 2;
    whole.products = scale.products * 3 / 2;
    const QString wholePath = doctorPath + QStringLiteral(".whole");
    // An old whole file left in place would make generate refuse.
    common::db::removeDatabase(wholePath);
    if (!generate(wholePath, whole, seed, error))
        return false;
    // The secretary cancelled appointments that only the doctor's database still has.
    const QString attach = QStringLiteral("ATTACH '%1' AS whole").arg(QString(wholePath).replace('\'', "''"));
    // Rows with rowid % 3 = 0 are the ones keepTwoThirds(0) removes from the secretary's copy and
    // keepTwoThirds(1) leaves in the doctor's, at most scale.cancellations of them. The hour is
    // left out because Visite_Tmp has no such column.
    const QString cancelled = QStringLiteral("INSERT INTO \"Visite_Tmp\" SELECT \"Medecin\", \"Labo\", \"Jour\", "
                                             "\"Mois\", \"An\", \"ProduitsPresentes\" FROM whole.\"Visite\" "
                                             "WHERE rowid % 3 = 0 LIMIT %1")
                                  .arg(scale.cancellations);
    // The doctor keeps the rows whose rowid % 3 is 0 or 2, with all the studies and the generated
    // cancellations; the secretary keeps 1 and 2.
    const QStringList doctor = keepTwoThirds(1) << QStringLiteral("VACUUM");
    // Visite_Tmp is emptied before the cancelled rows go in, so the secretary holds only those.
    const QStringList secretary = keepTwoThirds(0)
                                  << QStringLiteral("DELETE FROM \"Etude\"") << QStringLiteral("DELETE FROM \"Visite_Tmp\"")
                                  << attach << cancelled << QStringLiteral("DETACH whole") << QStringLiteral("VACUUM");
    // Both copies start from the same whole file. The && chain stops at the first failure, and the
    // whole file is removed in every case.
    const bool ok = common::db::copyDatabase(wholePath, doctorPath).ok &&
                    common::db::copyDatabase(wholePath, secretaryPath).ok && execAll(doctorPath, doctor, error) &&
                    execAll(secretaryPath, secretary, error);
    common::db::removeDatabase(wholePath);
    return ok;
}

} // namespace bench
