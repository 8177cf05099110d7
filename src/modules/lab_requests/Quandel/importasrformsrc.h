#pragma once
// Copies the requests of a template into a sample.

#include <QDialog>

#include <memory>

class AsrRowsModel;
namespace Ui {
class TImportAsrForm;
}

class TImportAsrForm : public QDialog {
    Q_OBJECT

public:
    explicit TImportAsrForm(QWidget* parent = nullptr);
    ~TImportAsrForm() override;

    // Shows the sample's requests and the chosen template's; asks for a template when none is chosen.
    void loadform(int qw_sample_id_in);

private:
    void showLists();
    void chooseTemplate();
    void btImportASRClick();

    std::unique_ptr<Ui::TImportAsrForm> ui;
    AsrRowsModel* m_sample;
    AsrRowsModel* m_template;
    int qw_sample_id = 0;
    int template_id = 0;  // 0 before a choice
};
