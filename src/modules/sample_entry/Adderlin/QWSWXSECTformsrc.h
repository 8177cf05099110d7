#pragma once
// "SW Cross Section": the field parameters measured for a surface-water sample's cross section as a
// whole (one row per location of the sample's parameter map whose name contains "xsect", each opening
// its family's field-parameter form), the bank positions, mean depth and ice of the section, the
// cross-section log, and an import of the parameter coding of an earlier sample.

#include "common/qwtypes.h"
#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace Ui {
class TswXsectForm;
}
namespace brix::ui {
class ButtonEdit;
}
class QCheckBox;
class QLabel;
class QwStatusButton;

class TswXsectForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit TswXsectForm(QWidget* parent = nullptr);
    ~TswXsectForm() override;

    // Shows the sample in `mode_in`; in cclone the id is the sample whose coding is offered for the
    // form's own sample. False, and nothing loaded, when no such sample is stored.
    bool loadform(int qw_sample_id_in, clonemodetype mode_in);

protected:
    // Outside an import Cancel shows the stored section again and leaves the window open.
    void cancelEdit() override;
    // During an import Escape is Cancel: the rows its entries stored are taken back before the window
    // goes, and a failure to do so keeps it open.
    void reject() override;

private:
    // The controls of one parameter row, found by the names of its location.
    struct Row {
        QString loc;
        brix::ui::ButtonEdit* va = nullptr;
        QwStatusButton* bt = nullptr;
        QLabel* lb = nullptr;
        brix::ui::ButtonEdit* parm = nullptr;
        brix::ui::ButtonEdit* meth = nullptr;
        brix::ui::ButtonEdit* ru = nullptr;
        brix::ui::ButtonEdit* fam = nullptr;
        QCheckBox* fxd = nullptr;
    };

    // One transaction: the rows an import left unconfirmed are cleared at the sample, the section
    // written and the sample marked updated. False, with the reason shown and the form left as it was,
    // when nothing was stored.
    bool saveform(clonemodetype mode);
    void setform();

    void btSaveReadingsClick();
    void btxsectLogClick();
    void CLONE1Click();
    void va_xsectparmPropertiesButtonClick(Row& row);
    void bt_xsectparmPropertiesButtonClick(Row& row);
    void sectionFieldChanged();

    void resetRow(Row& row);
    void fillRow(Row& row, const brix::db::RowSet& rows, int r, bool withValue);
    void refreshRow(Row& row);
    void paintform();
    // A section field that holds neither a number nor nothing is marked red.
    void markSectionField(brix::ui::ButtonEdit* field);
    // Every section field holds a number or nothing; else the first other one is named and false returned.
    bool checkSection();
    // What the sample's field-parameter tables held when an import began, and putting it back.
    void keepRowsBeforeImport();
    bool putBackRowsBeforeImport();
    Row* rowAt(const QString& loc);
    QList<brix::ui::ButtonEdit*> sectionFields() const;
    QList<brix::ui::ButtonEdit*> taggedFields() const;

    std::unique_ptr<Ui::TswXsectForm> ui;
    QList<Row> m_rows;
    int qw_sample_id = 0;
    int clone_qw_sample_id = 0;
    int use_qw_sample_id = 0;
    clonemodetype clonemode = cedit;
    struct RowsBeforeImport {
        QList<QPair<QString, brix::db::RowSet>> tables;
        QVariant processStatus;
    };
    std::optional<RowsBeforeImport> m_beforeImport;
};
