#pragma once
// Whether a sample is ready for the national system and its lab requests for the laboratory: checks of
// the sample's header, of the coding the lab requests need and of each lab request. Findings are added
// as lines to a list the caller owns (the caller creates and clears it; these routines only add).
// A query error in a check reaches the caller as brix::db::DbError.

#include "common/qwtypes.h"

#include <QString>
#include <QStringList>

namespace brix::ui { class StatusButton; }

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

// Shows `status` on the button (see StatusButton::showStatus); nothing without a button. Errors are
// ignored.
void show_status_button(brix::ui::StatusButton* edit, StatusCodeType status);
