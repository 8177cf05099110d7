/*
 * Checks each text of a pick against the width its record keeps for it, and refuses the whole pick
 * at the first one too long, in one error box worded by pickTooLongMessage.
 */
#include "platform/ui/pickfit.h"

#include "platform/ui/messagebox.h"

namespace brix::ui {

QString pickTooLongMessage(const QString& field, const QString& text, int width, const QString& holder)
{
    return QStringLiteral("%1 \"%2\" is longer than the %3 characters %4 holds for it (it has %5), so it was not taken.\n"
                          "Shorten it in the list, or pick another.")
        .arg(field, text)
        .arg(width)
        .arg(holder)
        .arg(text.size());
}

bool pickFits(QWidget* parent, const QString& holder, const QList<PickedText>& picked)
{
    for (const PickedText& p : picked) {
        // A text exactly as long as its width still fits.
        if (p.text.size() <= p.width)
            continue;
        MessageBox::error(parent, pickTooLongMessage(p.field, p.text, p.width, holder));
        return false;
    }
    return true;
}

}  // namespace brix::ui
