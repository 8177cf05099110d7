#pragma once
// The openers and routines of the lab-request library that its windows share.

#include <QString>

class QWidget;

// The editor of a stored request. -1 when it was saved at least once, else 0.
int edit_asr(QWidget* parent, int ASRIndex);
// The editor on a new request of the sample. -1 when the request was stored, else 0.
int add_sample_asr(QWidget* parent, int qw_sample_id);
// The template chooser. -1 and the chosen id in *template_id, else 0 (*template_id untouched).
int select_asr_template(QWidget* parent, int* template_id);
// The import of a template's requests into the sample. Returns -1.
int import_asr_from_template(QWidget* parent, int qw_sample_id);

// Adds a template of that trimmed name unless one exists (names compare without regard to case). -1 and
// the new id in *template_id when added, else 0.
int add_asr_template_name(const QString& name, int* template_id);
// Deletes a template that holds no request; tells the user when it still holds some. -1 when deleted.
int delete_asr_template(QWidget* parent, int template_id);
// The template request editor on a new request of the named template, which stores it on Save or CLOSE
// (and, when it cannot, says why and stays open). Returns -1.
int add_template_asr(QWidget* parent, const QString& template_name);
// The template request editor on a stored template request. Returns -1.
int edit_template_asr(QWidget* parent, int ASRIndex);

// Copies every request of the template into the sample, each with its lists, each request in a
// transaction of its own. Returns how many could not be copied.
int import_template_asrs(int qw_sample_id, int template_id);
