// The save of every edit form on a disk that fills up after a given number of writes: each form is
// opened through its entry on stored rows, edited and saved while the disk refuses writes from the
// N-th on. The database then holds either nothing of the edit or all of it, the user reads one true
// message (never "saved" after a failure, and a failure says the disk is full), the edit stays on
// screen, and a save once there is room again stores exactly what a save on a healthy disk stores.
//
// The same saves are also cut short as by kill -9 at changes they make to a file, each save in a child
// process of its own: the database it leaves opens, is whole, and holds nothing of the edit or all of it.

#include "modules/alkalinity_carrowby/alkdriver.h"
#include "modules/sample_entry_header/sampledriver.h"

#include "common/conndbsrc.h"
#include "common/entries/Adderlin.h"
#include "common/entries/Brackwen.h"
#include "common/entries/Carrowby.h"
#include "common/entries/Dulvaine.h"
#include "common/entries/Ellisand.h"
#include "common/entries/Fenwarra.h"
#include "common/entries/Lomberd.h"
#include "common/entries/Merrowick.h"
#include "common/entries/Ostrelle.h"
#include "common/entries/Quandel.h"
#include "common/entries/Tobrin.h"
#include "common/entries/Wystrel.h"
#include "common/qw_parm_interface_src.h"
#include "common/qwtypes.h"
#include "support/brixtest.h"
#include "support/testmain.h"
#include "support/failvfs.h"

#include "platform/process.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTableView>
#include "formentries.h"

#include <QtTest>

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <functional>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using sampletest::Driver;

using formtest::call;

namespace {

// Every row of every table, one text a row, the key of each table first. Date-times of today are the
// time of a save and differ between two runs: they read as "<today>". Read straight from the handle in
// one read transaction: a case takes this picture several times, and the cells' text is all it needs.
QByteArrayList everything(const Connection& db)
{
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toLatin1();
    QByteArrayList out;
    brix::db::Transaction reading(db);
    const RowSet tables = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (int t = 0; t < tables.count(); ++t) {
        const QByteArray table = tables.text(t, QStringLiteral("name")).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db.raw(), "SELECT * FROM \"" + table + "\" ORDER BY 1", -1, &st, nullptr) != SQLITE_OK) {
            out << table + ": not read: " + sqlite3_errmsg(db.raw());
            continue;
        }
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QByteArray row = table + ':';
            for (int c = 0; c < columns; ++c) {
                if (c)
                    row += '|';
                // Numbers written here: the database's own text of a number costs more than the rest.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL:
                    break;
                case SQLITE_INTEGER:
                    row += QByteArray::number(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    row += QByteArray::number(sqlite3_column_double(st, c), 'g', 17);
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    const QByteArray v = QByteArray::fromRawData(text, sqlite3_column_bytes(st, c));
                    row += v.startsWith(today) ? QByteArrayLiteral("<today>") : v;
                }
                }
            }
            out << row;
        }
        if (sqlite3_finalize(st) != SQLITE_OK)
            out << table + ": not read in full: " + sqlite3_errmsg(db.raw());
    }
    reading.commit();
    return out;
}

// One edit form: how its rows are stored before, how it opens, the edit made, and where the edit shows.
struct FormCase {
    QString form;                                          // the dialog's object name
    std::function<int(const Connection&)> store;           // the rows it opens on; the key it opens with
    std::function<int(int key, Driver&)> open;             // calls its entry; returns when it closed
    std::function<void(Driver&, QDialog*)> edit;
    std::function<QString(Driver&, QDialog*)> shown;       // the edited value as the form shows it
    QString edited;                                        // ... which is this
    const char* pendingPanel = "editBtnPanel";             // shown while a save is offered
    const char* save = "btSaveReadings";
};

QString editText(QDialog* dlg, const char* name)
{
    return alktest::text(dlg, QLatin1String(name));
}

// The grid of the purge log: a cell by its column caption.
QModelIndex logCell(QDialog* dlg, int row, const QString& caption)
{
    auto* view = dlg->findChild<QTableView*>(QStringLiteral("subsamplegrid"));
    QAbstractItemModel* m = view ? view->model() : nullptr;
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().startsWith(caption))
            return m->index(row, c);
    return {};
}

int groundWaterSample(const Connection& db)
{
    const int site = sampletest::addSite(db, QStringLiteral("0500"), QStringLiteral("Deep Well"), QStringLiteral("DW-1"));
    return sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"), 3,
                                 sampletest::mapId(db, QStringLiteral("GW DEFAULT")));
}

const QHash<QString, FormCase>& cases()
{
    static const QHash<QString, FormCase> all = [] {
        QHash<QString, FormCase> c;

        c.insert(QStringLiteral("header"),
                 {QStringLiteral("Tqw_samp_form"),
                  [](const Connection& db) {
                      const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
                      return sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 3);
                  },
                  [](int key, Driver&) {
                      int id = key;
                      return call<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", &id, QStringLiteral("EDIT"));
                  },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "sample_initials_tx", QStringLiteral("JK")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "sample_initials_tx"); }, QStringLiteral("JK"),
                  "EditBtnPanel"});

        // A field-parameter family on the shared frame, and the pH family with its calibration rows.
        c.insert(QStringLiteral("water temperature"),
                 {QStringLiteral("Tqw_wtform"),
                  [](const Connection& db) {
                      db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 3)"));
                      const int sample = int(db.lastInsertId());
                      db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_wt (qw_sample_id, parm_form_loc, qw_samp_loc_cd, "
                                             "qw_samp_loc_ds, meter_ser_no, meter_nm, wt_fld_va1) VALUES (:id, 'wt1', "
                                             "'spt', 'as stored', 'SER1', 'Zed meter', '7.0')"),
                              {{QStringLiteral("id"), sample}});
                      db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, "
                                             "fld_va) VALUES (:id, 'wt1', '00010', 'THM01', '7')"),
                              {{QStringLiteral("id"), sample}});
                      return sample;
                  },
                  [](int key, Driver&) {
                      return call<qw_parm_entry_type>(QStringLiteral("Cobblin.dll"), "do_qw_wt_parm", key,
                                                      QStringLiteral("wt"), QStringLiteral("wt1"));
                  },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "wt_fld_va1", QStringLiteral("8.0")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "wt_fld_va1"); }, QStringLiteral("8.0")});

        c.insert(QStringLiteral("turbidity"),
                 {QStringLiteral("Tturcalform"),
                  [](const Connection& db) {
                      db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 3)"));
                      const int sample = int(db.lastInsertId());
                      const Params p{{QStringLiteral("id"), sample}};
                      db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, "
                                             "fld_va) VALUES (:id, 'turfldparm1', '63676', 'TS213', '')"),
                              p);
                      db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_tur (qw_sample_id, parm_form_loc, qw_samp_loc_cd, "
                                             "tur_meas_time) VALUES (:id, 'turfldparm1', 'spt', '1899-12-30 00:00:00')"),
                              p);
                      return sample;
                  },
                  [](int key, Driver&) {
                      return call<qw_parm_entry_type>(QStringLiteral("Gildarn.dll"), "do_qw_tur_parm", key,
                                                      QStringLiteral("tur"), QStringLiteral("turfldparm1"));
                  },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "tur_fld_va1", QStringLiteral("4.2")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "tur_fld_va1"); }, QStringLiteral("4.2")});

        c.insert(QStringLiteral("pH"),
                 {QStringLiteral("Tqw_phform"),
                  [](const Connection& db) {
                      const int sample = groundWaterSample(db);
                      const Params id{{QStringLiteral("id"), sample}};
                      db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, "
                                             "fld_va) VALUES (:id, 'gwphfldparm1', '00400', 'PH001', '7.4')"),
                              id);
                      db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, qw_samp_loc_cd, "
                                             "meter_ser_no, meter_nm, ph_fld_va1, ph_fld_va2) VALUES (:id, 'gwphfldparm1', "
                                             "'chmb', 'PH-77', 'Farnwick', '7.3', '7.5')"),
                              id);
                      for (int n = 1; n <= 3; ++n)
                          db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, "
                                                 "TableLoc, table_va, mtr_rdng_va) VALUES (:id, 'gwphfldparm1', :n, "
                                                 "'7.00', '7.05')"),
                                  {{QStringLiteral("id"), sample}, {QStringLiteral("n"), n}});
                      return sample;
                  },
                  [](int key, Driver&) {
                      return call<qw_parm_entry_type>(QStringLiteral("Ambrith.dll"), "do_qw_ph_parm", key,
                                                      QStringLiteral("ph"), QStringLiteral("gwphfldparm1"));
                  },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "ph_fld_va3", QStringLiteral("7.4")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "ph_fld_va3"); }, QStringLiteral("7.4")});

        c.insert(QStringLiteral("alkalinity"),
                 {QStringLiteral("TAlkForm"), [](const Connection& db) { return alktest::groundWaterSample(db); },
                  [](int key, Driver&) {
                      return call<do_qw_alk_parm_t>(QStringLiteral("Carrowby.dll"), "do_qw_alk_parm", key,
                                                    QStringLiteral("alk"), alktest::kAlkLoc);
                  },
                  [](Driver&, QDialog* dlg) { alktest::typeTitration(dlg, 1); },
                  [](Driver&, QDialog* dlg) { return editText(dlg, "alk_fld_va"); }, QStringLiteral("400.3")});

        // The pH-meter calibration of the alkalinity, opened from the alkalinity form's meter field.
        c.insert(QStringLiteral("pH-meter calibration"),
                 {QStringLiteral("TCALform"),
                  [](const Connection& db) {
                      alktest::addPhMeter(db);
                      return alktest::groundWaterSample(db);
                  },
                  [](int key, Driver& d) {
                      d.when(QStringLiteral("TAlkForm"), [&d](QDialog* form) {
                          d.when(QStringLiteral("TMeterSrchform"), [&d](QDialog* meters) {
                              d.pick(meters, "fieldmeterGrid", QStringLiteral("PH-77"));
                              d.click(meters, "btSelectMeter");
                          });
                          if (auto* meter = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                              meter->button(0)->click();
                          form->reject();
                      });
                      return call<do_qw_alk_parm_t>(QStringLiteral("Carrowby.dll"), "do_qw_alk_parm", key,
                                                    QStringLiteral("alk"), alktest::kAlkLoc);
                  },
                  [](Driver& d, QDialog* dlg) {
                      d.setField(dlg, "table_va_1", QStringLiteral("7.10"));
                      d.setField(dlg, "mtr_rdng_va_1", QStringLiteral("7.32"));
                  },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "mtr_rdng_va_1"); }, QStringLiteral("7.32")});

        c.insert(QStringLiteral("sampling conditions"),
                 {QStringLiteral("TswSampCondForm"),
                  [](const Connection& db) {
                      const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
                      return sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 5);
                  },
                  [](int key, Driver&) {
                      return call<do_swsampconditions_t>(QStringLiteral("Brackwen.dll"), "do_swsampconditions", key, cedit);
                  },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "sw_color_info", QStringLiteral("Brown")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "sw_color_info"); }, QStringLiteral("Brown"),
                  "EditBtnPanel"});

        c.insert(QStringLiteral("microbiology"),
                 {QStringLiteral("Tbugsform"),
                  [](const Connection& db) {
                      db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 3)"));
                      const int sample = int(db.lastInsertId());
                      const Params p{{QStringLiteral("id"), sample}};
                      db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, "
                                             "fld_va, rmk_cd, valq_cd) VALUES (:id, 'swmbfldparm1', '31501', 'MFTC1', "
                                             "'38', '', '')"),
                              p);
                      db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, ProcessedBy, "
                                             "countby, bugparmtype, filtersize) VALUES (:id, 'swmbfldparm1', 'JS', 'AB', "
                                             "'REGULAR', '0.45')"),
                              p);
                      return sample;
                  },
                  [](int key, Driver&) {
                      return call<do_qw_mb_parm_t>(QStringLiteral("Fenwarra.dll"), "do_qw_mb_parm", key, QStringLiteral("mb"),
                                                   QStringLiteral("swmbfldparm1"));
                  },
                  [](Driver&, QDialog* dlg) {
                      if (auto* e = dlg->findChild<QPlainTextEdit*>(QStringLiteral("result_cm")))
                          QTest::keyClicks(e, QStringLiteral("two plates"));
                  },
                  [](Driver&, QDialog* dlg) {
                      auto* e = dlg->findChild<QPlainTextEdit*>(QStringLiteral("result_cm"));
                      return e ? e->toPlainText() : QString();
                  },
                  QStringLiteral("two plates")});

        // A supply lot of the microbiology lists.
        c.insert(QStringLiteral("microbiology supply lot"),
                 {QStringLiteral("TManageSuppliesForm"),
                  [](const Connection& db) {
                      db.exec(QStringLiteral("INSERT INTO LU_BIOSUPPLIESINFO (supply_type, source, lot_num, favorite) "
                                             "VALUES ('Filter', 'Vendor', 'OLD', 0)"));
                      return int(db.lastInsertId());
                  },
                  [](int key, Driver&) {
                      int index = key;
                      return call<edit_mb_supplies_t>(QStringLiteral("Wystrel.dll"), "edit_mb_supplies", &index);
                  },
                  [](Driver& d, QDialog* dlg) { d.type(dlg, "lot_num", QStringLiteral("NEW")); },
                  [](Driver&, QDialog* dlg) { return editText(dlg, "lot_num"); }, QStringLiteral("NEW"), "editBtnPanel",
                  "btsave"});

        // The well-purge log on a stored reading: its pH changed, and with it the median and the average the
        // log keeps of the readings.
        c.insert(QStringLiteral("purge log"),
                 {QStringLiteral("TTobrinPurgeForm"),
                  [](const Connection& db) {
                      const int sample = groundWaterSample(db);
                      const int site = db.scalar(QStringLiteral("SELECT site_id FROM qw_sample")).toInt();
                      db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, upload_yarb_fg) VALUES (:id, -1)"),
                              {{QStringLiteral("id"), sample}});
                      const qint64 head = db.lastInsertId();
                      const int reading = sampletest::addSample(db, 4, site, QStringLiteral("2024-05-06 10:15:00"));
                      db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, use_calc_fg, ph_va, "
                                             "Gwsamplingpointdesc) VALUES (:h, :r, -1, '7.1', 'before')"),
                              {{QStringLiteral("h"), head}, {QStringLiteral("r"), reading}});
                      return sample;
                  },
                  [](int key, Driver&) { return call<do_gwwellpurge_t>(QStringLiteral("Dulvaine.dll"), "do_gwwellpurge", key, cedit); },
                  [](Driver&, QDialog* dlg) {
                      const QModelIndex cell = logCell(dlg, 0, QStringLiteral("pH"));
                      const_cast<QAbstractItemModel*>(cell.model())->setData(cell, QStringLiteral("7.4"), Qt::EditRole);
                  },
                  [](Driver&, QDialog* dlg) { return logCell(dlg, 0, QStringLiteral("pH")).data().toString(); },
                  QStringLiteral("7.4")});

        // The water level with a ground-water sample, on a stored level.
        c.insert(QStringLiteral("water level of a sample"),
                 {QStringLiteral("TTobrinForm"),
                  [](const Connection& db) {
                      const int sample = groundWaterSample(db);
                      const int site = db.scalar(QStringLiteral("SELECT site_id FROM qw_sample")).toInt();
                      db.exec(QStringLiteral("INSERT INTO gw_level (WLSAMPLEINDEX, site_id, well_lvl_dt, QWWLParamCode, "
                                             "QwWLMethodCode, qw_wl_va, C16, C28, C79, C83, C323, C241) VALUES (77, :s, "
                                             "'2024-05-06 08:15:00', '72019', 'STEEL', '23.5', '1000', '100', '2', '50', "
                                             "'2.5', '20')"),
                              {{QStringLiteral("s"), site}});
                      db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex, Purgefactor, GWQWPurgeMethod, "
                                             "NUM_PURGES) VALUES (:id, 77, 'x7', 'LOW-FLOW', '3')"),
                              {{QStringLiteral("id"), sample}});
                      return sample;
                  },
                  [](int key, Driver&) { return call<do_gwqwwl_t>(QStringLiteral("Ellisand.dll"), "do_gwqwwl", key, cedit); },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "va_frwl", QStringLiteral("2.5")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "va_frwl"); }, QStringLiteral("2.5")});

        // A new lab request of a sample with a schedule, two lab codes and a container, as the pickers
        // leave them in the working tables.
        c.insert(QStringLiteral("lab request"),
                 {QStringLiteral("TZellAsrForm"),
                  [](const Connection& db) {
                      db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 3)"));
                      return int(db.lastInsertId());
                  },
                  [](int key, Driver&) { return call<add_samp_asr_t>(QStringLiteral("Quandel.dll"), "add_samp_asr", key); },
                  [](Driver& d, QDialog* dlg) {
                      d.type(dlg, "Description", QStringLiteral("Field blank"));
                      const Connection db = open_local_db();
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED_tmp (ASRIndex, lab_sched, Description) "
                                             "VALUES (0, '2750', 'nutrients')"));
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE_tmp (ASRIndex, labcode, adddel, description) "
                                             "VALUES (0, '1234', 'A', 'x')"));
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE_tmp (ASRIndex, labcode, adddel, description) "
                                             "VALUES (0, '5678', 'D', 'y')"));
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER_tmp (ASRIndex, container, bcount) "
                                             "VALUES (0, 'FCA', '2')"));
                  },
                  [](Driver&, QDialog* dlg) { return editText(dlg, "Description"); }, QStringLiteral("Field blank")});

        // A stored lab request opened and changed: its description and one more lab code.
        c.insert(QStringLiteral("lab request, stored"),
                 {QStringLiteral("TZellAsrForm"),
                  [](const Connection& db) {
                      db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 3)"));
                      db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (qw_sample_id, Description) VALUES (:s, 'Metals')"),
                              {{QStringLiteral("s"), db.lastInsertId()}});
                      const Params asr{{QStringLiteral("asr"), db.lastInsertId()}};
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched, Description) "
                                             "VALUES (:asr, '2750', 'nutrients')"),
                              asr);
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel, Description) "
                                             "VALUES (:asr, '1234', 'A', 'x')"),
                              asr);
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) "
                                             "VALUES (:asr, 'FCA', '2')"),
                              asr);
                      return asr.value(QStringLiteral("asr")).toInt();
                  },
                  [](int key, Driver&) { return call<EditASR_t>(QStringLiteral("Quandel.dll"), "EditASR", key); },
                  [](Driver& d, QDialog* dlg) {
                      d.type(dlg, "Description", QStringLiteral("Metals, filtered"));
                      open_local_db().exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE_tmp (ASRIndex, labcode, adddel, "
                                                          "description) SELECT ASRIndex, '5678', 'D', 'y' FROM LU_ZELLASR"));
                  },
                  [](Driver&, QDialog* dlg) { return editText(dlg, "Description"); }, QStringLiteral("Metals, filtered")});

        // A new lab request of a template, added by the template manager, filled in and left with CLOSE,
        // which adds it as it stands.
        c.insert(QStringLiteral("lab request of a template"),
                 {QStringLiteral("TTemplateZellAsrForm"),
                  [](const Connection& db) {
                      db.exec(QStringLiteral("INSERT INTO LU_ZELLASR_TEMPLATEID (TEMPLATEID) VALUES ('Spring run')"));
                      return int(db.lastInsertId());
                  },
                  [](int key, Driver& d) {
                      d.when(QStringLiteral("TviewTemplateASRForm"), [&d](QDialog* templates) {
                          d.click(templates, "btAddAsrToTemplate");
                          d.click(templates, "btClose");
                      });
                      int id = key;
                      return call<manage_asr_template_t>(QStringLiteral("Quandel.dll"), "manage_asr_template", &id);
                  },
                  [](Driver& d, QDialog* dlg) {
                      d.type(dlg, "Description", QStringLiteral("Field blank"));
                      const Connection db = open_local_db();
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED_tmp (ASRIndex, lab_sched, Description) "
                                             "VALUES (0, '2750', 'nutrients')"));
                      db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER_tmp (ASRIndex, container, bcount) "
                                             "VALUES (0, 'FCA', '2')"));
                  },
                  [](Driver&, QDialog* dlg) { return editText(dlg, "Description"); }, QStringLiteral("Field blank"),
                  "editBtnPanel", "btClose"});

        // The coding of a surface-water sample: its sampler.
        c.insert(QStringLiteral("sample coding"),
                 {QStringLiteral("Tswqw_code_form"),
                  [](const Connection& db) {
                      const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
                      return sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 3,
                                                   sampletest::mapId(db, QStringLiteral("SW DEFAULT")));
                  },
                  [](int key, Driver&) {
                      return call<do_swqwcodingform_t>(QStringLiteral("Ostrelle.dll"), "do_swqwcodingform", key, cedit);
                  },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "sw_sampler_info", QStringLiteral("Pump 7")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "sw_sampler_info"); }, QStringLiteral("Pump 7")});

        // The lot numbers of a surface-water sample: the volume of the preservative.
        c.insert(QStringLiteral("lot numbers"),
                 {QStringLiteral("TlotNumForm"),
                  [](const Connection& db) {
                      const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
                      return sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 3,
                                                   sampletest::mapId(db, QStringLiteral("SW DEFAULT")));
                  },
                  [](int key, Driver&) { return call<do_lotnumberform_t>(QStringLiteral("Lomberd.dll"), "do_lotnumberform", key); },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "volPC", QStringLiteral("250")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "volPC"); }, QStringLiteral("250")});

        // The cross section of a surface-water sample: its right bank.
        c.insert(QStringLiteral("cross section"),
                 {QStringLiteral("TswXsectForm"),
                  [](const Connection& db) {
                      const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
                      return sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 3,
                                                   sampletest::mapId(db, QStringLiteral("SW DEFAULT")));
                  },
                  [](int key, Driver&) { return call<do_swqwxsect_t>(QStringLiteral("Adderlin.dll"), "do_swqwxsect", key, cedit); },
                  [](Driver& d, QDialog* dlg) { d.setField(dlg, "rightbank_va", QStringLiteral("12.5")); },
                  [](Driver& d, QDialog* dlg) { return d.field(dlg, "rightbank_va"); }, QStringLiteral("12.5")});

        // The water-level sheet of a stored level.
        c.insert(QStringLiteral("water level"),
                 {QStringLiteral("TWLForm"),
                  [](const Connection& db) {
                      db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm, alt_va, mpnt_height_va, "
                                             "gw_fg) VALUES ('ZZZZ', '0500', 'Deep Well', '100', '1.5', -1)"));
                      const int site = int(db.lastInsertId());
                      db.exec(QStringLiteral("INSERT INTO gw_lvl_default (site_id, C243, C276, gw_casing_mat) VALUES (:s, "
                                             "'WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)', 'Nearest hundredth foot', "
                                             "'PVC')"),
                              {{QStringLiteral("s"), site}});
                      db.exec(QStringLiteral("INSERT INTO gw_level (site_id, ProcessStatus, well_lvl_dt, FieldID, C16, C323, "
                                             "C238, C239, C243, C244, C276, C858, C402, C247, QWWLParamCode, QwWLMethodCode, "
                                             "QWWLRU, qw_wl_va) VALUES (:s, 5, '2024-05-06 09:00:00', 'DW-1', '100', '1.5', "
                                             "'1', 'E', 'L', 'S', '2', 'Y', 'EST', 'ZZZZ', '72019', 'ESTIM', 'ft frm LSD', "
                                             "'6.75')"),
                              {{QStringLiteral("s"), site}});
                      const int key = int(db.lastInsertId());
                      db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_HOLD, "
                                             "DTW_CUT) VALUES (:k, 1, '2024-05-06 09:00:00', -1, '10.5', '2.25')"),
                              {{QStringLiteral("k"), key}});
                      return key;
                  },
                  [](int key, Driver&) { return call<EditWaterLevel_t>(QStringLiteral("Tobrin.dll"), "EditWaterLevel", key); },
                  [](Driver&, QDialog* dlg) { alktest::type(dlg, QStringLiteral("FieldId"), QStringLiteral("DW-2")); },
                  [](Driver&, QDialog* dlg) { return editText(dlg, "FieldId"); }, QStringLiteral("DW-2")});
        return c;
    }();
    return all;
}

// Writes the disk allows before it refuses; the last leaves room for every save.
const QList<int> kWrites{0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89};

// What one run of a form saw.
struct Run {
    QByteArrayList atSave, afterSave, afterRetry;
    QByteArray changeLog;  // of the first save, as FailingDisk::changeLog() writes it
    QList<brix::ui::MessageRecord> saveMessages, retryMessages;
    QString shownAfterSave;
    bool pendingAfterSave = false, pendingAfterRetry = false, openTransaction = false;
    QStringList problems;
};

// The rows only one of two states holds, for a failure's text.
QString difference(const QByteArrayList& actual, const QByteArrayList& expected)
{
    const QSet<QByteArray> was(expected.cbegin(), expected.cend()), is(actual.cbegin(), actual.cend());
    QByteArrayList out;
    for (const QByteArray& row : actual)
        if (!was.contains(row))
            out << "+ " + row;
    for (const QByteArray& row : expected)
        if (!is.contains(row))
            out << "- " + row;
    return QString::fromUtf8(out.join('\n'));
}

// The changes (1-based) to kill a save at, from its change log: every one, or the first and the last of
// every run of alike changes (where a step's journal, its database writes and its commit begin and end).
QList<int> cutsOf(const QByteArray& log, bool every)
{
    const int n = int(log.size() / 2);
    const auto kind = [&log](int i) { return log.mid(2 * (i - 1), 2); };
    QList<int> cuts;
    for (int i = 1; i <= n; ++i)
        if (every || i == 1 || i == n || kind(i) != kind(i - 1) || kind(i) != kind(i + 1))
            cuts << i;
    return cuts;
}

QString texts(const QList<brix::ui::MessageRecord>& messages)
{
    QStringList out;
    for (const brix::ui::MessageRecord& m : messages)
        out << m.text;
    return out.join(QStringLiteral(" / "));
}

// Texts that tell the user a save failed.
bool saysFailure(const QString& text)
{
    for (const char* words : {"not saved", "could not be saved", "nothing of this step", "not stored", "was not"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

// The child of killedAtEachChange, a process forked off the test: opens the form on the rows its parent
// stored, edits it, and saves it on a disk that kills the process at the save's `at`-th change. A save
// that comes through ends the process at once with 0; one that never ran says why and ends it with 3.
[[noreturn]] void killedChild(const FormCase& c, int key, int at)
{
    qInstallMessageHandler(nullptr);  // the parent's test log is no place for the child's words
    brixtest::FailingDisk disk;
    brixtest::MessageRecorder boxes;
    Driver d;
    d.when(c.form, [&](QDialog* dlg) {
        c.edit(d, dlg);
        disk.killAtChangeAfter(at - 1);
        d.click(dlg, c.save);
        ::_exit(0);
    });
    c.open(key, d);
    std::fprintf(stderr, "the save never ran: %s\n", qPrintable(d.problems.join(QStringLiteral("; "))));
    std::fflush(stderr);
    ::_exit(3);
}

// The children are forked off a process forked off the test as it starts, before the test has threads
// (a child forked off the test itself would find the thread pools it copied without their threads) and
// with Qt already set up (a child started afresh spends most of its time loading). It reads one line a
// cut, "form<TAB>key<TAB>change<TAB>program folder", runs the cut in a child of its own, and answers
// with the child's wait status, -1 after a minute without an end (the child then killed), or -2 when no
// child could be started.
int g_cutter = -1;  // the test's end of the line to it

[[noreturn]] void serveCuts(int line)
{
    QByteArray request;
    char ch = 0;
    while (::read(line, &ch, 1) == 1) {
        if (ch != '\n') {
            request += ch;
            continue;
        }
        const QList<QByteArray> f = request.split('\t');
        request.clear();
        int status = -2;
        const pid_t child = f.size() == 4 && cases().contains(QString::fromUtf8(f[0])) ? ::fork() : -1;
        if (child == 0) {
            ::close(line);
            brix::setProgramFilePathForTesting(QString::fromUtf8(f[3]) + QStringLiteral("brix7"));
            killedChild(cases()[QString::fromUtf8(f[0])], f[1].toInt(), f[2].toInt());
        }
        if (child > 0) {
            QElapsedTimer waited;
            waited.start();
            pid_t ended = 0;
            while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && waited.elapsed() < 60000)
                ::usleep(200);
            if (ended == 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                status = -1;
            }
        }
        const QByteArray answer = QByteArray::number(status) + '\n';
        if (::write(line, answer.constData(), size_t(answer.size())) != answer.size())
            break;
    }
    ::_exit(0);
}

}  // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

    QTemporaryDir m_made;  // a program folder with a fresh database, copied for every run
    QHash<QString, Run> m_healthy;  // what a save on a healthy disk leaves, by form

    // A program folder of its own with the made database, the form's rows stored.
    int prepare(const brixtest::TempProgram& program, const FormCase& c)
    {
        const QDir made(m_made.path());
        for (const QString& f : made.entryList(QDir::Files))
            QFile::copy(made.filePath(f), program.file(f));
        return c.store(program.db());
    }

    // Opens the form, edits, and saves on `disk`; unless `writes` is negative, the save meets a disk that
    // refuses writes after `writes` writes, and the form is then saved once more with room again.
    Run run(const FormCase& c, brixtest::FailingDisk& disk, int writes)
    {
        Run seen;
        brixtest::TempProgram program;
        const int key = prepare(program, c);
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(c.form, [&](QDialog* dlg) {
            c.edit(d, dlg);
            seen.atSave = everything(program.db());
            if (writes >= 0)
                disk.failWriteCallsAfter(writes);
            const int before = boxes.messages.size();
            const int changes = disk.changes();
            d.click(dlg, c.save);
            disk.heal();
            seen.changeLog = disk.changeLog().mid(2 * changes);
            seen.saveMessages = boxes.messages.mid(before);
            seen.shownAfterSave = c.shown(d, dlg);
            seen.pendingAfterSave = d.shown(dlg, c.pendingPanel);
            const Connection db = program.db();
            seen.openTransaction = db.inTransaction();
            seen.afterSave = everything(db);
            if (seen.pendingAfterSave) {
                const int beforeRetry = boxes.messages.size();
                d.click(dlg, c.save);
                seen.retryMessages = boxes.messages.mid(beforeRetry);
                seen.pendingAfterRetry = d.shown(dlg, c.pendingPanel);
            }
            if (!d.shown(dlg, c.pendingPanel)) {
                d.click(dlg, "btClose");
                if (dlg->isVisible())
                    seen.problems << QStringLiteral("CLOSE left the form open; messages: ") + boxes.texts().join(QStringLiteral(" / "));
            }
            if (dlg->isVisible()) {
                boxes.setAnswer(QMessageBox::Yes);
                dlg->reject();
            }
            if (dlg->isVisible())
                dlg->done(QDialog::Rejected);
        });
        c.open(key, d);
        seen.problems += d.problems;
        seen.afterRetry = everything(program.db());
        return seen;
    }

    // What a save on a healthy disk leaves, by form: the yardstick of every other run.
    const Run* healthyRun(const QString& form)
    {
        if (!m_healthy.contains(form)) {
            brix::db::closeAllConnections();
            brixtest::FailingDisk disk;
            const Run healthy = run(cases()[form], disk, -1);
            if (!healthy.problems.isEmpty())
                QTest::qFail(qPrintable(healthy.problems.join(QStringLiteral("; "))), __FILE__, __LINE__);
            else if (healthy.pendingAfterSave)
                QTest::qFail(qPrintable(QStringLiteral("not saved at all: ") + texts(healthy.saveMessages)), __FILE__, __LINE__);
            else if (healthy.afterSave == healthy.atSave || healthy.changeLog.isEmpty())
                QTest::qFail("the edit stores nothing", __FILE__, __LINE__);
            if (QTest::currentTestFailed())
                return nullptr;
            m_healthy.insert(form, healthy);
        }
        return &m_healthy[form];
    }

    // A child saving the form, killed at change `at` of the save; what it left is checked against the
    // healthy save. False (the test failed) for a save that came through or a fault.
    bool cutAt(const QString& form, const Run& healthy, int at)
    {
        const FormCase& c = cases()[form];
        brixtest::TempProgram program;
        const int key = prepare(program, c);
        brix::db::closeAllConnections();
        const QString where = QStringLiteral("cut at change %1 of %2: ").arg(at).arg(QString::fromLatin1(healthy.changeLog));
        const QByteArray request = form.toUtf8() + '\t' + QByteArray::number(key) + '\t' + QByteArray::number(at)
                                   + '\t' + program.folder().toUtf8() + '\n';
        QByteArray answer;
        char ch = 0;
        if (g_cutter >= 0 && ::write(g_cutter, request.constData(), size_t(request.size())) == request.size())
            while (::read(g_cutter, &ch, 1) == 1 && ch != '\n')
                answer += ch;
        bool known = false;
        const int status = answer.toInt(&known);
        if (!known || status < 0 || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            QTest::qFail(qPrintable(where + (!known || status == -2                        ? QStringLiteral("no child process")
                                             : status == -1                                ? QStringLiteral("the child hangs")
                                             : WIFEXITED(status) && WEXITSTATUS(status) == 0
                                                 ? QStringLiteral("the save came through without reaching the change")
                                                 : QStringLiteral("the child failed (status %1; its words are above)").arg(status))),
                         __FILE__, __LINE__);
            return false;
        }
        const Connection db = program.db();
        const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        const QByteArrayList left = everything(db);
        QString fault;
        if (check != QStringLiteral("ok"))
            fault = QStringLiteral("the database is damaged: ") + check;
        else if (left != healthy.atSave && left != healthy.afterSave)
            fault = QStringLiteral("neither nothing nor all stored:\n") + difference(left, healthy.atSave);
        if (!fault.isEmpty()) {
            QTest::qFail(qPrintable(where + fault), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_made.isValid());
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        brix::db::closeAllConnections();
        const QDir folder(program.folder());
        for (const QString& f : folder.entryList(QDir::Files))
            QVERIFY(QFile::copy(folder.filePath(f), m_made.filePath(f)));
    }

    void cleanup()
    {
        brix::ui::MessageBox::setAnswerer({});
        brix::db::closeAllConnections();
    }

    void saveOnAFillingDisk_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("writes");
        QStringList forms = cases().keys();
        forms.sort();
        for (const QString& form : forms)
            for (int writes : kWrites)
                QTest::addRow("%s, %d writes", qPrintable(form), writes) << form << writes;
    }
    // Before a save's first write, in its middle, at its commit, in what a form reads back after it, and
    // with room enough for all of it.
    void saveOnAFillingDisk()
    {
        QFETCH(QString, form);
        QFETCH(int, writes);
        const FormCase& c = cases()[form];
        const Run* yardstick = healthyRun(form);
        if (!yardstick)
            return;
        const Run& healthy = *yardstick;

        brix::db::closeAllConnections();
        brixtest::FailingDisk disk;
        const Run seen = run(c, disk, writes);
        QVERIFY2(seen.problems.isEmpty(), qPrintable(seen.problems.join("; ")));
        QVERIFY(!seen.openTransaction);
        const QString said = texts(seen.saveMessages);
        int errors = 0;
        for (const brix::ui::MessageRecord& m : seen.saveMessages)
            errors += m.kind == brix::ui::MsgKind::Error ? 1 : 0;
        QVERIFY2(!said.contains(QStringLiteral("database or disk is full")), qPrintable(said));
        if (writes == kWrites.last())
            QVERIFY2(seen.afterSave != seen.atSave, qPrintable(QStringLiteral("still not stored: ") + said));
        if (seen.afterSave == seen.atSave) {
            // Nothing stored: one error that says so, the edit still there and offered for saving, and a
            // save with room again goes through without a word of failure.
            QVERIFY2(errors == 1, qPrintable(said));
            QVERIFY2(saysFailure(said), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("The disk is full")), qPrintable(QStringLiteral("no reason given: ") + said));
            QVERIFY(seen.pendingAfterSave);
            QCOMPARE(seen.shownAfterSave, c.edited);
            QVERIFY2(!seen.pendingAfterRetry, qPrintable(texts(seen.retryMessages)));
            for (const brix::ui::MessageRecord& m : seen.retryMessages)
                QVERIFY2(m.kind != brix::ui::MsgKind::Error && !saysFailure(m.text), qPrintable(m.text));
        } else {
            // Everything stored: no word of a failure, nothing left to save, the edit still shown.
            if (seen.afterSave != healthy.afterSave)
                QFAIL(qPrintable(difference(seen.afterSave, healthy.afterSave)));
            QVERIFY2(!saysFailure(said), qPrintable(said));
            QVERIFY(!seen.pendingAfterSave);
            QCOMPARE(seen.shownAfterSave, c.edited);
        }
        if (seen.afterRetry != healthy.afterRetry)
            QFAIL(qPrintable(difference(seen.afterRetry, healthy.afterRetry)));
    }

    void killedAtEachChange_data()
    {
        QTest::addColumn<QString>("form");
        QStringList forms = cases().keys();
        forms.sort();
        for (const QString& form : forms)
            QTest::addRow("%s", qPrintable(form)) << form;
    }
    // The save killed before one of its changes to a file: the database then opens, is whole, and holds
    // nothing of the edit or all of it. The healthy save's change log tells which changes a save makes;
    // it is cut at the first and the last of every run of alike changes (a step's journal written, the
    // database written, the journal deleted), or, with KILL_EVERY set in the environment, at every one.
    void killedAtEachChange()
    {
        QFETCH(QString, form);
        const Run* healthy = healthyRun(form);
        if (!healthy)
            return;
        QElapsedTimer clock;
        clock.start();
        const QList<int> cuts = cutsOf(healthy->changeLog, qEnvironmentVariableIsSet("KILL_EVERY"));
        for (int at : cuts)
            if (!cutAt(form, *healthy, at))
                return;
        qInfo("%d of %lld changes cut in %lld ms: %s", int(cuts.size()), healthy->changeLog.size() / 2, clock.elapsed(),
              healthy->changeLog.constData());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int line[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, line) == 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t cutter = ::fork();
        if (cutter == 0) {
            ::close(line[0]);
            serveCuts(line[1]);
        }
        ::close(line[1]);
        if (cutter > 0)
            g_cutter = line[0];
    }
    TestFullDisk tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return brixtest::execPart(&tc, argc, argv);
}
#include "test_full_disk.moc"
