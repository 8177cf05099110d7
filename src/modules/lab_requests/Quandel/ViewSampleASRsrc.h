#pragma once
// The lab requests of one sample: their status and shipping, adding, editing, deleting, importing from a
// template, setting the collector or the ship date of all at once.

#include <QDialog>

#include <memory>

class AsrRowsModel;
namespace Ui {
class TViewSampleASRForm;
}

class TViewSampleASRForm : public QDialog {
    Q_OBJECT

public:
    explicit TViewSampleASRForm(QWidget* parent = nullptr);
    ~TViewSampleASRForm() override;

    // Checks and stores the statuses of the sample's requests and lists them.
    void loadform(int qw_sample_id_in);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentAsr() const;
    // What the checks behind the status found, under the name of what was checked.
    QString findings() const;
    void editClick();
    void deleteClick();
    void addClick();
    void importClick();
    void setShippedByClick();
    void setShipDateClick();
    void statusClick();

    std::unique_ptr<Ui::TViewSampleASRForm> ui;
    AsrRowsModel* m_rows;
    int qw_sample_id = 0;
};
