#pragma once
// The masked box: a text box typed through a mask in which "#" is a digit to
// type, "\" makes the next character fixed (a fixed 9 is written "\9") and
// every other character is fixed; "_" shows in the places not yet typed.
// Its text holds the fixed characters and the "_" of the empty places, as the
// field shows it ("01 23 __ __ __"). An empty mask makes it a plain box.
// With a mask, the box is never narrower than the mask's text in its font.
#include <QLineEdit>

namespace platform {

class MaskedBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedBox(QWidget *parent = nullptr);

    // The same mask in Qt's input-mask language: "#" becomes "0" (Qt's "#"
    // takes signs too) and every fixed character Qt reads as a mask character
    // is escaped ("##h##" gives "00\h00;_").
    static QString qtMask(const QString &mask);

    void setMask(const QString &mask); // keeps what fits of the text
    QString mask() const { return mask_; }

    // Hides QLineEdit's own, which drops the empty places. setText() takes
    // either form.
    QString text() const;

protected:
    void changeEvent(QEvent *e) override;

private:
    void fitMask();
    QString mask_;
};

} // namespace platform
