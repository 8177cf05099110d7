/*
 * Helpers shared by the pickers and searches. They build parameterised SQL fragments for the
 * exclusion list and the favourites filter, read and write a search's two settings in the settings
 * file, wrap list reads so that an error is logged instead of thrown, and forward the arrow and
 * page keys from a search box to its list.
 */
#include "prendalutilsrc.h"

#include "common/conndbsrc.h"
#include "platform/ini/inifile.h"
#include "platform/logging.h"
#include "platform/ui/checkcolumn.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace prendal {

// Traced: "12a3, ,45" gives "123", "", "45", because the letter and the space are dropped and each
// comma ends a code. "1," gives only "1".
QStringList exclusion_codes(const QString& list)
{
    QStringList codes;
    QString digits;
    for (const QChar c : list) {
        if (c == QLatin1Char(',')) {
            codes << digits;
            digits.clear();
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        }
    }
    if (!digits.isEmpty())
        codes << digits;
    return codes;
}

// A code value is only ever bound as a parameter and never enters the SQL text. An empty list
// returns "" and adds nothing to params.
QString exclusion_clause(const QString& column, const QString& list, brix::db::Params& params)
{
    QString clause;
    const QStringList codes = exclusion_codes(list);
    for (int i = 0; i < codes.size(); ++i) {
        const QString name = QStringLiteral("excl_%1").arg(i);
        clause += QStringLiteral(" AND %1 <> :%2").arg(column, name);
        params.insert(name, codes.at(i));
    }
    return clause;
}

// With :favorite = 0 the second test holds for unflagged rows and the first for flagged ones, so
// every row passes. With -1, a flag of -1 or 1 passes, while 0 or NULL fails both tests.
QString favoriteClause(const QString& column)
{
    return QStringLiteral("(IFNULL(%1, 0) <> 0 OR IFNULL(%1, 0) = :favorite)").arg(column);
}

SearchSettings readSearchSettings(const QString& section, int pages)
{
    const brix::IniFile ini(settings_file_name());
    SearchSettings s;
    // Only "true" (trimmed, any case) turns favourites on; any other text, or a missing key, turns
    // them off.
    s.showFavorites = ini.readString(section, QStringLiteral("ShowFavorites"), QStringLiteral("false"))
                          .trimmed()
                          .compare(QLatin1String("true"), Qt::CaseInsensitive)
                      == 0;
    bool ok = false;
    const int page = ini.readString(section, QStringLiteral("searchdefault"), QStringLiteral("0")).trimmed().toInt(&ok);
    // With pages = 3: "2" gives page 2, and "3", "-1" or "x" give page 0.
    s.page = ok && page >= 0 && page < pages ? page : 0;
    return s;
}

void writeSearchSettings(const QString& section, const SearchSettings& settings)
{
    // Any exception is caught, including a failure to open the file.
    try {
        const brix::IniFile ini(settings_file_name());
        ini.writeString(section, QStringLiteral("ShowFavorites"),
                        settings.showFavorites ? QStringLiteral("true") : QStringLiteral("false"));
        ini.writeString(section, QStringLiteral("searchdefault"), QString::number(settings.page));
    } catch (...) {
        qCWarning(brix::log::modules()) << "remembering the search settings of" << section << "failed:"
                                        << brix::log::currentExceptionText();
    }
}

QString cellText(const brix::ui::CheckColumnModel* model, int row, const QString& column)
{
    return model->value(row, model->columnIndex(column)).toString().trimmed();
}

// Catching everything lets callers decide what a failed read leaves on screen; reopen clears the
// rows, while loadform keeps its cleared box.
bool quietly(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (...) {
        qCWarning(brix::log::modules()) << "reading a list failed, it keeps what it showed:"
                                        << brix::log::currentExceptionText();
        return false;
    }
}

namespace {
// Parented to the box, the filter is deleted with it. m_list is a QPointer, so after the list is
// destroyed the filter lets every key through.
class ArrowsToList : public QObject {
public:
    ArrowsToList(QLineEdit* box, QAbstractItemView* list) : QObject(box), m_list(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_list)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is ignored, so the numeric keypad's arrows count as plain keys;
        // Shift+Down and the like stay in the box.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (!plain)
                break;
            {
                // A copy is sent to the list, and the event is consumed so that the box does not
                // act on the key as well.
                QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(m_list, &copy);
            }
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractItemView> m_list;
};
}  // namespace

void arrowsMoveRow(QLineEdit* box, QAbstractItemView* list)
{
    box->installEventFilter(new ArrowsToList(box, list));
}

}  // namespace prendal
