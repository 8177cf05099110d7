// Entry status checks of a sample and its lab requests, and the status button that shows them.

#include "common/statusInfoSrc.h"
#include "platform/db/database.h"
#include "support/brixtest.h"

#include "ui_statusprobe.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using brix::db::DbError;
using brix::db::Params;

// This lets StatusCodeType serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(StatusCodeType)

namespace {

const QString kNull = QStringLiteral("<NULL>");

// A sample whose header and coding are complete, with `changes` laid over it (QVariant() = NULL).
QVariantMap sampleRow(const QVariantMap& changes = {})
{
    // The defaults fill every header and coding field the status checks read, so a sample is
    // complete unless a change blanks a field.
    QVariantMap row{{"site_id", 7},
                    {"sample_start_dt", "2024-05-01 10:30:00"},
                    {"medium_cd", "WS"},
                    {"anl_stat_cd", "A"},
                    {"samp_type_cd", "9"},
                    {"hyd_event_cd", "9"},
                    {"hyd_cond_cd", "A"}};
    // QVariantMap::insert(map) replaces keys that are already present and adds new ones, so a
    // caller can also set columns that are not in the defaults, such as SampProjAct.
    row.insert(changes);
    return row;
}

// A lab request with nothing missing, with `changes` laid over it.
QVariantMap requestRow(const QVariantMap& changes = {})
{
    // The default ProjectAccount is 15 characters long, the length the request check accepts.
    QVariantMap row{{"UserCode", "WQ01"},
                    {"DistContactEmail", "field@agency.example"},
                    {"DistContactPhone", "555-0100"},
                    {"ProjectAccount", "123456789012345"},
                    {"ShipContact", "J. Doe"},
                    {"shipdate", "05/01/2024"},
                    {"ShipContactPhone", "555-0101"}};
    row.insert(changes);
    return row;
}

}  // namespace

// All tests share one database for the whole run, so rows pile up. Each test therefore makes its
// own sample and reads back only the ids it created.
class TestStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;

    brix::db::Connection db() const { return m_program->db(); }

    // Each map key becomes both a column name and a named parameter, in QVariantMap's sorted key
    // order. For example, {site_id: 7, medium_cd: "WS"} becomes INSERT INTO qw_sample
    // (medium_cd,site_id) VALUES (:medium_cd,:site_id). A QVariant() value binds as NULL.
    int insert(const QString& table, const QVariantMap& row) const
    {
        QStringList cols;
        QStringList marks;
        Params params;
        for (auto it = row.begin(); it != row.end(); ++it) {
            cols << it.key();
            marks << ':' + it.key();
            params.insert(it.key(), it.value());
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(','), marks.join(',')),
                  params);
        // The new row's key, qw_sample_id or ASRIndex, is what callers later pass to the checks
        // and to stored().
        return int(db().lastInsertId());
    }
    int addSample(const QVariantMap& changes = {}) const { return insert("qw_sample", sampleRow(changes)); }
    // The request is tied to its sample through qw_sample_id.
    int addRequest(int sample, const QVariantMap& changes = {}) const
    {
        QVariantMap row = requestRow(changes);
        row.insert("qw_sample_id", sample);
        return insert("LU_ZELLASR", row);
    }
    // The value is NULL when no status was ever written for the request.
    QVariant stored(int asrIndex) const
    {
        return db().scalar("SELECT error_status_cd FROM LU_ZELLASR WHERE ASRIndex = :a", {{"a", asrIndex}});
    }

private slots:
    // Runs once before every test, so the database is made a single time.
    void initTestCase()
    {
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->makeDatabase());
    }
    void cleanupTestCase()
    {
        // Connections are closed before the temporary program is released, so that none still
        // holds the database when it goes away.
        brix::db::closeAllConnections();
        m_program.reset();
    }

    // ----- the sample header

    void checkSampleHeader_data()
    {
        // A NULL start date and a whitespace-only start date both count as blank. When both fields
        // are missing, the date line comes before the site line.
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<StatusCodeType>("expected");
        QTest::addColumn<QStringList>("lines");
        const QString noDate = "ERROR: SAMPLE START DATE IS BLANK!";
        const QString noSite = "ERROR: SAMPLE - NO SITE SELECTED!";
        QTest::newRow("complete") << QVariantMap{} << MSComplete << QStringList{};
        QTest::newRow("no start date") << QVariantMap{{"sample_start_dt", QVariant()}} << MSError << QStringList{noDate};
        QTest::newRow("blank start date") << QVariantMap{{"sample_start_dt", "   "}} << MSError << QStringList{noDate};
        QTest::newRow("no site") << QVariantMap{{"site_id", QVariant()}} << MSError << QStringList{noSite};
        QTest::newRow("neither") << QVariantMap{{"sample_start_dt", QVariant()}, {"site_id", QVariant()}} << MSError
                                 << QStringList{noDate, noSite};
    }
    void checkSampleHeader()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(StatusCodeType, expected);
        QFETCH(QStringList, lines);
        // The list starts with an earlier line to show that the checks append their findings
        // rather than replace the list.
        QStringList messages{"earlier line"};
        QCOMPARE(check_sample_header(addSample(changes), messages), expected);
        QCOMPARE(messages, QStringList{"earlier line"} + lines);
    }

    // The header check of an unknown id is an error with one line. The field check of the same id
    // returns MSUnstarted and adds nothing.
    void missingSampleIsNotFound()
    {
        QStringList messages;
        QCOMPARE(check_sample_header(999999, messages), MSError);
        QCOMPARE(messages, QStringList{"QW SAMPLE NOT FOUND!"});
        messages.clear();
        QCOMPARE(check_sample_field(999999, "Medium Code", "medium_cd", messages), MSUnstarted);
        QVERIFY(messages.isEmpty());
    }

    // A value of spaces only counts as blank. The lowercase "sampprojact" row still reads the
    // column and reports the NULL value, so the field name is matched regardless of case.
    void checkSampleField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<StatusCodeType>("expected");
        QTest::newRow("filled") << "SampProjAct" << QVariant("X1") << MSComplete;
        QTest::newRow("NULL") << "SampProjAct" << QVariant() << MSError;
        QTest::newRow("blanks only") << "SampProjAct" << QVariant("  ") << MSError;
        QTest::newRow("case of the name") << "sampprojact" << QVariant() << MSError;
    }
    void checkSampleField()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(StatusCodeType, expected);
        const int id = addSample({{"SampProjAct", value}});
        QStringList messages;
        QCOMPARE(check_sample_field(id, "Project Account", field, messages), expected);
        QCOMPARE(messages, expected == MSError ? QStringList{"ERROR: Project Account is blank!"} : QStringList{});
    }

    // The field name picks a column of a fixed statement; anything else is refused, never run.
    void checkSampleFieldRefusesOtherNames()
    {
        // The three names are an unknown column, a whole statement and ProcessStatus. Each must
        // throw DbError and add no message. The row count afterwards confirms that the sample row
        // is still there.
        const int id = addSample();
        for (const QString& name : {QStringLiteral("no_such_cd"), QStringLiteral("1; DELETE FROM qw_sample"),
                                    QStringLiteral("ProcessStatus")}) {
            QStringList messages;
            QVERIFY_THROWS_EXCEPTION(DbError, check_sample_field(id, "X", name, messages));
            QVERIFY(messages.isEmpty());
        }
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM qw_sample WHERE qw_sample_id = :i", {{"i", id}}).toInt(), 1);
    }

    // Coding is only checked when the sample has a lab request, so a blank medium with no request
    // gives MSUnstarted.
    void checkAsrCoding()
    {
        QStringList messages;
        const int bare = addSample({{"medium_cd", QVariant()}});
        QCOMPARE(check_asr_coding(bare, messages), MSUnstarted);  // no lab request: coding not asked for
        QVERIFY(messages.isEmpty());

        // NULL, a lone space and an empty string all count as blank. The five lines come in a
        // fixed order: medium, analysis status, sample type, hydrologic event, hydrologic
        // condition.
        const int blank = addSample({{"medium_cd", QVariant()}, {"anl_stat_cd", " "}, {"samp_type_cd", QVariant()},
                                     {"hyd_event_cd", ""}, {"hyd_cond_cd", QVariant()}});
        addRequest(blank);
        QCOMPARE(check_asr_coding(blank, messages), MSError);
        QCOMPARE(messages, (QStringList{"ERROR: Medium Code is blank!", "ERROR: Analysis Status is blank!",
                                        "ERROR: Sample Type is blank!", "ERROR: Hydrologic Event is blank!",
                                        "ERROR: Hydrologic Condition is blank!"}));

        messages.clear();
        const int oneMissing = addSample({{"hyd_cond_cd", QVariant()}});
        addRequest(oneMissing);
        QCOMPARE(check_asr_coding(oneMissing, messages), MSError);
        QCOMPARE(messages, QStringList{"ERROR: Hydrologic Condition is blank!"});

        messages.clear();
        const int coded = addSample();
        addRequest(coded);
        QVERIFY(sample_has_asr(coded));
        QCOMPARE(check_asr_coding(coded, messages), MSComplete);
        QVERIFY(messages.isEmpty());
    }

    // ----- each lab request's status

    void requestStatus_data()
    {
        // The project account is judged by its length after trimming: 15 characters pass even as
        // letters, and 14 are invalid. Missing user code, email, phone or account give errors and
        // MSError. Missing shipping details give warnings and MSIncomplete.
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<StatusCodeType>("expected");
        QTest::addColumn<QStringList>("lines");
        const QString invalid = "ERROR: Project Account appears to be invalid";
        QTest::newRow("complete") << QVariantMap{} << MSComplete << QStringList{};
        QTest::newRow("account of 14") << QVariantMap{{"ProjectAccount", "12345678901234"}} << MSError
                                       << QStringList{invalid};
        QTest::newRow("account of 15") << QVariantMap{{"ProjectAccount", "ABCDEFGHIJKLMNO"}} << MSComplete
                                       << QStringList{};
        QTest::newRow("14 after trimming") << QVariantMap{{"ProjectAccount", "  12345678901234  "}} << MSError
                                           << QStringList{invalid};
        QTest::newRow("15 after trimming") << QVariantMap{{"ProjectAccount", " 123456789012345 "}} << MSComplete
                                           << QStringList{};
        QTest::newRow("account NULL") << QVariantMap{{"ProjectAccount", QVariant()}} << MSError
                                      << QStringList{"ERROR: Missing Project Account Number"};
        QTest::newRow("account empty") << QVariantMap{{"ProjectAccount", ""}} << MSError
                                       << QStringList{"ERROR: Missing Project Account Number"};
        QTest::newRow("user code blanks") << QVariantMap{{"UserCode", "   "}} << MSError
                                          << QStringList{"ERROR: Missing User Code"};
        QTest::newRow("email NULL") << QVariantMap{{"DistContactEmail", QVariant()}} << MSError
                                    << QStringList{"ERROR: Missing District Contact Email"};
        QTest::newRow("phone empty") << QVariantMap{{"DistContactPhone", ""}} << MSError
                                     << QStringList{"ERROR: Missing District Contact Phone Number"};
        QTest::newRow("no ship contact") << QVariantMap{{"ShipContact", QVariant()}} << MSIncomplete
                                         << QStringList{"WARNING: Missing Shipping Contact Information"};
        QTest::newRow("no ship date") << QVariantMap{{"shipdate", QVariant()}} << MSIncomplete
                                      << QStringList{"WARNING: Missing Shipping Date"};
        QTest::newRow("no ship phone") << QVariantMap{{"ShipContactPhone", ""}} << MSIncomplete
                                       << QStringList{"WARNING: Missing Shipping Contact Phone Number"};
        QTest::newRow("error outranks warning") << QVariantMap{{"UserCode", QVariant()}, {"shipdate", QVariant()}}
                                                << MSError
                                                << QStringList{"ERROR: Missing User Code",
                                                               "WARNING: Missing Shipping Date"};
        // allNull is built from requestRow's keys, so it blanks exactly the fields the default
        // request sets.
        QVariantMap allNull;
        for (const QString& k : requestRow().keys())
            allNull.insert(k, QVariant());
        // The expected order is fixed: the errors come first, with the account after the phone,
        // then the three warnings.
        QTest::newRow("everything NULL")
            << allNull << MSError
            << QStringList{"ERROR: Missing User Code", "ERROR: Missing District Contact Email",
                           "ERROR: Missing District Contact Phone Number", "ERROR: Missing Project Account Number",
                           "WARNING: Missing Shipping Contact Information", "WARNING: Missing Shipping Date",
                           "WARNING: Missing Shipping Contact Phone Number"};
    }
    void requestStatus()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(StatusCodeType, expected);
        QFETCH(QStringList, lines);
        const int sample = addSample();
        const int asr = addRequest(sample, changes);
        QStringList messages{"earlier line"};
        // update_asr_status writes the verdict as the enum's integer into error_status_cd.
        // get_asr_status then returns the same verdict from that stored value without adding
        // lines.
        QCOMPARE(update_asr_status(sample, messages), expected);
        QCOMPARE(messages, QStringList{"earlier line"} + lines);
        QCOMPARE(stored(asr), QVariant(int(expected)));
        // Read back without rewriting: the same verdict from what was stored.
        messages.clear();
        QCOMPARE(get_asr_status(sample, messages), expected);
        QVERIFY(messages.isEmpty());
    }

    // A header or coding error makes every request of the sample an error, however complete it is.
    void sampleErrorsReachEveryRequest_data()
    {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QString>("line");
        QTest::newRow("no site") << QVariantMap{{"site_id", QVariant()}} << "ERROR: SAMPLE - NO SITE SELECTED!";
        QTest::newRow("no medium") << QVariantMap{{"medium_cd", QVariant()}} << "ERROR: Medium Code is blank!";
    }
    // Both requests are stored as errors, although only one has its own warning. The sample's line
    // appears once, not once per request.
    void sampleErrorsReachEveryRequest()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(QString, line);
        const int sample = addSample(changes);
        const int a = addRequest(sample);
        const int b = addRequest(sample, {{"shipdate", QVariant()}});
        QStringList messages;
        QCOMPARE(update_asr_status(sample, messages), MSError);
        QCOMPARE(messages, (QStringList{line, "WARNING: Missing Shipping Date"}));
        QCOMPARE(stored(a), QVariant(int(MSError)));
        QCOMPARE(stored(b), QVariant(int(MSError)));
    }

    // Each request gets its own verdict, and the worst one is returned: Incomplete over Complete.
    // The other sample's request is never checked, so its stored status stays NULL.
    void twoRequestsEachStoredAndTheWorstReturned()
    {
        const int sample = addSample();
        const int warned = addRequest(sample, {{"shipdate", QVariant()}});
        const int complete = addRequest(sample);
        const int otherSample = addSample();
        const int other = addRequest(otherSample, {{"UserCode", QVariant()}});
        QStringList messages;
        QCOMPARE(update_asr_status(sample, messages), MSIncomplete);
        QCOMPARE(messages, QStringList{"WARNING: Missing Shipping Date"});
        QCOMPARE(stored(warned), QVariant(int(MSIncomplete)));
        QCOMPARE(stored(complete), QVariant(int(MSComplete)));
        QVERIFY(stored(other).isNull());  // another sample's request is left alone
    }

    // With no requests, the result is MSUnstarted, yet the header lines are still added. The blank
    // medium adds nothing because coding is not asked for.
    void sampleWithoutRequests()
    {
        const int sample = addSample({{"sample_start_dt", QVariant()}, {"medium_cd", QVariant()}});
        QStringList messages;
        QCOMPARE(update_asr_status(sample, messages), MSUnstarted);
        QCOMPARE(messages, QStringList{"ERROR: SAMPLE START DATE IS BLANK!"});  // header findings all the same
        messages.clear();
        QVERIFY(!sample_has_asr(sample));
        QCOMPARE(get_asr_status(sample, messages), MSUnstarted);
        QVERIFY(messages.isEmpty());
    }

    // A request whose status cannot be stored is skipped; the others are still written.
    void unwritableStatusIsSkipped()
    {
        const int sample = addSample();
        const int first = addRequest(sample);
        const int locked = addRequest(sample, {{"shipdate", QVariant()}});
        const int last = addRequest(sample);
        // The trigger aborts the status update only for the locked request's row.
        db().execScript(QStringLiteral(
            "CREATE TRIGGER t_locked_asr BEFORE UPDATE OF error_status_cd ON LU_ZELLASR "
            "WHEN OLD.ASRIndex = %1 BEGIN SELECT RAISE(ABORT, 'locked'); END;").arg(locked));
        QStringList messages;
        const StatusCodeType s = update_asr_status(sample, messages);
        // The trigger is dropped before the comparisons, so a failing check cannot leave it in
        // place for later tests.
        db().execScript("DROP TRIGGER t_locked_asr;");
        // The locked request's warning still counts in the returned status, although nothing was
        // stored for it.
        QCOMPARE(s, MSIncomplete);
        QCOMPARE(stored(first), QVariant(int(MSComplete)));
        QVERIFY(stored(locked).isNull());
        QCOMPARE(stored(last), QVariant(int(MSComplete)));
    }

    // ----- the status as stored

    void storedStatus_data()
    {
        // Each row stores integer statuses, where 3 reads as complete and 2 as incomplete. A NULL
        // beside a complete status makes the result an error. A request stored as 4 leaves a
        // complete result unchanged. Blank coding turns any result into an error.
        QTest::addColumn<QVariantList>("storedValues");
        QTest::addColumn<bool>("codingComplete");
        QTest::addColumn<StatusCodeType>("expected");
        QTest::newRow("complete") << QVariantList{3} << true << MSComplete;
        QTest::newRow("one incomplete") << QVariantList{3, 2} << true << MSIncomplete;
        QTest::newRow("one error") << QVariantList{2, 0, 3} << true << MSError;
        QTest::newRow("stored NULL") << QVariantList{QVariant()} << true << MSError;
        QTest::newRow("NULL beside complete") << QVariantList{3, QVariant()} << true << MSError;
        QTest::newRow("unstarted request") << QVariantList{4} << true << MSComplete;
        QTest::newRow("coding missing") << QVariantList{3} << false << MSError;
    }
    void storedStatus()
    {
        QFETCH(QVariantList, storedValues);
        QFETCH(bool, codingComplete);
        QFETCH(StatusCodeType, expected);
        const int sample = addSample(codingComplete ? QVariantMap{} : QVariantMap{{"samp_type_cd", QVariant()}});
        QList<int> ids;
        for (const QVariant& v : storedValues)
            ids << addRequest(sample, {{"error_status_cd", v}, {"UserCode", QVariant()}});
        QStringList messages;
        QCOMPARE(get_asr_status(sample, messages), expected);
        QCOMPARE(messages, codingComplete ? QStringList{} : QStringList{"ERROR: Sample Type is blank!"});
        for (int i = 0; i < ids.size(); ++i)  // nothing rewritten (the requests themselves lack a user code)
            QCOMPARE(stored(ids[i]), storedValues[i]);
    }

    // ----- the status button

    void statusButton_data()
    {
        // MSNull is expected to leave the hint that was there before. Every other status sets its
        // own hint.
        QTest::addColumn<StatusCodeType>("status");
        QTest::addColumn<QString>("hint");
        QTest::newRow("error") << MSError << "ERROR! - press button for more info";
        QTest::newRow("null keeps the hint") << MSNull << "previous findings";
        QTest::newRow("incomplete") << MSIncomplete << "INCOMPLETE ENTRY- press button for more info";
        QTest::newRow("complete") << MSComplete << "VALID ENTRY";
        QTest::newRow("unstarted") << MSUnstarted << "UNSTARTED";
    }
    void statusButton()
    {
        QFETCH(StatusCodeType, status);
        QFETCH(QString, hint);
        QwStatusButton button;
        button.show();
        // showHint is switched off first so the test can show that show_status_button turns it
        // back on.
        button.setHint("previous findings");
        button.setShowHint(false);
        // From another status first, so that the glyph shown before must go.
        show_status_button(&button, status == MSError ? MSComplete : MSError);
        // The hint is reset after the first call so that the MSNull row can prove the hint is
        // kept.
        button.setHint("previous findings");
        show_status_button(&button, status);
        QCOMPARE(button.shownGlyph(), int(status));
        // Only the glyph whose index equals the status may be visible. The button's text holds the
        // status as a number.
        for (int i = 0; i < QwStatusButton::GlyphCount; ++i)
            QCOMPARE(button.button(i)->isVisible(), i == int(status));
        QCOMPARE(button.text(), QString::number(int(status)));
        QCOMPARE(button.status(), status);
        QCOMPARE(button.hint(), hint);
        QVERIFY(button.showHint());
        QVERIFY(!button.lineEdit()->isVisible());  // buttons only
    }

    void statusButtonEdges()
    {
        // A null button is accepted and nothing happens.
        show_status_button(nullptr, MSError);  // no button: nothing happens

        QwStatusButton button;
        QCOMPARE(button.shownGlyph(), int(MSUnstarted));  // a fresh button reads as unstarted
        QCOMPARE(button.status(), MSUnstarted);
        QCOMPARE(button.button(3)->toolTip(), QString("Complete"));
        QCOMPARE(button.button(4)->toolTip(), QString("Check Unstarted"));

        button.setHint("kept");
        // Status 7 is outside the glyph range. It hides all glyphs, and the hint and status stay
        // as they were.
        show_status_button(&button, StatusCodeType(7));  // not a status: no glyph, hint kept
        QCOMPARE(button.shownGlyph(), -1);
        QCOMPARE(button.hint(), QString("kept"));
        QCOMPARE(button.status(), MSUnstarted);

        // status() is read back from the text: empty gives MSUnstarted, and "2" gives
        // MSIncomplete.
        button.setText("");  // forms write the value themselves; an empty one counts as unstarted
        QCOMPARE(button.status(), MSUnstarted);
        button.setText("2");
        QCOMPARE(button.status(), MSIncomplete);

        // Five different glyphs, drawn without image files.
        QList<QImage> images;
        // Each glyph's icon is drawn at 16×16 and must be non-null and differ from every earlier
        // glyph.
        for (int i = 0; i < QwStatusButton::GlyphCount; ++i) {
            const QImage img = button.button(i)->icon().pixmap(16, 16).toImage();
            QVERIFY(!img.isNull());
            QVERIFY2(!images.contains(img), qPrintable(QString("glyph %1 repeats another").arg(i)));
            images << img;
        }
    }

    // As a promoted widget of a form: built by the form, its glyph pressed reports the status shown.
    void promotedInForm()
    {
        // setupUi builds the promoted button named btasr_status, with the starting hint "no check
        // yet" set by the form.
        QWidget form;
        Ui::StatusProbe ui;
        ui.setupUi(&form);
        form.show();
        auto* button = form.findChild<QwStatusButton*>("btasr_status");
        QVERIFY(button);
        QCOMPARE(button->hint(), QString("no check yet"));
        show_status_button(button, MSIncomplete);
        QSignalSpy clicked(button, &QwStatusButton::buttonClicked);
        // Clicking the visible glyph must emit buttonClicked once, with the status as its
        // argument.
        QTest::mouseClick(button->button(MSIncomplete), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), int(MSIncomplete));
    }
};

// QTEST_MAIN builds the application object and runs every test slot of TestStatus.
QTEST_MAIN(TestStatus)
#include "test_status.moc"
