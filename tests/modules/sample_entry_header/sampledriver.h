#pragma once
// What the sample-entry tests share: rows of a small database (sites, samples, load-report lines), calls
// of the libraries' entries, and a driver that picks rows and fills fields of the forms by name.

#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/statusbutton.h"
#include "support/dialogdriver.h"
#include "support/mnemonics.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace sampletest {

using brix::db::Connection;

inline int addSite(const Connection& db, const QString& number, const QString& station,
                   const QString& fieldId = QString())
{
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm, FieldID, gw_fg, sw_fg) "
                           "VALUES ('ZZZZ', :n, :s, :f, -1, -1)"),
            {{QStringLiteral("n"), number}, {QStringLiteral("s"), station}, {QStringLiteral("f"), fieldId}});
    return int(db.lastInsertId());
}

// A sample of type `type` (1 SWQW, 2 GWQW, 3 SWXS, 4 GWWP, 5 lake) at the site, starting at `start`
// ("YYYY-MM-DD HH:MM:SS" or empty).
inline int addSample(const Connection& db, int type, int site, const QString& start, int status = 1, int map = 0)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt, ProcessStatus, "
                           "qw_parm_map_id, upload_yarb_fg) VALUES (:t, :s, :d, :p, :m, -1)"),
            {{QStringLiteral("t"), type},
             {QStringLiteral("s"), site},
             {QStringLiteral("d"), start.isEmpty() ? QVariant() : QVariant(start)},
             {QStringLiteral("p"), status},
             {QStringLiteral("m"), map == 0 ? QVariant() : QVariant(map)}});
    return int(db.lastInsertId());
}

inline int mapId(const Connection& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT qw_parm_map_id FROM qw_parm_map WHERE qw_parm_map_nm = :n"),
                     {{QStringLiteral("n"), name}})
        .toInt();
}

// A pH meter "PH-77" (Farnwick, model FW-21) with its probe, which gives the parameter 00400 and method PH001.
inline int addPhMeter(const Connection& db)
{
    db.exec(QStringLiteral("INSERT INTO lu_meter (meter_ser_no, meter_model_no, meter_nm) VALUES ('PH-77', 'FW-21', 'Farnwick')"));
    const int meter = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO lu_probe (probe_nm, parm_cd, meth_cd) VALUES ('pH probe', '00400', 'PH001')"));
    db.exec(QStringLiteral("INSERT INTO lu_meterprobe (meter_id, probe_id) VALUES (:m, :p)"),
            {{QStringLiteral("m"), meter}, {QStringLiteral("p"), db.lastInsertId()}});
    return meter;
}

// Calls a header entry (SWQWFORM, GWQWFORM, EskelinFORM) of `library`; 1234 when the entry is missing.
template <typename Fn>
int callHeader(const QString& library, const char* entry, int* id, const QString& mode)
{
    const brix::Library lib(library, QStringLiteral("Unable to Load ") + library);
    const auto fn = lib.entry<Fn>(entry);
    return fn ? fn(id, mode) : 1234;
}

class Driver : public brixtest::DialogDriver {
public:
    // Makes the first row with a cell that reads `text` current, in a tree or any item view.
    void pick(QDialog* dlg, const char* list, const QString& text)
    {
        if (auto* tree = dlg->findChild<QTreeWidget*>(QLatin1String(list))) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                for (int c = 0; c < tree->columnCount(); ++c)
                    if (tree->topLevelItem(i)->text(c).trimmed() == text) {
                        tree->setCurrentItem(tree->topLevelItem(i));
                        return;
                    }
        } else if (auto* view = find<QAbstractItemView>(dlg, list)) {
            const QAbstractItemModel* m = view->model();
            for (int r = 0; m && r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->index(r, c).data().toString().trimmed() == text) {
                        view->setCurrentIndex(m->index(r, c));
                        return;
                    }
        } else {
            return;
        }
        problems << QStringLiteral("%1 does not list %2").arg(QLatin1String(list), text);
    }
    // The cells of one column of an item view, by its header caption.
    QStringList column(QDialog* dlg, const char* list, const QString& caption)
    {
        QStringList cells;
        auto* view = find<QAbstractItemView>(dlg, list);
        const QAbstractItemModel* m = view ? view->model() : nullptr;
        for (int c = 0; m && c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == caption)
                for (int r = 0; r < m->rowCount(); ++r)
                    cells << m->index(r, c).data().toString();
        return cells;
    }
    void setField(QDialog* dlg, const char* field, const QString& text)
    {
        if (auto* e = find<brix::ui::ButtonEdit>(dlg, field))
            e->setText(text);
    }
    QString field(QDialog* dlg, const char* name)
    {
        auto* e = find<brix::ui::ButtonEdit>(dlg, name);
        return e ? e->text() : QString();
    }
    // Plays a user who clicks Save (which takes the focus) and, after each refusal, types the next of
    // `fixes` into the field OK left the focus in (the window kept as `shot` after the first); then
    // clicks Save once more. Gives the fields the focus was left in, in order.
    QStringList correctWhereRefused(QDialog* dlg, const char* save, const QStringList& fixes, const QString& shot)
    {
        QStringList focused;
        auto* button = find<QPushButton>(dlg, save);
        for (const QString& fix : fixes) {
            if (!button)
                break;
            QTest::mouseClick(button, Qt::LeftButton);
            focused << brixtest::focusAfterAlt(dlg, QKeySequence());
            if (focused.size() == 1)
                brixtest::keepShot(dlg, shot);
            setField(dlg, qPrintable(focused.last()), fix);
        }
        click(dlg, save);
        return focused;
    }
    // The site search: the site with number `siteNo` chosen, or Cancel for an empty number.
    void chooseSite(const QString& siteNo)
    {
        when(QStringLiteral("Tsitesearchform"), [this, siteNo](QDialog* dlg) {
            if (siteNo.isEmpty()) {
                click(dlg, "btCancel");
                return;
            }
            pick(dlg, "site_list", siteNo);
            click(dlg, "btSelect");
        });
    }
    // The project list of Norrath: the project named `name` chosen.
    void chooseProject(const QString& name)
    {
        when(QStringLiteral("TProjectSrchForm"), [this, name](QDialog* dlg) {
            pick(dlg, "ProjectsView", name);
            click(dlg, "btSelect");
        });
    }
    // The parameter-template choice: the map named `name`, or Cancel for an empty name.
    void chooseTemplate(const QString& name)
    {
        when(QStringLiteral("Tparmtemplateform"), [this, name](QDialog* dlg) {
            if (name.isEmpty()) {
                click(dlg, "btCancel");
                return;
            }
            pick(dlg, "parm_map_list", name);
            click(dlg, "btOK");
        });
    }
};

}  // namespace sampletest
