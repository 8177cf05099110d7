#pragma once
// A pick copies texts from a list into a record whose fields are narrower than the list's columns (the
// lists serve other forms too, or were filled by the earlier Windows release). A text that names what was
// picked (a lot number, a code, a value) must not be taken cut, or the record names another one: the pick
// is refused whole, naming the text that does not fit. Where a record keeps a text that only describes
// the pick (a description, a type, a source) cut to its width, the form shows it cut and checks here only
// the texts that name it.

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
