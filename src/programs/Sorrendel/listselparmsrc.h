#pragma once
// Main form of the selectable-parameter editor: the parameters the field forms offer, with filters,
// a favourite tick per row and the dialogs that add and edit them.

#include "sorrendelutils.h"

#include "platform/db/database.h"

#include <QWidget>

#include <functional>
#include <memory>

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
    // opened or read is reported once; the form then shows an empty list.
    explicit Tlistselparmform(QWidget* parent = nullptr);
    ~Tlistselparmform() override;

    brix::ui::CheckColumnModel* q2() const { return m_q2; }
    QTableView* fldParmView() const;
    // The current row's trimmed code (empty without a current row).
    QString currentParmCd() const;

protected:
    void showEvent(QShowEvent* e) override;

public slots:
    void btNEWClick();
    // The grid's glyph button of `row`, Enter and a double-click on a row: edits that row.
    void bt_showparminfoClick(int row);

private:
    void FormCreate();
    void fillFamilies();
    // Reads q2 again with the current filters and stays on the same code where it is still listed,
    // else goes to the first row. A failure is shown (once while it repeats); the rows listed stay.
    void reopenQ2();
    // The same, then goes to `parm_cd` (a row just added or edited); with no code, to the first row.
    void reopenQ2At(const QString& parm_cd);
    void readQ2(const std::function<void()>& read);
    void arrangeGrid();
    void ParamCdChange();
    void OSFdescriptionChange();
    void parm_fam_cd_descChange();
    void CBShowFavoriteClick();

    std::unique_ptr<Ui::Tlistselparmform> ui;
    brix::db::Connection qwtest_conn;
    brix::ui::CheckColumnModel* m_q2;
    brix::db::Params m_q2params;
    bool m_fillingFamilies = false;
    bool m_editing = false;
    bool m_shown = false;
    sorrendel::ReadFailures m_readFailures;
};
