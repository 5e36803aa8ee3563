// The printed recap laid out for a device: its lines, its page breaks and its
// footer, in printed sizes whatever the device's resolution.
#include "labo/core/absences/Recap.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace labo::absences;

namespace {

MonthRecap month(int count) {
    MonthRecap r{QStringLiteral("DR MARTIN"), QStringLiteral("Mars"), QStringLiteral("2004"), {},
                 printedOn(QStringLiteral("16/12/2026"), QStringLiteral("10:30"))};
    for (int i = 0; i < count; ++i)
        r.lines << QStringLiteral(" %1      LABO %2").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0'));
    return r;
}

// An A4 portrait page of a PDF writer, with its own margins.
struct A4 {
    QBuffer out;
    QPdfWriter pdf{&out};
    A4() {
        out.open(QIODevice::WriteOnly);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Portrait);
    }
};

} // namespace

TEST(RecapTest, TheEmptyMonthPrintsItsHeaderAndFooterOnOnePage) {
    A4 a4;
    const RecapLayout l = layoutRecap(a4.pdf, month(0));
    ASSERT_EQ(l.pages.size(), 1u);
    const RecapPage &p = l.pages[0];
    const double W = l.page.width(), H = l.page.height();
    EXPECT_NEAR(W, (210 - 2 * 3.53) / 25.4 * 1440, 30); // A4 less the writer's margins
    QStringList texts;
    for (const RecapText &t : p.texts)
        texts << t.text;
    EXPECT_EQ(texts, (QStringList{"RECAPITULATIF des RENDEZ-VOUS", "DR MARTIN", "   -   mois de Mars  2004",
                                  "          0 laboratoire(s)", "Imprimé le 16/12/2026 à 10:30"}));

    // The title centred on the page, its box 200 twips beyond it, from 50
    // above its top to 400 below.
    const RecapText &title = p.texts[0];
    EXPECT_EQ(title.font.pointSizeF(), 14);
    EXPECT_TRUE(title.font.bold());
    const double width = W - 2 * title.at.x();
    ASSERT_EQ(p.rules.size(), 4u);
    const QLineF &top = p.rules[1], &bottom = p.rules[0];
    EXPECT_NEAR(top.p2().x(), title.at.x() - 200, 1);
    EXPECT_NEAR(top.p1().x(), title.at.x() + width + 200, 1);
    EXPECT_NEAR(top.y1(), title.at.y() - 50, 1);
    EXPECT_NEAR(bottom.y1(), title.at.y() + 400, 1);
    EXPECT_GT(title.at.y(), 0);

    // The doctor's line at the header's left, its pieces one after the other.
    const RecapText &name = p.texts[1], &month = p.texts[2], &count = p.texts[3];
    EXPECT_EQ(name.at.x(), 400);
    EXPECT_TRUE(name.font.underline());
    EXPECT_FALSE(month.font.underline());
    EXPECT_EQ(count.font.pointSizeF(), 10);
    EXPECT_GT(month.at.x(), name.at.x());
    EXPECT_GT(count.at.x(), month.at.x());
    EXPECT_EQ(name.at.y(), count.at.y());
    EXPECT_GT(name.at.y(), bottom.y1());

    // The grey band below it, across the page; the footer at the bottom.
    ASSERT_EQ(p.bands.size(), 1u);
    EXPECT_GE(p.bands[0].top(), name.at.y() + name.height + 100 - 1);
    EXPECT_NEAR(p.bands[0].height(), 200, 1);
    EXPECT_EQ(p.bands[0].left(), 400);
    EXPECT_NEAR(p.bands[0].right(), W, 1);
    const RecapText &footer = p.texts.back();
    EXPECT_EQ(footer.font.pointSizeF(), 8);
    EXPECT_NEAR(footer.at.y(), H - 200, 0.01);
    EXPECT_LE(footer.at.y() + footer.height, H);
}

TEST(RecapTest, ALongMonthRunsOnToFurtherPagesAndTheFooterNeverOverprintsIt) {
    A4 a4;
    const RecapLayout l = layoutRecap(a4.pdf, month(120));
    ASSERT_GE(l.pages.size(), 2u);
    const double H = l.page.height();
    QStringList lines;
    for (size_t i = 0; i < l.pages.size(); ++i) {
        const RecapPage &p = l.pages[i];
        for (const RecapText &t : p.texts) {
            EXPECT_LE(t.at.y() + t.height, H + 0.01) << "page " << i << ": " << t.text.toStdString();
            if (t.at.x() == 3000)
                lines << t.text;
        }
        if (i > 0) {
            EXPECT_EQ(p.texts.front().at.y(), 0); // a new page starts at its top
        }
    }
    EXPECT_EQ(lines, month(120).lines); // every line once, in the list's order
    EXPECT_EQ(l.pages[1].texts.front().text, month(120).lines[int(l.pages[0].texts.size()) - 4]);

    // Whatever the count, the footer stays under the last line, on a page of
    // its own when the list reaches it.
    bool alone = false;
    for (int n = 1; n <= 130; ++n) {
        const RecapLayout m = layoutRecap(a4.pdf, month(n));
        const RecapPage &last = m.pages.back();
        const RecapText &footer = last.texts.back();
        ASSERT_EQ(footer.text, month(n).printedOn);
        for (size_t k = 0; k + 1 < last.texts.size(); ++k)
            EXPECT_LE(last.texts[k].at.y() + last.texts[k].height, footer.at.y()) << n << " lines";
        if (last.texts.size() == 1) {
            alone = true;
            EXPECT_GT(m.pages[m.pages.size() - 2].bottom(), footer.at.y()) << n << " lines";
        }
    }
    EXPECT_TRUE(alone) << "some count fills the last page down to the footer";
}

TEST(RecapTest, SizesArePrintedSizesWhateverTheResolution) {
    A4 a4; // 1200 dpi
    const RecapLayout fine = layoutRecap(a4.pdf, month(40));
    // The same printable area on a 150-dpi image.
    QImage image(int(fine.page.width() * 150 / 1440), int(fine.page.height() * 150 / 1440), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(150 / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(150 / 0.0254 + 0.5));
    const RecapLayout coarse = layoutRecap(image, month(40));
    ASSERT_EQ(coarse.pages.size(), fine.pages.size());
    const RecapText &a = fine.pages[0].texts[0], &b = coarse.pages[0].texts[0];
    EXPECT_NEAR(b.height, a.height, a.height * 0.05);
    EXPECT_NEAR(b.at.x(), a.at.x(), 100);
    // 14 points are 280 twips of type; the line a little more.
    EXPECT_GT(a.height, 280);
    EXPECT_LT(a.height, 400);

    // Drawn on the image: the band grey, the title's box black, the rest white.
    image.fill(Qt::white);
    QPainter p(&image);
    drawRecapPage(p, coarse, 0);
    p.end();
    const auto px = [](QPointF t) { return QPoint(int(t.x() * 150 / 1440), int(t.y() * 150 / 1440)); };
    EXPECT_EQ(image.pixelColor(px(coarse.pages[0].bands[0].center())), QColor(200, 200, 200));
    const QLineF top = coarse.pages[0].rules[1];
    EXPECT_EQ(image.pixelColor(px(top.center())), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(px(QPointF(200, 200))), QColor(Qt::white));
}
