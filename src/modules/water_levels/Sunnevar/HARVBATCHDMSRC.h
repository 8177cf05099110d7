#pragma once
// The 80-column batch cards the national ground-water site inventory reads, and the batch file that
// collects them. Pure: a level's record and the code tables in, text and bytes out.
//
// Every card of a level starts with its header (agency, one blank, the station number padded to 16)
// followed by items "key=value* " (time, date and time datum: "key#value* "). An item with an empty
// value is left out. A card holds at most 80 characters; the remarks are cut into cards of exactly 80.

#include "HARVcodessrc.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// One water level as the cards need it. The coded items hold the description of their code and c402
// the name of the time zone, as the water-level record does; the depths are those of the latest reading.
struct HarvBatchRecord {
    int WLSAMPLEINDEX = 0;
    QString Agency;   // agency code of the site, trimmed
    QString site_no;  // station number, trimmed
    QString C709;     // time "hh:nn"
    QString C235;     // date "mm/dd/yyyy"
    QString c402;     // time-zone name
    QString C238, C239, C243, C244, C245, C276, C858;  // descriptions
    QString C237, C241, C242;                          // depths
    QString C246, C247, C248, C249;
    QString C267;  // remarks
};

// The code tables the cards translate through: site-inventory codes by description, time-zone codes by
// name (found trimmed and without regard to case, as the time-zone table compares).
class HarvBatchCodes {
public:
    HarvBatchCodes() = default;
    HarvBatchCodes(HarvCodeTable codes, QList<QPair<QString, QString>> timeZones);  // pairs of (code, name)

    QString code(const QString& item, const QString& description) const { return m_codes.code(item, description); }
    // The trimmed code of the time zone named `name`; empty when there is none.
    QString timeZoneCode(const QString& name) const;

private:
    HarvCodeTable m_codes;
    QList<QPair<QString, QString>> m_timeZones;
};

namespace harvcards {

inline constexpr int kCardWidth = 80;

// key "=" value "* " when both are non-empty, else empty.
QString HARVOUT(const QString& key, const QString& value);
// key "#" hhnn "* "; empty for an empty time or one that is no time of day ("hh:nn").
QString HARVTIMEOUT(const QString& key, const QString& time);
// key "#" mmddyyyy "* "; empty for an empty date; a text that is no date (month first) still gives the
// item, with nothing between "#" and "*".
QString HARVDATEOUT(const QString& key, const QString& date);
// "402#" + the time-zone code padded to 6 + "* "; empty when the name has no code.
QString HARVTZOUT(const HarvBatchRecord& rec, const HarvBatchCodes& codes);
// Every CR and every LF one blank, then trimmed.
QString cleancomment(const QString& text);
// The trimmed text filled up to `width` with `fill`; a longer one is kept whole.
QString padright(const QString& text, QChar fill, int width);
// The card header of a level.
QString cardHeader(const HarvBatchRecord& rec);
// `text` behind the header, cut into cards of 80 characters (CR LF between them, none after the last);
// every card starts with the header.
QString wrapcards(const QString& header, const QString& text);

// The cards of one level, each followed by CR LF.
QString Generatebatchline(const HarvBatchRecord& rec, const HarvBatchCodes& codes);

// The record as the earlier Windows release held it: the depths, C246 to C249 and the remarks cut to the
// capacities of their fields (what lies beyond is never read).
HarvBatchRecord heldRecord(HarvBatchRecord rec);
// Why the level cannot go onto the cards, naming the item and the character; empty when it can. Every
// value that reaches a card is read: a "*" (which ends an item), a control character (the remarks' line
// breaks become blanks first) or a character Windows-1252 has no byte for refuses the level, and so does
// an agency code longer than 5 or a station number longer than 15 characters, which would run into the
// first item. "=" and "#" are refused in codes, numbers and the header, and written as typed in the free
// texts: the remarks (C267), the person (C246) and the tape (C249).
QString cardRefusal(const HarvBatchRecord& rec, const HarvBatchCodes& codes);
// The cards of a level that passes cardRefusal; else empty, and `refusal` says why (it is emptied when
// the level passes).
QString checkedCards(const HarvBatchRecord& rec, const HarvBatchCodes& codes, QString* refusal);

// The lines of the batch file: the non-empty lines of `cards`, each trimmed of blanks and control
// characters at both ends.
QStringList batchLines(const QString& cards);
// The bytes of the batch file (Windows-1252): the lines separated by LF, no line break after the last.
// Appending to `existing` writes it unchanged, then CR LF, then the lines.
QByteArray batchFileBytes(const QStringList& lines, const std::optional<QByteArray>& existing = std::nullopt);

// What tells a level's cards in a batch file: the start of its first card, up to the items that say which
// level it is (the header with agency and station number, "R", "T", then the time, the date and the time
// datum as far as the level has them). `line` is a line of the file (trimmed, as the file holds it); empty
// for a line that is no first card.
QString levelKey(const QString& line);
// The cards the batch file `bytes` holds, by level key: for each key the cards of each of its levels in the
// order of the file, a level's cards being its first card and the lines up to the next first card (as the
// file holds them, trimmed). Lines before the first card of the file belong to no level.
QHash<QString, QList<QStringList>> levelCards(const QByteArray& bytes);

}  // namespace harvcards
