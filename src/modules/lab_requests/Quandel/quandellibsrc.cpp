/*
 * Opens the lab-request editors, the template chooser and the import dialog modally, and holds the
 * database routines that add and delete template names and copy a template's requests into a
 * sample. Results follow a -1 for yes and 0 for no convention. The copy reads LU_ZELLASR's columns
 * at run time, so a column added to that table is carried along without a change here.
 */
#include "quandellibsrc.h"

#include "TemplateASRsrc.h"
#include "ZellAsrFormsrc.h"
#include "dm1src.h"
#include "importasrformsrc.h"

#include "common/conndbsrc.h"
#include "common/zellasrsrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

using brix::db::Connection;
using brix::db::Transaction;
using brix::ui::MessageBox;

int edit_asr(QWidget* parent, int ASRIndex)
{
    // The record is cleared before the editor is bound to it.
    Tzellasr record;
    record.clear();
    TZellAsrForm form(&record, parent);
    // ASRIndex is set before loadform, which works from it.
    form.ASRIndex = ASRIndex;
    form.loadform();
    form.placeOver(parent);
    return brix::ui::runModal(form) == QDialog::Accepted ? -1 : 0;
}

int add_sample_asr(QWidget* parent, int qw_sample_id)
{
    Tzellasr record;
    record.clear();
    TZellAsrForm form(&record, parent);
    // The owner is passed as the sample id in text form.
    form.setOwner(QString::number(qw_sample_id));
    form.fill_form();
    form.open_lists();
    form.setform();
    form.placeOver(parent);
    brix::ui::runModal(form);
    // The first Save stores the request; whichever way the editor closed, a stored request stays.
    return form.ASRIndex != 0 ? -1 : 0;
}

int select_asr_template(QWidget* parent, int* template_id)
{
    Tdm1 dm;
    TSelectTemplateForm form(&dm, parent);
    brix::ui::centreOver(&form, parent);
    // A cancel or an id of 0 or less returns 0 and leaves *template_id untouched; a null pointer
    // is allowed.
    if (brix::ui::runModal(form) != QDialog::Accepted || form.template_id <= 0)
        return 0;
    if (template_id)
        *template_id = form.template_id;
    return -1;
}

int import_asr_from_template(QWidget* parent, int qw_sample_id)
{
    TImportAsrForm form(parent);
    brix::ui::centreOver(&form, parent);
    form.loadform(qw_sample_id);
    brix::ui::runModal(form);
    // Returns -1 whatever the user did in the dialog.
    return -1;
}

int add_asr_template_name(const QString& name, int* template_id)
{
    // Trimming comes before both the lookup and the insert, so " A " and "A" count as the same
    // name; a name that is empty after trimming adds nothing.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    try {
        const Connection db = open_local_db();
        Transaction tr(db);
        // When the name is found, the function returns 0 before the commit is reached.
        if (db.scalar(QStringLiteral("SELECT template_id FROM LU_ZELLASR_TEMPLATEID WHERE TEMPLATEID = :n"),
                      {{QStringLiteral("n"), trimmed}})
                .isValid())
            return 0;
        db.exec(QStringLiteral("INSERT INTO LU_ZELLASR_TEMPLATEID (TEMPLATEID) VALUES (:n)"), {{QStringLiteral("n"), trimmed}});
        // The new id is read right after the insert, before the commit.
        const int id = int(db.lastInsertId());
        tr.commit();
        if (template_id)
            *template_id = id;
        return -1;
    } catch (const brix::db::DbError& e) {
        qCWarning(brix::log::modules()) << "template name" << trimmed << "not added:" << e.message();
        return 0;
    }
}

// Nothing is caught here, so a database error leaves this function as an exception.
int delete_asr_template(QWidget* parent, int template_id)
{
    const Connection db = open_local_db();
    Transaction tr(db);
    // If any request still refers to the template, the user is told, the template is kept and the
    // result is 0.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM LU_ZELLASR WHERE template_id = :t"), {{QStringLiteral("t"), template_id}}).toInt() > 0) {
        MessageBox::error(parent, QStringLiteral("ERROR: Template must be empty before it can be deleted. Please delete any "
                                                 "existing ASRs and try again"));
        return 0;
    }
    db.exec(QStringLiteral("DELETE FROM LU_ZELLASR_TEMPLATEID WHERE template_id = :t"), {{QStringLiteral("t"), template_id}});
    tr.commit();
    return -1;
}

int add_template_asr(QWidget* parent, const QString& template_name)
{
    Tzellasr record;
    record.clear();
    TTemplateZellAsrForm form(&record, parent);
    form.setOwner(template_name.trimmed());
    form.fill_form();
    form.open_lists();
    form.setform();
    form.placeOver(parent);
    // The editor stores the request itself, on Save or on CLOSE, and says why when it cannot.
    brix::ui::runModal(form);
    // Returns -1 whether or not the editor stored the request.
    return -1;
}

int edit_template_asr(QWidget* parent, int ASRIndex)
{
    Tzellasr record;
    record.clear();
    TTemplateZellAsrForm form(&record, parent);
    form.ASRIndex = ASRIndex;
    form.loadform();
    form.placeOver(parent);
    brix::ui::runModal(form);
    return -1;
}

namespace {

// Lists the columns of LU_ZELLASR without ASRIndex, template_id and qw_sample_id (matched without
// regard to case), dropping any name isPlainIdentifier rejects, because the names are pasted into
// SQL text. For example, the columns ASRIndex, template_id, qw_sample_id, Description and UserCode
// give "Description, UserCode".
QStringList requestColumns(const Connection& db)
{
    QStringList names;
    const brix::db::RowSet info = db.select(QStringLiteral("PRAGMA table_info(LU_ZELLASR)"));
    for (int i = 0; i < info.count(); ++i) {
        const QString name = info.text(i, QStringLiteral("name"));
        if (name.compare(QLatin1String("ASRIndex"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("template_id"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("qw_sample_id"), Qt::CaseInsensitive) != 0 && brix::db::isPlainIdentifier(name))
            names << name;
    }
    return names;
}

}  // namespace

int import_template_asrs(int qw_sample_id, int template_id)
{
    const Connection db = open_local_db();
    const QStringList columns = requestColumns(db);
    const QString list = columns.join(QStringLiteral(", "));
    // The template's request ids are read once, in ASRIndex order, and then copied one by one.
    const brix::db::RowSet requests = db.select(
        QStringLiteral("SELECT ASRIndex FROM LU_ZELLASR WHERE template_id = :t ORDER BY ASRIndex"), {{QStringLiteral("t"), template_id}});
    int failed = 0;
    for (int i = 0; i < requests.count(); ++i) {
        const int source = requests.value(i, 0).toInt();
        try {
            // One transaction per request. When one request's copy throws, the failure is caught
            // and counted, and the loop goes on with the next request.
            Transaction tr(db);
            // The copy belongs to the sample, has template_id NULL and gets a new ASRIndex; every
            // other listed column is copied from the source.
            db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (qw_sample_id, template_id, %1) SELECT :s, NULL, %1 FROM LU_ZELLASR "
                                   "WHERE ASRIndex = :src")
                        .arg(list),
                    {{QStringLiteral("s"), qw_sample_id}, {QStringLiteral("src"), source}});
            // The new request's ASRIndex becomes :dst for its three lists.
            const int target = int(db.lastInsertId());
            const brix::db::Params p{{QStringLiteral("src"), source}, {QStringLiteral("dst"), target}};
            // Rows are copied in source rowid order, so the copies keep their relative order.
            db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched, Description) "
                                   "SELECT :dst, lab_sched, Description FROM ZELLASR_SCHED WHERE ASRIndex = :src ORDER BY rowid"),
                    p);
            db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel, Description) "
                                   "SELECT :dst, labcode, adddel, Description FROM ZELLASR_LABCODE WHERE ASRIndex = :src ORDER BY rowid"),
                    p);
            db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) "
                                   "SELECT :dst, container, bcount FROM ZELLASR_CONTAINER WHERE ASRIndex = :src ORDER BY rowid"),
                    p);
            tr.commit();
        } catch (const brix::db::DbError& e) {
            qCWarning(brix::log::modules()) << "template request" << source << "not copied:" << e.message();
            // The count is of requests, not of list rows.
            ++failed;
        }
    }
    return failed;
}
