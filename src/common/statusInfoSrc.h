#pragma once
// Whether a sample is ready for the national system and its lab requests for the laboratory: checks of
// the sample's header, of the coding the lab requests need and of each lab request. Findings are added
// as lines to a list the caller owns (the caller creates and clears it; these routines only add).
// A query error in a check reaches the caller as brix::db::DbError.

#include "common/qwtypes.h"
#include "platform/ui/statusbutton.h"

#include <QString>
#include <QVariant>
#include <QStringList>

// MSComplete, or MSError after adding "QW SAMPLE NOT FOUND!", or the blank start date and/or missing
// site lines.
StatusCodeType check_sample_header(int qw_sample_id, QStringList& messages);

// One column of the sample: MSUnstarted when the sample is missing, MSComplete when the trimmed value
// is not empty, else MSError after adding "ERROR: " + label + " is blank!". field_name must be one of
// the sample columns this check knows (medium_cd, anl_stat_cd, ...); any other name throws DbError.
StatusCodeType check_sample_field(int qw_sample_id, const QString& label, const QString& field_name,
                                  QStringList& messages);

// True when the sample has at least one lab request.
bool sample_has_asr(int qw_sample_id);

// The word a list shows for an entry status (MSError, MSIncomplete, MSComplete, MSUnstarted); empty otherwise.
QString entry_status_word(const QVariant& status);
// The word a list shows for a transfer status (ProcessStatus 1-6); empty for no status or an unknown one.
QString process_status_word(const QVariant& status);

// The coding the lab requests need (medium, analysis status, sample type, hydrologic event and
// condition): MSUnstarted without a lab request (nothing added), else MSError when any is blank (one
// line each), else MSComplete.
StatusCodeType check_asr_coding(int qw_sample_id, QStringList& messages);

// Checks the header, the coding and every lab request of the sample, stores each request's status in
// its error_status_cd and returns the smallest of them; MSUnstarted when the sample has no request
// (the header and coding lines are added all the same). A status that cannot be stored is skipped.
StatusCodeType update_asr_status(int qw_sample_id, QStringList& messages);

// The combined status from the stored request statuses and the coding check, rewriting nothing:
// MSUnstarted without a request; MSError when the coding fails or a stored status is 0 or empty;
// else MSIncomplete when a stored status is 2; else MSComplete.
StatusCodeType get_asr_status(int qw_sample_id, QStringList& messages);

// The status button of the sample forms: one glyph button per StatusCodeType, added in the order of
// the values, so that a button's index is the status it stands for. Buttons 3 and 4 carry their own
// hints ("Complete", "Check Unstarted"). Until a status is shown, it reads as unstarted and shows so.
//
// Usable in Qt Designer as a promoted QWidget (header "common/statusInfoSrc.h"). It declares no
// Q_OBJECT on purpose: its meta-object stays the one StatusButton has in the shared platform library,
// so findChild and qobject_cast find it from every library that links this unit.
class QwStatusButton : public brix::ui::StatusButton {
public:
    static constexpr int GlyphCount = 5;

    explicit QwStatusButton(QWidget* parent = nullptr);

    // Shows `status`: the edit value becomes the status, only its glyph shows, hints are switched on and
    // the hint becomes status_hint(status). MSNull keeps the hint as it was. A value outside the five
    // shows no glyph and leaves the hint alone.
    void showStatus(StatusCodeType status);

    // The status the edit value holds; an empty value, or one that is not among the five, reads as
    // MSUnstarted (nothing entered yet).
    StatusCodeType status() const;
};

// What a status says to the user on its button: "ERROR! - press button for more info", ...; empty for
// MSNull, which keeps the hint it finds, and for a value outside the five.
QString status_hint(StatusCodeType status);

// The glyph a status shows.
brix::ui::StatusGlyph status_glyph(StatusCodeType status);

// Shows `status` on the button (see QwStatusButton::showStatus); nothing without a button. Errors are
// ignored.
void show_status_button(QwStatusButton* edit, StatusCodeType status);
