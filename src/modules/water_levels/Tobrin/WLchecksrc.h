#pragma once
// The checks a water level passes before it is stored: the items the national site inventory needs,
// each finding on a line of its own. Pure: the sheet's texts and the code tables come in.

#include "HARVcodessrc.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// A number item as typed on the sheet or in a reading: its caption, its text and how many characters the
// record keeps of it. `plain`: stored in its plain number form (formatGeneral), whose length counts.
// `digits`: a sequence number, digits only.
// Where a finding is put right on the sheet: the field whose object name is `field` (compared without
// regard to case), or, with `row` set, the cell (`row`, `column`) of its readings grid; nowhere when
// `field` is empty and `row` unset.
struct WLPlace {
    QString field;
    int row = -1;
    int column = -1;
};

struct WLNumberItem {
    QString label, text;
    int capacity = 10;
    bool plain = false;
    bool digits = false;
    WLPlace place = {};
};

// The hold and the cut of a reading are kept in ten characters, as the readings table holds them.
inline constexpr int kWLTapeCapacity = 10;

// Empty when `item` holds a number by the system's one rule (or nothing) that fits its capacity; else what
// is wrong, naming the item and the text as typed. Nothing is ever cut or rewritten to make it fit.
QString numberItemProblem(const WLNumberItem& item);

// Empty when `text` is blank or a date (month first: "mm/dd/yyyy", also "7/4/24" and "7/4") respectively a
// time of day of hours and minutes ("hh:nn", 24 hours), as the level's time editors take it; else what is
// wrong, naming the item (`label`) and the text as typed. A time cut short ("09:3") or a day that does not
// exist ("02/30/2026", "24:00") is never completed or stored as a guess.
QString dateItemProblem(const QString& label, const QString& text);
QString timeItemProblem(const QString& label, const QString& text);

// The texts of the note sheet the checks read (as shown: descriptions of the coded items, the name of
// the time datum) and the number of readings.
struct WLSheetValues {
    QString C1, C238, C239, C243, alt_va, C248, C245, C276, C244, C247, C858, C235, c402;
    int readings = 0;
    // Typed texts that go onto the batch cards, as (item, text): "*" ends an item of the cards, so a
    // value holding one would break the card it is written on; a control character (but the line breaks
    // of the remarks, C267) or a character Windows-1252 cannot hold would break it too. "=" and "#" are
    // ordinary in the free texts (C246, C249, C267) and refused in the others (C248, a number).
    QList<QPair<QString, QString>> cardTexts;
    // The typed numbers: heights, depths, diameter, the measuring-point sequence and each reading's hold
    // and cut. One that is no number or too long is refused rather than stored blank or cut.
    QList<WLNumberItem> numbers;
};

// The code of a time-zone name (get_code_from_name over tz_cd): false when no row has that name.
using TzCodeOfName = std::function<bool(const QString& name, QString& code)>;

// Every finding, in the order the sheet is read. `c402Invalid` is set when the time datum names a row
// whose code is empty (the sheet then empties it). `places`, when given, gets where each finding is put
// right, one for each (a missing reading: "btnewWLRec", the button that takes one).
QStringList checkwaterlevel_findings(const WLSheetValues& v, const HarvCodeTable& codes, const TzCodeOfName& tzCode,
                                     bool* c402Invalid = nullptr, QList<WLPlace>* places = nullptr);

// The message shown for the findings: "INFORMATION NOT SAVED DUE TO ERRORS!", an empty line, then one
// finding a line.
QString checkwaterlevel_message(const QStringList& findings);
