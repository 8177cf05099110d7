#include "prendalutilsrc.h"

#include "common/conndbsrc.h"
#include "platform/ini/inifile.h"
#include "platform/ui/checkcolumn.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

namespace prendal {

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

QString favoriteClause(const QString& column)
{
    return QStringLiteral("(IFNULL(%1, 0) <> 0 OR IFNULL(%1, 0) = :favorite)").arg(column);
}

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    input = input.toUpper();
    if (m_digitsOnly)
        for (const QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
    return Acceptable;
}

SearchSettings readSearchSettings(const QString& section, int pages)
{
    const brix::IniFile ini(settings_file_name());
    SearchSettings s;
    s.showFavorites = ini.readString(section, QStringLiteral("ShowFavorites"), QStringLiteral("false"))
                          .trimmed()
                          .compare(QLatin1String("true"), Qt::CaseInsensitive)
                      == 0;
    bool ok = false;
    const int page = ini.readString(section, QStringLiteral("searchdefault"), QStringLiteral("0")).trimmed().toInt(&ok);
    s.page = ok && page >= 0 && page < pages ? page : 0;
    return s;
}

void writeSearchSettings(const QString& section, const SearchSettings& settings)
{
    try {
        const brix::IniFile ini(settings_file_name());
        ini.writeString(section, QStringLiteral("ShowFavorites"),
                        settings.showFavorites ? QStringLiteral("true") : QStringLiteral("false"));
        ini.writeString(section, QStringLiteral("searchdefault"), QString::number(settings.page));
    } catch (...) {
    }
}

bool goToRow(QTableView* view, const brix::ui::CheckColumnModel* model, const std::function<bool(int row)>& match)
{
    for (int r = 0; r < model->rowCount(); ++r) {
        if (!match(r))
            continue;
        int column = 0;
        while (column < model->columnCount() && view->isColumnHidden(column))
            ++column;
        const QModelIndex index = model->index(r, column);
        view->setCurrentIndex(index);
        view->scrollTo(index);
        return true;
    }
    return false;
}

void goToFirstRow(QTableView* view, const brix::ui::CheckColumnModel* model)
{
    goToRow(view, model, [](int) { return true; });
}

int currentRow(const QTableView* view)
{
    const QModelIndex index = view->currentIndex();
    return index.isValid() ? index.row() : -1;
}

QString cellText(const brix::ui::CheckColumnModel* model, int row, const QString& column)
{
    return model->value(row, model->columnIndex(column)).toString().trimmed();
}

void arrangeColumns(QTableView* view, brix::ui::CheckColumnModel* model,
                    const QList<QPair<QString, QString>>& captions)
{
    for (int c = 0; c < model->columnCount(); ++c)
        view->setColumnHidden(c, true);
    for (const auto& [name, caption] : captions) {
        const int c = model->columnIndex(name);
        if (c < 0)
            continue;
        model->setHeaderData(c, Qt::Horizontal, caption);
        view->setColumnHidden(c, false);
    }
    view->horizontalHeader()->setStretchLastSection(true);
}

void centreOnScreen(QWidget* w)
{
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r = w->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    w->move(r.topLeft());
}

bool quietly(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}

bool currentPair(const QTableView* view, const brix::ui::CheckColumnModel* model, int colParm, int colMeth,
                 QString& parm_cd, QString& meth_cd)
{
    const int row = currentRow(view);
    if (row < 0)
        return false;
    parm_cd = model->value(row, colParm).toString().trimmed();
    meth_cd = model->value(row, colMeth).toString().trimmed();
    return true;
}

}  // namespace prendal
