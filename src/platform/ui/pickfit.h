#pragma once
// A pick copies texts from a list into a record whose fields are narrower than the list's columns (the
// lists serve other forms too, or were filled by the earlier Windows release). A text the record would
// keep cut must not be taken, or the form shows one value and the record stores another: the pick is
// refused whole, naming the text that does not fit.

#include <QList>
#include <QString>

class QWidget;

namespace brix::ui {

// One text of a pick, what the user calls its field, and the characters the record keeps of it.
struct PickedText {
    QString field;
    QString text;
    int width;
};

// The refusal of a pick whose `text` is longer than the `width` characters `holder` keeps for `field`
// ("a lab request", "a microbiology count").
QString pickTooLongMessage(const QString& field, const QString& text, int width, const QString& holder);

// True when every text fits its width; otherwise false, the first that does not fit named in an error box
// over `parent`.
bool pickFits(QWidget* parent, const QString& holder, const QList<PickedText>& picked);

}  // namespace brix::ui
