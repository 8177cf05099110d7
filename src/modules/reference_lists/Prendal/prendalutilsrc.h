#pragma once
// What the pickers and searches of this library share: search patterns, the exclusion list, the
// favourites filter, upper-case search boxes, the two search settings and grid positioning.

#include "platform/db/database.h"

#include <QStringList>
#include <QValidator>

#include <functional>

class QTableView;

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

// Search boxes that turn what is typed into upper case; `digitsOnly` also refuses all but 0-9.
class UpperCaseValidator : public QValidator {
public:
    explicit UpperCaseValidator(bool digitsOnly, QObject* parent = nullptr)
        : QValidator(parent), m_digitsOnly(digitsOnly)
    {
    }
    State validate(QString& input, int& pos) const override;

private:
    bool m_digitsOnly;
};

// The two settings of a search, kept in the host program's settings file under `section`.
struct SearchSettings {
    bool showFavorites = false;
    int page = 0;
};
// `pages`: how many pages the search has; a page that is no number or out of range gives page 0.
SearchSettings readSearchSettings(const QString& section, int pages);
// Failing to remember the settings is no reason to lose the user's choice: it is not reported.
void writeSearchSettings(const QString& section, const SearchSettings& settings);

// Makes the first row of `model` for which `match` holds current in `view`; false when none does.
bool goToRow(QTableView* view, const brix::ui::CheckColumnModel* model, const std::function<bool(int row)>& match);
// The first row (when there is one).
void goToFirstRow(QTableView* view, const brix::ui::CheckColumnModel* model);
// The current row of `view`, -1 when there is none.
int currentRow(const QTableView* view);

// The trimmed parameter and method codes of the view's current row; false when no row is current.
bool currentPair(const QTableView* view, const brix::ui::CheckColumnModel* model, int colParm, int colMeth,
                 QString& parm_cd, QString& meth_cd);
// The trimmed text of `column` in `row`.
QString cellText(const brix::ui::CheckColumnModel* model, int row, const QString& column);

// Shows only the columns named in `captions` (name -> caption); the query puts them in the order shown.
// Run again after every full read: a header forgets hidden sections when its model is reset.
void arrangeColumns(QTableView* view, brix::ui::CheckColumnModel* model,
                    const QList<QPair<QString, QString>>& captions);

// Puts a search form in the middle of the screen it is on.
void centreOnScreen(QWidget* w);

// Database errors while a list is filtered, read again or positioned are not shown: the list keeps
// what it showed before. Returns false when `body` failed.
bool quietly(const std::function<void()>& body);

}  // namespace prendal
