#pragma once
// The two record layouts of the water-quality batch files the national batch loader reads: `qwsample`
// (22 fields) and `qwresult` (20 fields), one TAB between fields, CR LF after each record, Windows-1252.
// Rows in, bytes out: nothing here touches a database or a file.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace jorvelle {

// A record that cannot be written as it stands: a date that cannot be read, or a field holding a character
// the loader's files cannot carry (a control character, which would split or shift the record, or one
// Windows-1252 has no byte for). The sample it belongs to is refused as a whole; reason() names the field
// and the character for the user.
class RecordRefused : public std::runtime_error {
public:
    explicit RecordRefused(const QString& reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

inline constexpr int kSampleFieldCount = 22;
inline constexpr int kResultFieldCount = 20;
inline constexpr int kCommentChars = 300;

// Trims characters up to the blank from both ends, as the earlier Windows release's runtime did (so a
// no-break space stays, a TAB or CR at an end goes).
QString trim_text(const QString& text);

// Field 9: the last nine characters of the trimmed account, trimmed again.
QString project_account_tail(const QString& account);

// Field 19: the first `max_chars` characters of the trimmed comment, each TAB, LF or CR a blank, dropped
// when it comes first or follows a blank of the comment.
QString clean_comment(int max_chars, const QString& text);

// Fields 5 and 6: the stored date-time text ("YYYY-MM-DD HH:MM:SS") as yyyymmddhhnn; empty for an empty
// text. *ok is false for a text that is no date-time (the result is then empty too).
QString batch_date_time(const QString& stored, bool* ok = nullptr);

// Result field 3: the trimmed value when it reads as a number (point as the decimal separator, no
// inf/nan/hex), else "#".
QString result_value(const QString& value);

// What one sample record is made of, as read from the database; sample_record_line applies the field
// rules (trim, account tail, cleaned comment, twelve-digit dates).
struct SampleRecord {
    int n = 0;
    QString agency_cd;
    QString site_no;
    QString sample_start_dt;  // stored text
    QString sample_end_dt;    // stored text; empty: field 6 empty
    QString medium_cd;
    QString project_account;  // untrimmed account; field 9 is its tail
    QString samp_type_cd;
    QString anl_stat_cd;
    QString hyd_cond_cd;
    QString hyd_event_cd;
    QString comment;          // uncleaned; field 19 is clean_comment(300, comment)
    QString coll_ent_cd;
};

// A text as a message shows it: trimmed, every control character a blank.
QString shown_text(const QString& text);

// One `qwsample` line with its CR LF. Throws RecordRefused when a date-time text is no date-time or a
// field holds a character the file cannot carry; every field is checked after its rule (trimmed, the
// comment cleaned), so a trailing TAB that trimming removes does no harm.
QByteArray sample_record_line(const SampleRecord& rec);

// One `qwresult` line with its CR LF; every text trimmed, the value by result_value, the comment cleaned.
// Throws RecordRefused as sample_record_line does; the reason names the result by its parameter code.
QByteArray result_record_line(int n, const QString& parm_cd, const QString& value, const QString& rmk_cd,
                              const QString& meth_cd, const QString& valq_cd, const QString& result_cm);

}  // namespace jorvelle
