// The real message boxes: a text as wide as it needs, and a lone "!" or "?"
// never on a line of its own.
#include "platform/widgets/QtPrompts.h"
#include "platform/widgets/RealServices.h"
#include "tests/support/WhenModal.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextLayout>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// The lines the box's label shows, as it lays its text out.
QStringList shownLines(QWidget *box) {
    // QMessageBox names its text label qt_msgbox_label; if the label is not found, no lines come
    // back and the empty check in the test fails.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    EXPECT_NE(label, nullptr);
    QStringList lines;
    if (!label)
        return lines;
    // The label's text is laid out again with its own font and inner width, one paragraph per
    // explicit newline, wrapping at word boundaries or, for an unbreakable word such as an
    // address, anywhere.
    const int width = label->contentsRect().width();
    for (const QString &paragraph : label->text().split(u'\n')) {
        QTextLayout layout(paragraph, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            // Each line is trimmed, so a sign left alone after a wrap counts as one character.
            lines << paragraph.mid(l.textStart(), l.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace

TEST(QtPrompts, MessagesKeepTheirSignsOnTheLineOfTheirWord) {
    struct Case {
        QString text;
        bool question;
        int lines; // as many as the text holds: nothing wraps; 0: long enough to wrap
    };
    const QString longName = QStringLiteral("LABORATOIRES PHARMACEUTIQUES REUNIS DU GRAND OUEST");
    const Case cases[] = {
        {QStringLiteral("ALPHA ne s'est pas présenté à son dernier RV !"), false, 1},
        {longName + QStringLiteral(" ne s'est pas présenté à son dernier RV !"), false, 0},
        {QStringLiteral("Supprimer de la liste ") + longName + QStringLiteral(", et supprimer tous ses rendez vous ?"),
         true, 0},
        {QStringLiteral("Etes vous prêt à adresser un courrier à contact.visite-medicale@laboratoires-reunis.fr ?"),
         true, 0},
        {QStringLiteral("Un fichier doit être modifié !\nRelancez le programme !"), false, 2},
    };
    platform::QtPrompts prompts(QStringLiteral("Gestion de la visite médicale"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList lines;
        // The closer is set up before the prompt because message and question block until the box
        // is done; it reads the lines while the box is shown, then closes it with Yes.
        whenModal([&](QWidget *box) {
            lines = shownLines(box);
            static_cast<QMessageBox *>(box)->done(QMessageBox::Yes);
        });
        if (c.question)
            prompts.question(c.text, {}, false, platform::MsgKind::Plain);
        else
            prompts.message(c.text, platform::MsgKind::Critical, {});
        ASSERT_FALSE(lines.isEmpty());
        // Only cases short enough not to wrap fix a line count: one for a single sentence, two for
        // text with one newline.
        if (c.lines > 0) {
            EXPECT_EQ(lines.size(), c.lines) << lines.join(u'|').toStdString();
        }
        // Every shown line must have more than two characters, which rules out a trimmed "!" or
        // "?" on its own.
        for (const QString &line : lines)
            EXPECT_TRUE(line.size() > 2) << lines.join(u'|').toStdString();
        // The last shown line must end with the text's final character, so the sign is neither
        // dropped nor moved to an earlier line.
        EXPECT_TRUE(lines.last().endsWith(c.text.right(1))) << lines.join(u'|').toStdString();
    }
}

// Every program's dialogs in French: Qt's catalogue, and what it leaves in
// English (the file dialog's "Folder").
TEST(QtPrompts, QtsOwnTextsInFrench) {
    // The default locale is saved so the guard can restore it.
    const QLocale before;
    platform::installFrenchTranslations(*qApp);
    const auto undo = qScopeGuard([&] {
        // Every translator that is a direct child of the application is removed and deleted, and
        // the locale is restored, so later tests see Qt's own texts again even after a failed
        // check.
        for (QTranslator *t : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(before);
    });
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Annuler");
    // Qt's French catalogue keeps the mnemonic ampersand in the Yes button's text.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), "&Oui");
    QFileIconProvider kinds;
    // The folder type name is the text the test's comment says Qt's catalogue leaves in English.
    EXPECT_EQ(kinds.type(QFileInfo(QDir::tempPath())), "Dossier");
    // The month name comes from the default locale, so this checks that the default locale became
    // French.
    EXPECT_EQ(QLocale().monthName(12), "décembre");
}
