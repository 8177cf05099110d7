#pragma once
// The water-quality control centre: the samples of the local database newest first, narrowed by the
// filter panel, with the lab requests of the current sample below; new, edit, delete, print, the data
// pump and the water-level batch output act on the list or its current sample.

#include "samplefiltersrc.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class Tmainform;
}
class Tdmmain;
class QMenuBar;

class Tmainform : public QDialog {
    Q_OBJECT

public:
    // Reads the list under the empty filter; throws DbError when it cannot.
    explicit Tmainform(Tdmmain* dm, QWidget* parent = nullptr);
    ~Tmainform() override;

    // Builds the list SQL from the filter panel and reads the list again, standing on its first row. A
    // date that is no date leaves the list as it is (the field says why).
    void ApplySampleFilter();
    // The filter the panel holds.
    SampleFilter filter() const;

    // The sample of the current row; 0 when the list is empty.
    int currentSampleId() const;

    void btNewClick();
    void btEditClick();
    void btDeleteClick();
    void btDataPumpClick();
    void btHarvBatchOutClick();
    void btFNSprintClick();
    void BtASRprintClick();
    void WLSPrintClick();
    void btPrintALLClick();
    void btEditASRClick();

    // Room for every column of the list, within the screen.
    QSize sizeHint() const override;

private:
    void buildMenu();
    // Reads the list again (through `reload`) and makes the sample `key` current once it is listed;
    // 0 keeps the first row.
    void reloadAt(int key, const std::function<void()>& reload);
    // Reads the list again under the last filter, once the running handler has ended; the list then
    // stands on its first row.
    void postRefresh();
    void placeCurrent();
    void currentChanged();
    void showListState();
    // Runs a call into another library with the form hidden; what it throws is shown once the form
    // is back. Returns false when it threw.
    bool hiddenCall(const std::function<void()>& call, const std::function<void(std::exception_ptr)>& onError = {});

    std::unique_ptr<Ui::Tmainform> ui;
    std::unique_ptr<FilterPanel> m_panel;
    QMenuBar* m_menu = nullptr;
    Tdmmain* m_dm;
    int m_wantedKey = 0;
    bool m_placing = false;
    bool m_columnsSized = false;
};
