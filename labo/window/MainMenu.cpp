#include "labo/window/MainMenu.h"

#include "common/Paths.h"

#include <QDir>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>

namespace labo {

namespace mp = menupos;

QIcon ChargeIcone(const QString &programDir, QStringView name) {
    QImageReader reader(QDir(programDir).filePath(common::files::Icones + u'/' + name.toString()));
    QIcon icon;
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

void applyLook(platform::MenuBar &bar) {
    QPalette pal = bar.widget()->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, Qt::white);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(192, 192, 192));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    // Menus are windows of their own: palette and font do not reach them from the bar.
    bar.widget()->setPalette(pal);
    bar.widget()->setFont(font);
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
            icon = ChargeIcone(programDir, e.icon);
        bar.add(e.parent.toString(), e.key.toString(), e.style, e.caption.toString(), icon);
    }
    bar.setEnabled(mp::keyRVmois, false);
    applyLook(bar);
}

QString captionEtudes(const QString &medecin) {
    return QStringLiteral("Etudes en cours  [") + platform::MenuBar::literal(medecin) + u']';
}

QString captionMedecinAlerte(const QString &medecin) {
    return QStringLiteral("&Médecin concerné par l'alerte [actuellement ") +
           platform::MenuBar::literal(medecin) + u']';
}

void AdapteMenuAuDemarrage(platform::MenuBar &bar, const MenuDemarrage &d) {
    if (d.rvAnnules)
        bar.setEnabled(mp::keyPurgerRV, true);

    if (!d.medecinIni) {
        bar.setEnabled(mp::keyGenerer, false);
        bar.setEnabled(mp::keySelectMedecin, false);
    }
    bar.setChecked(mp::keyEnregistreHRV, d.EnregistreHeureRV == 1);
    bar.setChecked(mp::keyInterface, d.InterfaceColoree == 1);

    // A recorded start-up doctor that the list no longer holds is no doctor.
    if (d.MedecinLancement >= 0 && d.MedecinLancement < d.nbMedecins)
        bar.setChecked(mp::keySelectMedecin, true);
    if (d.SansConfirmation == 1)
        bar.setChecked(mp::keySupprimeMess, true);

    if (d.Poste == 0) {
        bar.setEnabled(mp::keyBudgets, false);
        bar.setVisible(mp::sepNIVORBase, false);
        bar.setVisible(mp::keyNIVORBase, false);
        bar.setEnabled(mp::keyEtudes, false);
    } else if (d.Poste == 1) {
        bar.setVisible(mp::keySource, false);
    }

    if (d.medecinAlerte)
        bar.setCaption(mp::keyMedecinAlerte, captionMedecinAlerte(*d.medecinAlerte));
    else
        bar.setEnabled(mp::keyGenerer, false);

    bar.setChecked(mp::keyGenerer, d.alerteDemarrage);
}

} // namespace labo
