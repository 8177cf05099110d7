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

    std::unique_ptr<Ui::Tclonectrlform> ui;
    QStandardItemModel* QUMeasSelect;
    QString clone_source_id;
};
