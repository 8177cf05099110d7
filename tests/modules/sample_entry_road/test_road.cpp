// The main road of a ground-water sample, driven as a user would from the control centre: NEW, the kind,
// the site, the parameter template, the header saved, the sample listed as new, opened again, its field
// readings listed at the template's locations and a value entered there.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Tessvik.h"
#include "support/brixtest.h"

#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::Driver;

namespace {

struct RoadSeen {
    QStringList xferAfterNew, siteAfterNew, xferAfterEdit;
    QStringList locations, valuesAfterEntry;
    QString headerTitle;
};

// Each step that opens a dialog of its own is a function: what it uses stays in its parameters while
// the inner dialog runs.

void readingsStep(QDialog* list, Driver& d, RoadSeen& seen)
{
    // The locations are read before anything is picked, so they can be compared with the
    // template's own order further down.
    seen.locations = d.column(list, "readings", QStringLiteral("Location"));
    d.pick(list, "readings", QStringLiteral("gwscfldparm1"));
    // The handler for the value form is set up before the click that opens it. The list's Value
    // column is read again after the value form closes, so the test sees whether 412 reached the
    // list and not just the database.
    d.when(QStringLiteral("Tfldvalueform"), [&d](QDialog* value) {
        d.type(value, "fld_va", QStringLiteral("412"));
        d.click(value, "btSave");
    });
    d.click(list, "btEnterValue");
    seen.valuesAfterEntry = d.column(list, "readings", QStringLiteral("Value"));
    d.click(list, "btClose");
}

// The date is typed month first: "06/10/2024" with "09:45" is expected back as "2024-06-10
// 09:45:00" in qw_sample.sample_start_dt.
void newHeaderStep(QDialog* header, Driver& d, RoadSeen& seen)
{
    seen.headerTitle = header->windowTitle();
    d.setField(header, "sample_start_dt", QStringLiteral("06/10/2024"));
    d.setField(header, "sample_start_dt_time", QStringLiteral("09:45"));
    d.setField(header, "sample_initials_tx", QStringLiteral("JK"));
    // Save comes before Close. The test later expects exactly one qw_sample row holding these
    // entries.
    d.click(header, "btSaveReadings");
    d.click(header, "btClose");
}

void editHeaderStep(QDialog* header, Driver& d, RoadSeen& seen)
{
    // The readings list opens from inside the header, so its handler must be set up before
    // btFieldRdngs is clicked.
    d.when(QStringLiteral("Tfldrdngsform"), [&d, &seen](QDialog* list) { readingsStep(list, d, seen); });
    d.click(header, "btFieldRdngs");
    d.click(header, "btClose");
}

void controlStep(QDialog* control, Driver& d, RoadSeen& seen)
{
    // The kind, the site and the template are all arranged before btNew. The test later expects
    // qw_samp_ty_cd 2, the site's id and the id of the "GW DEFAULT" map on the stored row.
    d.when(QStringLiteral("TMeasTypeForm"), [&d](QDialog* kind) { d.click(kind, "btGWQW"); });
    d.chooseSite(QStringLiteral("0100"));
    d.chooseTemplate(QStringLiteral("GW DEFAULT"));
    d.when(QStringLiteral("Tqw_samp_form"), [&d, &seen](QDialog* header) { newHeaderStep(header, d, seen); });
    d.click(control, "btNew");
    // These columns are read only after the new-sample flow has returned to the control centre, so
    // they show the list as refreshed by that flow.
    seen.xferAfterNew = d.column(control, "CVXSampleView", QStringLiteral("Xfer Status"));
    seen.siteAfterNew = d.column(control, "CVXSampleView", QStringLiteral("SITE"));

    // The header form is handled a second time, now by the edit step, for the opening that btEdit
    // causes.
    d.when(QStringLiteral("Tqw_samp_form"), [&d, &seen](QDialog* header) { editHeaderStep(header, d, seen); });
    d.click(control, "btEdit");
    seen.xferAfterEdit = d.column(control, "CVXSampleView", QStringLiteral("Xfer Status"));
    d.click(control, "btClose");
}

}  // namespace

class TestRoad : public QObject {
    Q_OBJECT

private slots:
    void groundWaterSampleFromNewToFieldReading()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Zandrick Spring Well"),
                                             QStringLiteral("ZS-1"));
        const int map = sampletest::mapId(db, QStringLiteral("GW DEFAULT"));
        brixtest::MessageRecorder boxes;
        Driver d;
        RoadSeen seen;
        // Every step runs inside the callEntry call below. What the steps see is kept in `seen`
        // and checked only after that call returns -1.
        d.when(QStringLiteral("Tmainform"), [&d, &seen](QDialog* control) { controlStep(control, d, seen); });
        QCOMPARE(brixtest::callEntry(QStringLiteral("Tessvik"), "qwcontrol"), -1);
        // Problems the driver met while finding or working widgets are joined into the failure
        // text.
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());

        QCOMPARE(seen.headerTitle, QStringLiteral("BRIX GWQW 7.0"));
        QCOMPARE(seen.xferAfterNew, QStringList{QStringLiteral("New")});
        QCOMPARE(seen.siteAfterNew, QStringList{QStringLiteral("ZZZZ 0100")});
        const RowSet sample = db.select(QStringLiteral("SELECT * FROM qw_sample"));
        QCOMPARE(sample.count(), 1);
        const int id = sample.value(0, "qw_sample_id").toInt();
        QCOMPARE(sample.value(0, "qw_samp_ty_cd").toInt(), 2);
        QCOMPARE(sample.value(0, "site_id").toInt(), site);
        QCOMPARE(sample.value(0, "qw_parm_map_id").toInt(), map);
        QCOMPARE(sample.text(0, "sample_start_dt"), QStringLiteral("2024-06-10 09:45:00"));
        QCOMPARE(sample.value(0, "ProcessStatus").toInt(), 1);

        // The readings list shows the template's field-result locations, in the template's order.
        QStringList templateLocations;
        // ifnull makes a NULL family count as empty, so rows with no family or the 'lot' family
        // are left out. ORDER BY parm_loc_id gives the order the readings list is expected to
        // follow.
        const RowSet detail = db.select(
            QStringLiteral("SELECT parm_form_loc FROM qw_parm_map_detail WHERE qw_parm_map_id = :m AND "
                           "ifnull(parm_fam_cd, '') NOT IN ('', 'lot') ORDER BY parm_loc_id"),
            {{QStringLiteral("m"), map}});
        for (int r = 0; r < detail.count(); ++r)
            templateLocations << detail.text(r, "parm_form_loc");
        // Requiring more than five locations stops an empty or nearly empty template from passing
        // the comparison by accident.
        QVERIFY(templateLocations.size() > 5);
        QCOMPARE(seen.locations, templateLocations);
        // If the location is missing, indexOf gives -1 and QStringList::value returns an empty
        // string, so the comparison fails instead of reading out of range.
        QCOMPARE(seen.valuesAfterEntry.value(templateLocations.indexOf(QStringLiteral("gwscfldparm1"))),
                 QStringLiteral("412"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :id AND "
                                          "parm_form_loc = 'gwscfldparm1'"),
                           {{QStringLiteral("id"), id}})
                     .toString(),
                 QStringLiteral("412"));
        // A new sample stays new after a reading is entered.
        QCOMPARE(seen.xferAfterEdit, QStringList{QStringLiteral("New")});
    }
};

QTEST_MAIN(TestRoad)
#include "test_road.moc"
