#pragma once
// What the pickers and searches of this library share: search patterns, the exclusion list, the
// favourites filter, the two search settings and quiet reads of a list.

#include "platform/db/database.h"

#include <QStringList>

#include <functional>

class QAbstractItemView;
class QLineEdit;

namespace brix::ui {
class CheckColumnModel;
}

namespace prendal {

// The SQL that follows LIKE :<param> in this library.
inline QString likeEscape() { return QStringLiteral(" ESCAPE '\\'"); }

// The codes of an exclusion list: text split at commas, each part reduced to its digits. Every comma
// ends a code (an empty part gives an empty code); after the last comma only a part with digits counts.
QStringList exclusion_codes(const QString& list);
// " AND <column> <> :excl_0 AND ..." for the codes of `list`, their values added to `params`; empty
// for an empty list. `column` is the caller's own column name, never user text.
QString exclusion_clause(const QString& column, const QString& list, brix::db::Params& params);

// The "Favorites Only" condition on a yes/no column, bound as :favorite: -1 lists favourites only,
// 0 every row. A flag is read as "not zero", and a missing flag (NULL) as no.
QString favoriteClause(const QString& column);
inline int favoriteParam(bool favoritesOnly) { return favoritesOnly ? -1 : 0; }

// The two settings of a search, kept in the host program's settings file under `section`.
struct SearchSettings {
    bool showFavorites = false;
    int page = 0;
};
// `pages`: how many pages the search has; a page that is no number or out of range gives page 0.
SearchSettings readSearchSettings(const QString& section, int pages);
// Failing to remember the settings is no reason to lose the user's choice: it is logged, not shown.
void writeSearchSettings(const QString& section, const SearchSettings& settings);

// The trimmed text of `column` in `row`.
QString cellText(const brix::ui::CheckColumnModel* model, int row, const QString& column);

// Database errors while a list is filtered, read again or positioned are not shown: the list keeps
// what it showed before, and the log keeps the error. Returns false when `body` failed.
bool quietly(const std::function<void()>& body);

// Up, Down, Page Up and Page Down typed in a search box move the current row of `list`: the focus
// starts in the box, and the rows are walked without leaving it.
void arrowsMoveRow(QLineEdit* box, QAbstractItemView* list);

}  // namespace prendal
