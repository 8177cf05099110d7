#pragma once
// The coding of one water-quality sample for the national database: medium, analysis status,
// hydrologic condition and event, sample type, collecting agency, the coded sampling parameters
// (qw_sample_fxd_parm), the sampler descriptions of the sample's ground- or surface-water row and, for
// quality-control media, the quality-assurance parameters 99100 to 99112. One design serves both kinds
// of sample; the kind decides caption, child table, the fields shown and the parameters saved.

#include "common/qwtypes.h"
#include "platform/ui/editwindow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class Tqw_code_form;
}
namespace brix::ui {
class ButtonEdit;
}
class QAction;
class QLabel;

// What differs between the ground-water and the surface-water coding form.
struct CodingKind {
    const char* formName;     // the form's class name, also its objectName
    QString caption;
    QString childTable;       // qw_sample_gw or qw_sample_sw
    QStringList shownFixed;   // fixed fields outside the QA panel
    QStringList shownQuick;   // quick fields shown
    QStringList hiddenQuick;  // quick fields hidden but loaded and saved
    QStringList savedCodes;   // the coded parameters before 99104/99108, in the order they are saved
    bool heading;             // the heading "Sample Coding"

    static const CodingKind& groundWater();
    static const CodingKind& surfaceWater();
};

// Cancel lets an edit go after "Cancel Changes?" and shows the stored coding again, the form staying
// open; an import is let go at once and the form closes. The form closes only through CLOSE and that
// Cancel: Escape and the close box change nothing.
class TqwCodingForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    ~TqwCodingForm() override;

    // Shows the coding of sample `id` (mode cedit or cadd), or in import mode (cclone) the coding of
    // sample `id` to be taken over by the sample already loaded. A sample without a medium gets the
    // medium search at once.
    bool loadform(int qw_sample_id_in, clonemodetype mode_in);
    // Writes the coding of the edited sample in one transaction. False, with the reason shown and the
    // entries kept, when nothing was stored.
    bool saveform(clonemodetype mode);
    void setform();
    // The sample's transfer status allows medium changes and imports (not uploaded, 2 or 3).
    bool processOK() const { return ProcessStatus != 2 && ProcessStatus != 3; }

    // The code a code or fixed field stands for ("" when it shows nothing).
    QString fieldCode(const QString& fieldName) const;

protected:
    TqwCodingForm(const CodingKind& kind, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* e) override;
    // An import not yet saved is let go at once; otherwise Cancel shows the stored coding again.
    bool cancelClosesAtOnce() const override { return clonemode == cclone; }
    void cancelEdit() override;

private:
    void btSaveReadingsClick();
    void btLotNumbersClick();
    void CLONE1Click();
    void btasr_statusPropertiesButtonClick(brix::ui::ButtonEdit* button);
    void codeButtonClick(brix::ui::ButtonEdit* field);
    void fixedButtonClick(brix::ui::ButtonEdit* field);
    void quickButtonClick(brix::ui::ButtonEdit* field);
    void fieldChanged(brix::ui::ButtonEdit* field);
    void fieldExit(brix::ui::ButtonEdit* field);
    void fieldDelete(brix::ui::ButtonEdit* field);

    void loadCoding(int id);
    void pick_medium();
    // Shows the name of `code` in a code or fixed field and keeps the code beside it; a code without a
    // name leaves the field empty.
    void showCode(brix::ui::ButtonEdit* field, const QString& code);
    void showFixed(brix::ui::ButtonEdit* field, const QString& code);
    bool paint_coding_fields(clonemodetype mode);
    void paintNormal(brix::ui::ButtonEdit* field);
    void markSpikeVolume();
    // False, with the field named and taken to, while the spike volume shown holds no number; nothing is
    // stored then. Hidden by a plain medium it is told, not refused.
    bool checkSpikeVolume();
    bool check_coding(QStringList* findings = nullptr);
    void arrangeQaPanel(bool qualityControl);

    QList<brix::ui::ButtonEdit*> buttonEdits() const;   // every field that is painted by its tag
    QList<brix::ui::ButtonEdit*> codeFields() const;    // medium and the other code-table fields
    QList<brix::ui::ButtonEdit*> fixedFields() const;   // fixed-value fields, QA panel included
    QList<brix::ui::ButtonEdit*> quickFields() const;   // the kind's quick fields, hidden ones included
    brix::ui::ButtonEdit* fieldOfCode(const QString& parmCd) const;
    QString codeTableOf(const brix::ui::ButtonEdit* field) const;

    std::unique_ptr<Ui::Tqw_code_form> ui;
    const CodingKind& m_kind;
    QAction* CLONE1 = nullptr;

    int qw_sample_id = 0;
    int clone_qw_sample_id = 0;
    QString medium_cd;
    bool medium_env_qa_cd = false;
    clonemodetype clonemode = cedit;
    StatusCodeType yarb_status_cd = MSUnstarted;
    StatusCodeType asr_status_cd = MSUnstarted;
    int ProcessStatus = 0;
    // Set while Cancel shows the stored coding again: a sample stored without a medium is then not
    // searched for one, since the search marks the fresh coding changed and Cancel could never end.
    bool m_reverting = false;
    int m_qaLayout = -1;  // the QA panel's layout: -1 none yet, 0 plain, 1 quality control
    // The chosen code behind each code and fixed field: what is saved, never looked up again from the
    // name shown, since two values may carry the same name.
    QHash<const brix::ui::ButtonEdit*, QString> m_codes;
};

class Tgwqw_code_form : public TqwCodingForm {
    Q_OBJECT
public:
    explicit Tgwqw_code_form(QWidget* parent = nullptr);
};

class Tswqw_code_form : public TqwCodingForm {
    Q_OBJECT
public:
    explicit Tswqw_code_form(QWidget* parent = nullptr);
};
