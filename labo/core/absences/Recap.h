#pragma once
// The printed recap of a doctor's month: the title in its box, the doctor's
// line, the grey band, the month's list, and the footer at the bottom of the
// last page. It is laid out for one paint device (its printable area and its
// fonts), in twips from the printable area's top left; the sizes are the
// printed sizes, whatever the device's resolution. Drawing it needs nothing
// but a paint device: a printer, a PDF file or an image.
#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace labo::absences {

struct MonthRecap {
    QString doctor;
    QString month; // "Mars"
    QString year;
    QStringList lines; // the month's list, in its order
    QString printedOn; // the footer
};

// "Imprimé le 16/12/2026 à 10:30".
QString printedOn(const QString &date, const QString &time);

struct RecapText {
    QPointF at; // the text's top left
    QFont font;
    QString text;
    double height = 0; // the line's height in its font
};

struct RecapPage {
    std::vector<RecapText> texts; // in printing order
    std::vector<QLineF> rules;    // the title's box
    std::vector<QRectF> bands;    // the grey band
    double bottom() const;        // of what the page holds
};

struct RecapLayout {
    QSizeF page;         // the printable area
    double penWidth = 0; // of the rules
    std::vector<RecapPage> pages;
};

inline constexpr double TwipsPerInch = 1440;

// What `recap` prints on `device`: measured with the device's own fonts, a
// page break wherever the next list line would pass the printable height,
// and the footer 200 twips above the printable area's bottom, on a page of
// its own when the list reaches down to it.
RecapLayout layoutRecap(const QPaintDevice &device, const MonthRecap &recap);

// Draws one page with a painter on any device (no scaling of its own: the
// twips become the device's pixels, fonts keep their point sizes).
void drawRecapPage(QPainter &painter, const RecapLayout &layout, size_t page);

// The whole recap, one device page a page. False when the device could not
// be painted on (no printer, a file that cannot be written).
bool printRecap(QPagedPaintDevice &device, const MonthRecap &recap);

} // namespace labo::absences
