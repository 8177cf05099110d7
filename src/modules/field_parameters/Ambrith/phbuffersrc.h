#pragma once
// The check of one pH buffer row: the meter's initial reading against the buffer's theoretical pH read
// from its table. Kept apart from the form so that the boundary of the flag can be checked on its own.

#include <QString>

struct ph_buffer_check {
    // Both values present and numbers; otherwise the row has no error at all.
    bool complete = false;
    // The reading is more than 0.2 pH units off.
    bool flagged = false;
    // The error box's text: the significant-figures text of reading - theoretical, with "*" when flagged.
    QString shown;
    // What the row stores as its error: the same text without the mark, at most 10 characters.
    QString stored;
};

// `table_va` is the theoretical pH, `mtr_rdng_va` the initial reading, both as typed. The difference is
// taken in doubles and compared with 0.2 as it stands, never rounded first: 7.2 against 7.0 lies just
// above the limit and is flagged, 10.2 against 10.0 lies just below it and is not.
ph_buffer_check check_ph_buffer(const QString& table_va, const QString& mtr_rdng_va);
