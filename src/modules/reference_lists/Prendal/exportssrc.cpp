// The parameter pickers and the code searches: each entry shows one modal list and hands back what the
// user chose. Outputs are written only when the user confirmed (-1); Cancel, closing the window or a
// failure leave them as they were and return 0.

#include "HARVparamcodesrchsrc.h"
#include "PrmCdsrchsrc.h"
#include "agencycodesrchsrc.h"
#include "getfieldparamformsrc.h"
#include "loadfieldparamformsrc.h"
#include "loadmbparamformsrc.h"
#include "sampCdsrchsrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Prendal.h"
#include "platform/loader/entry.h"
#include "windowsrc.h"

#include <QApplication>

#include <memory>

using brix::db::Connection;

namespace {

// One search as every entry runs it: `make` builds and prepares the form over the local database;
// it is shown modally over the caller's window; on Select or OK `take` copies the choice to the
// caller's outputs (false when there is nothing to take) and the entry gives -1.
template <typename Make, typename Take>
int runSearch(Make&& make, Take&& take)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        const auto form = make(open_local_db(), parent);
        form->setWindowModality(Qt::ApplicationModal);
        reflists::placeWindow(form.get(), parent);
        return form->exec() == QDialog::Accepted && take(*form) ? -1 : 0;
    });
}

// The pair of the picker's current row into the caller's texts.
bool takePair(const prendal::PairPickerDialog& form, QString& parm_cd, QString& meth_cd)
{
    QString parm, meth;
    if (!form.currentPair(parm, meth))
        return false;
    parm_cd = parm;
    meth_cd = meth;
    return true;
}

bool takeFieldPair(const Tgetfieldparamform& form, QString& parm_cd, QString& meth_cd)
{
    parm_cd = form.parm_cd();
    meth_cd = form.meth_cd();
    return true;
}

// The picker over every family, with the exclusion list stored and, when `parm_cd` is not blank, the
// caller's pair current.
std::unique_ptr<Tgetfieldparamform> allFamiliesPicker(const Connection& db, QWidget* parent, const QString& exclusions,
                                                      const QString& parm_cd, const QString& meth_cd, bool searchCode)
{
    auto form = std::make_unique<Tgetfieldparamform>(db, parent);
    form->setform_type();
    form->loadform(exclusions);
    if (!parm_cd.trimmed().isEmpty()) {
        if (searchCode)
            form->setCodeSearch(parm_cd);
        form->goToPair(parm_cd, meth_cd);
    }
    return form;
}

}  // namespace

BRIX_ENTRY int load_param(const QString& paramfamily, QString& parm_cd, QString& meth_cd, const QString& exclude_params)
{
    const QString family = paramfamily.trimmed();
    if (family.isEmpty())
        return runSearch(
            [&](const Connection& db, QWidget* parent) {
                return allFamiliesPicker(db, parent, exclude_params, parm_cd, meth_cd, false);
            },
            [&](const Tgetfieldparamform& form) { return takeFieldPair(form, parm_cd, meth_cd); });
    return runSearch(
        [&](const Connection& db, QWidget* parent) {
            auto form = std::make_unique<Tloadparamsform>(db, parent);
            form->loadform(family, exclude_params);
            if (!parm_cd.trimmed().isEmpty())
                form->goToPair(parm_cd, meth_cd);
            return form;
        },
        [&](const Tloadparamsform& form) { return takePair(form, parm_cd, meth_cd); });
}

BRIX_ENTRY int load_microbug_param(QString& parm_cd, QString& meth_cd, const QString& exclude_params)
{
    return runSearch(
        [&](const Connection& db, QWidget* parent) {
            auto form = std::make_unique<TloadMBparamsform>(db, parent);
            form->loadform(exclude_params);
            if (!parm_cd.trimmed().isEmpty())
                form->goToPair(parm_cd, meth_cd);
            return form;
        },
        [&](const TloadMBparamsform& form) { return takePair(form, parm_cd, meth_cd); });
}

BRIX_ENTRY int get_field_parm_cd(QString& parm_cd, QString& meth_cd)
{
    return runSearch(
        [&](const Connection& db, QWidget* parent) { return allFamiliesPicker(db, parent, QString(), parm_cd, meth_cd, true); },
        [&](const Tgetfieldparamform& form) { return takeFieldPair(form, parm_cd, meth_cd); });
}

BRIX_ENTRY int samp_cd_srch_full(const QString& field_name, QString& value)
{
    return runSearch(
        [&](const Connection& db, QWidget* parent) { return std::make_unique<Tsamcdsrchform>(db, field_name, value, parent); },
        [&](const Tsamcdsrchform& form) {
            value = form.out_va();
            return true;
        });
}

BRIX_ENTRY int parametersearch_full(const QString& parm_cd, QString& fxd_va, QString& fxd_nm, const QString& unused)
{
    Q_UNUSED(unused);
    return runSearch(
        [&](const Connection& db, QWidget* parent) { return std::make_unique<Tfxdparmsrchform>(db, parm_cd, fxd_va, parent); },
        [&](const Tfxdparmsrchform& form) {
            fxd_va = form.st_fxd_va();
            fxd_nm = form.st_fxd_nm();
            return true;
        });
}

BRIX_ENTRY int Harv_parametersearch_full(const QString& caption, const QString& current, QString& code)
{
    Q_UNUSED(current);
    return runSearch(
        [&](const Connection& db, QWidget* parent) { return std::make_unique<Tharvcodesrch>(db, code, caption, parent); },
        [&](const Tharvcodesrch& form) {
            code = form.param_label();
            return true;
        });
}

BRIX_ENTRY int agencysearch_full(const QString& caption, QString& agency_cd)
{
    return runSearch(
        [&](const Connection& db, QWidget* parent) { return std::make_unique<Tagencycodesrch>(db, caption, agency_cd, parent); },
        [&](const Tagencycodesrch& form) {
            agency_cd = form.agency();
            return true;
        });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&load_param), load_param_t>);
static_assert(std::is_same_v<decltype(&load_microbug_param), load_microbug_param_t>);
static_assert(std::is_same_v<decltype(&get_field_parm_cd), get_field_parm_cd_t>);
static_assert(std::is_same_v<decltype(&samp_cd_srch_full), samp_cd_srch_full_t>);
static_assert(std::is_same_v<decltype(&parametersearch_full), parametersearch_full_t>);
static_assert(std::is_same_v<decltype(&Harv_parametersearch_full), Harv_parametersearch_full_t>);
static_assert(std::is_same_v<decltype(&agencysearch_full), agencysearch_full_t>);
