#pragma once
// The sample header form: the qw_sample row of one surface-water or ground-water sample (site, field id,
// party, start and end, project account, comments, and the two entry statuses the control centre lists),
// and the hub from which the sample's detail forms are opened. One form serves both kinds; the kind
// decides caption, type code, template flags and which detail entries are called.

#include "gwdmsrc.h"

#include "common/qwtypes.h"
#include "platform/ui/editwindow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace Ui {
class Tqw_samp_form;
}
namespace brix::ui {
class ButtonEdit;
}
class QPushButton;

// What differs between the surface-water and the ground-water header.
struct SampleKind {
    QString caption;          // "BRIX SWQW 7.0"
    QString typeText;         // qw_samp_ty_nm the sample must have: "SWQW"
    int typeCode;             // qw_samp_ty_cd of a new sample
    uint8_t templateGw, templateSw, templateLake;  // flags of the parameter-template choice
    const char* sampCondEntry;  // in Brackwen
    const char* codingEntry;    // in Ostrelle
    const char* fieldReadingsEntry;  // in Caddow
    bool wellPurgeLog;        // the fifth detail button: well-purge log (else cross sections)

    static const SampleKind& surfaceWater();
    static const SampleKind& groundWater();
};

class Tqw_samp_form : public brix::ui::EditWindow {
    Q_OBJECT

public:
    Tqw_samp_form(const SampleKind& kind, TGWdm& dm, QWidget* parent = nullptr);
    ~Tqw_samp_form() override;

    // Fills the form for the sample `qw_sample_id` in `mode`: cadd runs the site search and the
    // parameter-template choice (false when no template was chosen); cedit and cclone read the sample.
    bool loadform(int qw_sample_id, clonemodetype mode);
    // Writes the form: a new or cloned sample is inserted with status 1 (a site is required), an
    // edited one updated (status 3-6 becomes 2). One transaction; false, with the reason shown and
    // the entries kept, when nothing was stored.
    bool saveform(clonemodetype mode);

protected:
    // A new or cloned sample not yet saved is let go at once; Cancel shows a stored sample again and
    // leaves the window open.
    bool cancelClosesAtOnce() const override { return clonemode != cedit; }
    void cancelEdit() override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private slots:
    void btSaveReadingsClick();
    void btSampCondClick();
    void btSampleCodingClick();
    void btQWASRClick();
    void btLotNumbersClick();
    void btCrossSectionsClick();
    void btwaterLevelClick();
    void btFieldRdngsClick();
    void site_infoClick();
    void samp_proj_acct_numClick();
    void yarb_recnumClick();
    void btyarb_statusClick();
    void btasr_statusClick();

private:
    void clearform();
    bool opensample(int qw_sample_id, clonemodetype mode);
    bool gettemplate();
    void fillFromSample(const brix::db::RowSet& sample, clonemodetype mode);
    void paintform(clonemodetype mode);
    void paintField(brix::ui::ButtonEdit* field);
    void setform();
    bool checkform();
    void showasrstatus();
    void sitesearch();
    void fieldChanged();
    void fieldLeft(brix::ui::ButtonEdit* field);
    // Marks red, while they are typed, the date and time texts that are no dates or times and the
    // texts the national batch files cannot carry.
    void markInvalidTexts();
    // The first character of a text bound for the national batch files that they cannot carry; nothing
    // for a field whose text never goes there.
    std::optional<char32_t> unfitChar(brix::ui::ButtonEdit* f) const;
    void pickTime(bool start);
    void fillNow(bool start);
    bool unlocked() const { return ProcessStatus != 2 && ProcessStatus != 3; }
    // The sample id as a number; 0 when empty or not a number.
    int sampleId() const;
    QList<brix::ui::ButtonEdit*> taggedFields() const;
    QList<QPushButton*> detailButtons() const;
    void setButtonRed(QPushButton* b, bool red);

    std::unique_ptr<Ui::Tqw_samp_form> ui;
    const SampleKind& m_kind;
    TGWdm& dm;

    StatusCodeType asr_status_cd = MSUnstarted;
    StatusCodeType yarb_status_cd = MSUnstarted;
    // What the last check of the form found for the national status: why its button shows what it shows.
    QStringList m_yarbFindings;
    clonemodetype clonemode = cedit;
    QString site_id;
    QString qw_sample_id;
    int qw_parm_map_id = 0;
    QString SampProjName;
    QString SampProjAcct;
    bool stationchange = false;
    int ProcessStatus = 0;
    bool m_endNotStored = false;  // the last save had an end date without an end time
};
