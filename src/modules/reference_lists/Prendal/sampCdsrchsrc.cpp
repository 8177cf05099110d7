/*
 * A search over the national code table of one coded field. The field name is first checked
 * against a fixed list, and only then does its prefix go into the table and column names of the
 * SQL. The class implements CodeSearchDialog's hooks: readRows builds the filtered query,
 * goToCodeText jumps to a code by its beginning, and storeChoice records the chosen code. Ticks
 * are written to the table's favorite column by rowid.
 */
#include "sampCdsrchsrc.h"

#include "ui_sampCdsrchsrc.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"

using brix::db::DbError;
using brix::ui::CheckColumnModel;

namespace {
// Columns of readRows.
enum { colCode = 0, colName = 1, colFavorite = 2, colSort = 3, colKey = 4 };
}  // namespace

// tz_cd is a known field but has no caption, so it keeps the form's own title.
const QStringList& Tsamcdsrchform::knownFields()
{
    static const QStringList fields{QStringLiteral("medium_cd"),   QStringLiteral("anl_src_cd"),
                                    QStringLiteral("anl_stat_cd"), QStringLiteral("hyd_cond_cd"),
                                    QStringLiteral("samp_type_cd"), QStringLiteral("hyd_event_cd"),
                                    QStringLiteral("proto_org_cd"), QStringLiteral("tz_cd")};
    return fields;
}

QString Tsamcdsrchform::captionFor(const QString& fieldName)
{
    static const QHash<QString, QString> captions{{QStringLiteral("medium_cd"), QStringLiteral("Sample Medium")},
                                                  {QStringLiteral("anl_src_cd"), QStringLiteral("Analysis Source")},
                                                  {QStringLiteral("anl_stat_cd"), QStringLiteral("Analysis Status")},
                                                  {QStringLiteral("hyd_cond_cd"), QStringLiteral("Hydrologic Condition")},
                                                  {QStringLiteral("samp_type_cd"), QStringLiteral("Sample Type")},
                                                  {QStringLiteral("hyd_event_cd"), QStringLiteral("Hydrologic Event")},
                                                  {QStringLiteral("proto_org_cd"), QStringLiteral("Agencies")}};
    return captions.value(fieldName);
}

// Traced: " Medium_CD " is trimmed and lower-cased to "medium_cd", which is listed, and gives the
// prefix "medium". Any unlisted name throws, and the message quotes the caller's trimmed spelling.
QString Tsamcdsrchform::knownPrefix(const QString& fieldName)
{
    // The field name becomes part of the table and column names: only the known fields may.
    const QString field = fieldName.trimmed().toLower();
    if (!knownFields().contains(field))
        throw DbError(QStringLiteral("There is no code list for the field \"%1\".").arg(fieldName.trimmed()));
    return field.left(field.indexOf(QLatin1String("_cd")));
}

// Members are initialised in declaration order, so m_prefix runs knownPrefix, and a refused field
// throws before m_table is read and before ui is created.
Tsamcdsrchform::Tsamcdsrchform(const brix::db::Connection& db, const QString& fieldName, const QString& value,
                               QWidget* parent)
    : CodeSearchDialog(db, value, parent), m_parm_cd(fieldName), m_prefix(knownPrefix(fieldName)),
      m_table(m_db.checkedTable(m_prefix + QStringLiteral("_cd"))), ui(std::make_unique<Ui::Tsamcdsrchform>())
{
    ui->setupUi(this);
    const QString caption = captionFor(fieldName);
    if (!caption.isEmpty())
        setWindowTitle(caption);

    // The writer's key column is row_key (colKey = 4), which is the table's rowid.
    const brix::db::Connection conn = m_db;
    wire({ui->PageControl1, ui->fxd_va, ui->code_desc, ui->CBShowFavorite, ui->cxGrid1, ui->btSelect, ui->btCancel},
         {{QStringLiteral("fxd_va"), QStringLiteral("Code")},
          {QStringLiteral("fxd_nm"), QStringLiteral("Description")},
          {QStringLiteral("favorite"), QStringLiteral("Favorite")}},
         false, colFavorite, colKey,
         CheckColumnModel::updateWriter([conn] { return conn; }, m_table, QStringLiteral("favorite"),
                                        QStringLiteral("rowid")));
}

Tsamcdsrchform::~Tsamcdsrchform() = default;

// For medium_cd the query reads medium_cd, medium_nm and medium_srt_nu from the table that
// checkedTable returned. filters must bind :fxd_va, :fxd_nm and :favorite. IFNULL lets a row with
// a NULL code or name still be tested against the pattern, as empty text.
brix::db::RowSet Tsamcdsrchform::readRows(const brix::db::Params& filters) const
{
    const QString& p = m_prefix;
    const QString sql =
        QStringLiteral("SELECT t.[%2_cd] AS fxd_va, t.[%2_nm] AS fxd_nm, t.favorite AS favorite, "
                       "t.[%2_srt_nu] AS sort_num, t.rowid AS row_key FROM [%1] t "
                       "WHERE IFNULL(t.[%2_cd], '') LIKE :fxd_va%3 AND IFNULL(t.[%2_nm], '') LIKE :fxd_nm%3 AND %4 "
                       "ORDER BY t.[%2_srt_nu], t.rowid")
            .arg(m_table, p, prendal::likeEscape(), prendal::favoriteClause(QStringLiteral("t.favorite")));
    return m_db.select(sql, filters);
}

bool Tsamcdsrchform::goToCodeText(const QString& codeText)
{
    // This is a prefix match in list order: "w" makes the first row whose code begins with w or W
    // current.
    return brix::ui::goToRow(ui->cxGrid1, [this, codeText](int row) {
        return m_model->value(row, colCode).toString().trimmed().startsWith(codeText, Qt::CaseInsensitive);
    });
}

void Tsamcdsrchform::storeChoice(int row)
{
    // The code is read from the chosen row's column 0 and trimmed, so out_va never carries padding
    // from the table.
    m_out_va = m_model->value(row, colCode).toString().trimmed();
}

#include "moc_sampCdsrchsrc.cpp"
