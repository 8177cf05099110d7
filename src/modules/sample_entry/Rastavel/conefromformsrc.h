#pragma once
// The clone-sample picker: the water-quality samples other than the one being edited, under the control
// centre's filters (sample type, transfer status, date range, partial station number), newest first,
// from which the user picks the sample a detail form copies its values from.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class Tclonectrlform;
}
class QStandardItemModel;

class Tclonectrlform : public QDialog {
    Q_OBJECT

public:
    explicit Tclonectrlform(QWidget* parent = nullptr);
    ~Tclonectrlform() override;

    // The sample being edited, which the list leaves out; the list is read again.
    void setcloneform(int qw_sample_id);
    // The qw_sample_id of the current row; false when the list has no current row.
    bool currentSample(int* qw_sample_id) const;

private slots:
    void applyclonefilter();

private:
    void showGroups();
    // While the date range is on, what is wrong with a date of it ("End Date "02/30/2026" is not a
    // date ..."); empty when both are dates or blank. Marks each date field that holds no date.
    QString dateRangeProblem();
    // CLONE FROM (also Enter and a double-click): refused, saying why, while a date of the range is
    // no date, since the list then shows no sample to choose.
    void bdCloneBtnClick();

    std::unique_ptr<Ui::Tclonectrlform> ui;
    QStandardItemModel* QUMeasSelect;
    QString clone_source_id;
};
