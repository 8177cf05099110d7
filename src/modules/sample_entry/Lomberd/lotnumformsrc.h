#pragma once
// The lots of reagents and standards used for one water-quality sample: preservatives, blank waters,
// filters, spikes, other lots and the TPCN filters with their filtered volume. The chosen lots are kept
// per form location in qw_sample_lotum; the spike, filter and TPCN lots and the volume also in the
// sample's qw_sample_lots row; and the preservative, blank-water and filter lots that the sample's
// parameter map places on the form also as field parameters at their locations.

#include "common/qwtypes.h"
#include "platform/ui/editwindow.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace Ui {
class TlotNumForm;
}
namespace brix::ui {
class ButtonEdit;
}
class QLabel;

// One lot of the form (a row of the memory table m1), keyed by its location.
struct LotRow {
    QString parm_form_loc, lotnum_std_va, lotnum_ser_no, lotnum_ty_nm, lotnum_exp_dt, lotnum_prep_dt,
        lotnum_yarb_id_no, Zell_ID, lotnum_lb_nm, lotnum_desc;
};

class TlotNumForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit TlotNumForm(QWidget* parent = nullptr);
    ~TlotNumForm() override;

    // Shows the lots of sample `id`; with another `source`, the lots of `source` to be taken over by `id`
    // (import mode).
    void loadform(int id, int source);
    // Writes the form to the edited sample in one transaction. False, with the reason shown and the
    // entries kept, when nothing was stored.
    bool save_lot_form(clonemodetype mode);

    // The lots the form holds, in the order they were loaded or chosen.
    const QList<LotRow>& lots() const { return m1; }

protected:
    // An import not yet saved: Cancel lets it go and closes at once.
    bool cancelClosesAtOnce() const override { return clonemode == cclone; }
    // Cancel (and Escape, after its question): an import is let go and the form closes; changes to the
    // sample's own lots are put back.
    void cancelEdit() override;
    // Escape does Cancel's work; the close box with changes pending leaves once the user lets them go.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct LotField {
        brix::ui::ButtonEdit* field;
        QLabel* label;
        QString family;   // the lot family of the lot list
        bool lotParm;     // the lot is also a field parameter at its location (acid, blank, filter0)
        bool showYarb;    // the field shows the lot's national id, else its serial number
        bool other;       // the label takes the lot's description
        QString designLabel;
    };

    void btSaveReadingsClick();
    void CLONE1Click();
    void lotButtonClick(const LotField& lot);
    void fieldChanged();
    void fieldExit(brix::ui::ButtonEdit* field);
    void fieldDelete(const LotField& lot);

    void clear_lot_form();
    bool pick_lot_number(const LotField& lot, QString& shown, QString& description);
    void paint_lot_fields(clonemodetype mode);
    void show_lot_panels();
    int lotRowOf(const QString& loc) const;  // -1 when m1 has none
    const LotField* lotFieldOf(const QString& loc) const;
    QList<brix::ui::ButtonEdit*> buttonEdits() const;

    std::unique_ptr<Ui::TlotNumForm> ui;
    QList<LotField> m_lotFields;
    QList<LotRow> m1;
    QHash<QString, QString> m_parmCd;  // the parameter code of a lot-parameter location (lower case)

    clonemodetype clonemode = cedit;
    int qw_sample_id = 0;
    int clone_qw_sample_id = 0;
    int use_qw_sample_id = 0;
};
