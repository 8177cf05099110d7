#pragma once
// Main form of the selectable-parameter editor: the parameters the field forms offer, with filters,
// a favourite tick per row and the dialogs that add and edit them.

#include "platform/db/database.h"

#include <QWidget>

class QComboBox;
class QTableView;

namespace Ui {
class Tlistselparmform;
}
namespace brix::ui {
class CheckColumnModel;
}

class Tlistselparmform : public QWidget {
    Q_OBJECT

public:
    // Columns of q2's rows as the grid shows them.
    enum Q2Column { colShowInfo, colFamilyDesc, colParmNm, colParmCd, colFavorite, colUnit, colSeq };

    // FormCreate: connects to the local database and lists the parameters. A database that cannot be
    // opened or read is reported; the form then shows an empty list.
    explicit Tlistselparmform(QWidget* parent = nullptr);
    ~Tlistselparmform() override;

    brix::ui::CheckColumnModel* q2() const { return m_q2; }
    QTableView* fldParmView() const;
    // The current row's trimmed code (empty without a current row).
    QString currentParmCd() const;
    // Makes the row of `parm_cd` current; false when it is not listed.
    bool locate(const QString& parm_cd);

public slots:
    void btNEWClick();
    // The grid's glyph button of `row`: edits that row.
    void bt_showparminfoClick(int row);

private:
    void FormCreate();
    void fillFamilies();
    // Reads q2 again with the current filters and stays on the same code where it is still listed.
    void reopenQ2();
    void arrangeGrid();
    void ParamCdChange();
    void OSFdescriptionChange();
    void parm_fam_cd_descChange();
    void CBShowFavoriteClick();

    Ui::Tlistselparmform* ui;
    brix::db::Connection qwtest_conn;
    brix::ui::CheckColumnModel* m_q2;
    brix::db::Params m_q2params;
    bool m_fillingFamilies = false;
};
