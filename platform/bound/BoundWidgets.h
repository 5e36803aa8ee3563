#pragma once
// Binds Qt widgets to the bound fields of a data control. The widget shows
// the field's value for the control's current row (nothing without one); a
// change in the widget, typed by the user or set by the program, becomes the
// field's value and is written when the data control leaves the row.
// Showing a row never counts as a change. Either side may be destroyed first.
#include "common/db/DataControl.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace platform {

class Label;
class MaskedBox;

// A Qt input mask holding only its blanks counts as empty.
void bind(common::db::BoundField &field, QLineEdit *edit);
// Stores the box's text with its fixed characters and "_" places
// ("01 23 __ __ __"); a box with nothing typed stores the empty text.
void bind(common::db::BoundField &field, MaskedBox *box);
void bind(common::db::BoundField &field, QPlainTextEdit *edit);
void bind(common::db::BoundField &field, QTextEdit *edit);
void bind(common::db::BoundField &field, QCheckBox *box);
// Display only: the program changes the value through field.setText().
void bind(common::db::BoundField &field, QLabel *label);
void bind(common::db::BoundField &field, Label *label);

} // namespace platform
