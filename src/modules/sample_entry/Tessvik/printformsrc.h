#pragma once
// Printing from the control centre: the print dialog that prints the forms of every listed sample in
// one job, and the prints of the current sample. The print library does the printing; this decides
// what it is handed, checks the lab requests first and says where the job went.

#include <QDialog>

#include <memory>

namespace Ui {
class Tprintform;
}
class Tdmmain;
class RowsModel;

class Tprintform : public QDialog {
    Q_OBJECT

public:
    Tprintform(Tdmmain* dm, QWidget* parent = nullptr);
    ~Tprintform() override;

    // Date mode prints through the date entry with `start` and `end` (TDateTime) in front.
    void setDateMode(bool date_mode, double start, double end);

    QSize sizeHint() const override;

    void btALLPRINTClick();
    void printALL();
    void printALL_bydate();
    // The lab-request check of every sample the list SQL returns: true when printing may go on.
    bool CheckListASRs(const QString& sql);

    // Where PRINT ALL sends the forms: the chosen printer's name, or the absolute path of the PDF file.
    // Empty, after telling the user why, when the PDF file is not to be written.
    QString destination();

private:
    bool pdfChosen() const;
    void showPdfRow();
    void browsePdf();
    void print(bool byDate);
    void loadAsrs();
    static void keepAtLeastOne(QWidget* edit, const QString& text);
    // Says which when an included document's copies are no whole number; the dialog stays open.
    bool copiesRefused();

    std::unique_ptr<Ui::Tprintform> ui;
    Tdmmain* m_dm;
    RowsModel* m_asrs;
    bool m_dateMode = false;
    double m_start = 0;
    double m_end = 0;
};

// Shows the print dialog over `parent` for the list of `dm`; returns 1.
int ShowPrintDialog(QWidget* parent, Tdmmain* dm, bool date_mode, double start, double end);

// The lab-request check before one sample's lab requests print: true when they may.
bool CheckSampleASRs(QWidget* parent, int qw_sample_id);

// The prints of one sample (previews of the print library).
void printSWQWFNS(int qw_sample_id);
void printGWQWFNS(int qw_sample_id);
void printPomvist(int qw_sample_id);
void printASR(QWidget* parent, int qw_sample_id);
