/*
 * Builds the main menu bar from the kMenu table and applies the start-up's item states to it.
 * Picture items get an icon engine that reads their file only when the icon is first painted or
 * queried, so building the bar reads no images. FaitMenu adds the entries in table order, disables
 * the month's appointments item, and then gives the bar and its submenus a white palette, grey
 * disabled text, a fixed font and a fixed height. adaptMenuAtStartup only sets enabled, checked,
 * visible and caption states from a MenuAtStartup.
 */
#include "labo/window/MainMenu.h"

#include "common/Paths.h"
#include "platform/widgets/VbLook.h"

#include <QDir>
#include <QIconEngine>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>

namespace labo {

namespace mp = menupos;

QIcon loadIcon(const QString &programDir, QStringView name) {
    QImageReader reader(QDir(programDir).filePath(common::files::Icones + u'/' + name.toString()));
    QIcon icon;
    // Every image of a multi-image file is added to the one icon, so QIcon can choose the nearest
    // size. A missing file gives a null first image and so a null icon.
    for (;;) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
        if (!reader.jumpToNextImage())
            break;
    }
    return icon;
}

namespace {

// A menu picture read from its file only when first shown or asked about:
// the menus' pictures are not needed before a menu opens.
class PictureFile : public QIconEngine {
public:
    PictureFile(QString programDir, QString name) : dir_(std::move(programDir)), name_(std::move(name)) {}
    // The copy carries the directory, the name and any icon already read, so a clone of an engine
    // that has read its file does not read it again.
    QIconEngine *clone() const override { return new PictureFile(*this); }
    void paint(QPainter *p, const QRect &r, QIcon::Mode m, QIcon::State s) override {
        icon().paint(p, r, Qt::AlignCenter, m, s);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode m, QIcon::State s) override { return icon().pixmap(size, m, s); }
    QSize actualSize(const QSize &size, QIcon::Mode m, QIcon::State s) override {
        return icon().actualSize(size, m, s);
    }
    QList<QSize> availableSizes(QIcon::Mode m, QIcon::State s) override { return icon().availableSizes(m, s); }
    bool isNull() override { return icon().isNull(); }

private:
    // read_ is set even when the result is null, so a missing file is tried once and not on every
    // paint.
    const QIcon &icon() {
        if (!read_) {
            icon_ = loadIcon(dir_, name_);
            read_ = true;
        }
        return icon_;
    }
    QString dir_, name_;
    QIcon icon_;
    bool read_ = false;
};

void applyLook(platform::MenuBar &bar) {
    QPalette pal = bar.widget()->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, Qt::white);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(192, 192, 192));
    // The family the window's own controls are given for it: no font of
    // its own to look up and load.
    const QFont font = platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25);
    // Menus are windows of their own: palette and font do not reach them from the bar.
    bar.widget()->setPalette(pal);
    bar.widget()->setFont(font);
    // Positions start at 1, and a position without a submenu gives null and is skipped.
    for (int pos = 1; pos <= bar.count(); ++pos)
        if (QMenu *m = bar.submenu(pos)) {
            m->setPalette(pal);
            m->setFont(font);
        }
    // 270 twips.
    bar.widget()->setFixedHeight(270 * bar.widget()->logicalDpiY() / 1440);
}

} // namespace

void FaitMenu(platform::MenuBar &bar, const QString &programDir) {
    for (const MenuEntry &e : kMenu) {
        QIcon icon;
        if (e.style == MenuStyle::Picture)
            icon = QIcon(new PictureFile(programDir, e.icon.toString()));
        bar.add(e.parent.toString(), e.key.toString(), e.style, e.caption.toString(), icon);
    }
    bar.setEnabled(mp::keyRVmois, false);
    applyLook(bar);
}

QString studiesCaption(const QString &doctor) {
    return QStringLiteral("Etudes en cours  [") + platform::MenuBar::literal(doctor) + u']';
}

QString alertDoctorCaption(const QString &doctor) {
    return QStringLiteral("&Médecin concerné par l'alerte [actuellement ") +
           platform::MenuBar::literal(doctor) + u']';
}

void adaptMenuAtStartup(platform::MenuBar &bar, const MenuAtStartup &d) {
    if (d.cancelledAppointments)
        bar.setEnabled(mp::keyPurgerRV, true);

    // keyGenerer may also be disabled below when there is no alert doctor, and nothing in this
    // function enables it again.
    if (!d.doctorsFile) {
        bar.setEnabled(mp::keyGenerer, false);
        bar.setEnabled(mp::keySelectMedecin, false);
    }
    bar.setChecked(mp::keyEnregistreHRV, d.EnregistreHeureRV == 1);
    bar.setChecked(mp::keyInterface, d.InterfaceColoree == 1);

    // A recorded start-up doctor that the list no longer holds is no doctor.
    if (d.MedecinLancement >= 0 && d.MedecinLancement < d.doctorCount)
        bar.setChecked(mp::keySelectMedecin, true);
    if (d.SansConfirmation == 1)
        bar.setChecked(mp::keySupprimeMess, true);

    // A Poste of anything other than 0 or 1 leaves all of these items as they were built.
    if (d.Poste == 0) {
        bar.setEnabled(mp::keyBudgets, false);
        bar.setVisible(mp::sepNIVORBase, false);
        bar.setVisible(mp::keyNIVORBase, false);
        bar.setEnabled(mp::keyEtudes, false);
    } else if (d.Poste == 1) {
        bar.setVisible(mp::keySource, false);
    }

    // Without an alert doctor the generation item is disabled, but its check still follows
    // alertAtLogOn below.
    if (d.alertDoctor)
        bar.setCaption(mp::keyMedecinAlerte, alertDoctorCaption(*d.alertDoctor));
    else
        bar.setEnabled(mp::keyGenerer, false);

    bar.setChecked(mp::keyGenerer, d.alertAtLogOn);
}

} // namespace labo
