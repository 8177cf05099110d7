#pragma once
// The upload form: the samples the control centre listed, with three ways to send them (direct upload
// to the national server, batch files only, batch files by e-mail). Every way first writes the batch
// files anew into the batch folder.

#include "parse46pomvistsrc.h"
#include "uploadrunsrc.h"

#include "platform/db/database.h"

#include <QDialog>
#include <QString>

#include <memory>

class QStandardItemModel;

namespace Ui {
class Tdatapumpform;
}

class Tdatapumpform : public QDialog {
    Q_OBJECT

public:
    explicit Tdatapumpform(QWidget* parent = nullptr);
    ~Tdatapumpform() override;

    // The control centre's list: where the SQL names :start_date or :end_date, those take the dates
    // (to the minute). Opens the list.
    void loadform(double start_dt_in, double end_dt_in, const QString& q_sql_in);
    // A list whose first two parameters, whatever their names, take the dates (to the minute).
    void loadformByPosition(const QString& sql, double start_dt, double end_dt);

    // The settings of the section BRIX_DATAPUMP (and the mail relay's).
    void load_settings();
    void save_settings();

    // Removes the files this system writes into the batch folder (qwsample, qwresult, pomvist.txt, the
    // run's files) and the batch writer's temporary files a killed run left behind, nothing else; an earlier
    // load report that still waits for samples saved again since stays. Returns -1. Throws, with nothing
    // removed, when a run file it must read is there but cannot be read (no regular file: a named pipe, a
    // folder, a link), since the report of the run it names might be removed.
    static int empty_folder(const QString& folder);
    // The entries of a folder that may be a report answering an earlier run: every entry named with "pomvist"
    // (not hidden), whatever it is, links not followed; only the regular files among them are read.
    static QStringList report_files(const QString& folder);

    QString folderText() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void btyarbpumpClick();
    void cxButton1Click();
    void svEmailClick();
    void outfilepathPropertiesButtonClick();

    // Empties the folder and has the batch files written; `report` gets what the writer said (refused
    // samples, or why it failed) and, after a failure inside the writer's step, "batch fail" has been
    // shown with the reason. On success m_batch holds what this run sent.
    bool generate_batch_files(const QString& folder, QString& report, const QSet<int>& heldBack = {});
    // The listed samples that may already be loaded (in doubt): those whose every place was searched are
    // offered to the user once (default No); the rest, and those the user keeps back, go into no batch. The
    // held samples are named to the user, one message for each run that holds them; `heldWords` gets their
    // lines for a message that says nothing was left to write.
    QSet<int> hold_back_doubt(QString& heldWords);
    // Reads back every load report in the batch folder, or in the folder an earlier run used, that answers a
    // run of this database whose samples are in doubt; the entries named as reports that are not read (no
    // regular file, not readable) are named to the user. False after telling why nothing may be written now.
    bool read_local_reports(const QString& folder);
    QList<int> listedSamples() const;
    // Nothing was left to send: the transfer only looks on the server for the reports of the runs that hold
    // `held` back and wait for a search there.
    void search_server(const QString& folder, const QSet<int>& held);
    // Tells which of `runs` were searched everywhere without a report, so that the next click asks.
    void tell_searched(const QSet<QString>& runs);
    bool transfer_batch(const QString& folder);
    // False after telling the user why the report was not applied (`failure` says whether it was refused or
    // not stored).
    bool read_load_report(const QString& folder, const QString& fileName, const harrodel::BatchSent& sent,
                          harrodel::LoadReportResult& result, harrodel::LoadReportError::Kind* failure = nullptr);
    // Settles what the runs of this database that were cut off left here, before anything in the batch
    // folder is removed: a run whose record shows the loader command was never sent is settled as not
    // loaded, and every report in the batch folder or in the folder a run used that answers a run still in
    // doubt is read back (read_local_reports). False after telling the user why nothing may be written now.
    bool settle_earlier_runs(const QString& folder);
    // After the batch is written: an earlier report that waits for samples saved again since is read again
    // against this batch (`current`), which leaves out what it loaded unchanged. False after telling why the
    // batch may not go: also when that report is refused (not read: no regular file, changed while read)
    // and the batch holds records of its upload, which may have loaded them.
    bool settle_waiting_report(const QString& folder, harrodel::UploadRun& current);
    // Tells the user which samples of `run` stay at 5 and why.
    void tell_left_at_five(const harrodel::UploadRun& run, const QString& why);
    void print_load_report(const QString& folder);
    void mark_samples_sent();
    void reopenList();

    std::unique_ptr<Ui::Tdatapumpform> ui;
    QStandardItemModel* m_model;
    QString m_sql;
    brix::db::Params m_params;
    double start_date = 0;
    double end_date = 0;
    bool m_saved = false;
    harrodel::BatchSent m_batch;
};
