#include "platform/widgets/RealServices.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <utility>

namespace platform {

RealServices::RealServices(const QString &programTitle) : prompts_(programTitle) {}

Services RealServices::services() { return Services{&prompts_, &launcher_, &clock_, &dateStyle_, &printing_}; }

namespace {

// What Qt's own French catalogue leaves in English: the kinds of entries the
// file dialog lists ("Folder").
class MissingFrench : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override {
        static const std::pair<const char *, const char *> words[] = {
            {"Folder", "Dossier"}, {"Drive", "Lecteur"}, {"Shortcut", "Raccourci"}, {"Unknown", "Inconnu"}};
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            for (const auto &[english, french] : words)
                if (qstrcmp(source, english) == 0)
                    return QString::fromUtf8(french);
        return {};
    }
};

} // namespace

void installFrenchTranslations(QApplication &app) {
    app.installTranslator(new MissingFrench(&app));
    auto *tr = new QTranslator(&app);
    if (tr->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(tr);
    else
        delete tr;
    // Qt's own texts that follow the language rather than a catalogue (the
    // file dialog's kinds of files, the calendar's names) in French too. The
    // session's date style, which Labo checks, is the system locale's: unchanged.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

} // namespace platform
