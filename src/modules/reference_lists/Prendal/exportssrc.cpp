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

#include <QApplication>

namespace {

template <typename Form>
bool showModal(Form& form)
{
    form.setWindowModality(Qt::ApplicationModal);
    return form.exec() == QDialog::Accepted;
}

}  // namespace

BRIX_ENTRY int load_param(const QString& paramfamily, QString& parm_cd, QString& meth_cd, const QString& exclude_params)
{
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        const QString family = paramfamily.trimmed();
        if (family.isEmpty()) {
            Tgetfieldparamform form(db, QApplication::activeWindow());
            form.setform_type();
            form.loadform(exclude_params);
            form.goToPair(parm_cd, meth_cd);
            if (!showModal(form))
                return 0;
            parm_cd = form.parm_cd();
            meth_cd = form.meth_cd();
            return -1;
        }
        Tloadparamsform form(db, QApplication::activeWindow());
        form.loadform(family, exclude_params);
        if (!parm_cd.trimmed().isEmpty())
            form.goToPair(parm_cd, meth_cd);
        if (!showModal(form))
            return 0;
        QString parm, meth;
        if (!form.currentPair(parm, meth))
            return 0;
        parm_cd = parm;
        meth_cd = meth;
        return -1;
    });
}

BRIX_ENTRY int load_microbug_param(QString& parm_cd, QString& meth_cd, const QString& exclude_params)
{
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        TloadMBparamsform form(db, QApplication::activeWindow());
        form.loadform(exclude_params);
        if (!parm_cd.trimmed().isEmpty())
            form.goToPair(parm_cd, meth_cd);
        if (!showModal(form))
            return 0;
        QString parm, meth;
        if (!form.currentPair(parm, meth))
            return 0;
        parm_cd = parm;
        meth_cd = meth;
        return -1;
    });
}

BRIX_ENTRY int get_field_parm_cd(QString& parm_cd, QString& meth_cd)
{
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        Tgetfieldparamform form(db, QApplication::activeWindow());
        form.setform_type();
        form.loadform(QString());
        if (!parm_cd.trimmed().isEmpty()) {
            form.setCodeSearch(parm_cd);
            form.goToPair(parm_cd, meth_cd);
        }
        if (!showModal(form))
            return 0;
        parm_cd = form.parm_cd();
        meth_cd = form.meth_cd();
        return -1;
    });
}

BRIX_ENTRY int samp_cd_srch_full(const QString& field_name, QString& value)
{
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        Tsamcdsrchform form(db, field_name, value, QApplication::activeWindow());
        if (!showModal(form))
            return 0;
        value = form.out_va();
        return -1;
    });
}

BRIX_ENTRY int parametersearch_full(const QString& parm_cd, QString& fxd_va, QString& fxd_nm, const QString& unused)
{
    Q_UNUSED(unused);
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        Tfxdparmsrchform form(db, parm_cd, fxd_va, QApplication::activeWindow());
        if (!showModal(form))
            return 0;
        fxd_va = form.st_fxd_va();
        fxd_nm = form.st_fxd_nm();
        return -1;
    });
}

BRIX_ENTRY int Harv_parametersearch_full(const QString& caption, const QString& current, QString& code)
{
    Q_UNUSED(current);
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        Tharvcodesrch form(db, code, caption, QApplication::activeWindow());
        if (!showModal(form))
            return 0;
        code = form.param_label();
        return -1;
    });
}

BRIX_ENTRY int agencysearch_full(const QString& caption, QString& agency_cd)
{
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        Tagencycodesrch form(db, caption, agency_cd, QApplication::activeWindow());
        if (!showModal(form))
            return 0;
        agency_cd = form.agency();
        return -1;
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
