#pragma once
// The nine lot-number entry libraries share one form; what differs between them is this table: the
// family a library serves, its captions and labels, which fields it shows, how its type list is
// filled, a few save rules and the quality-assurance links of its note panel.

#include <QString>
#include <QStringList>

namespace qel {

// How the type list is filled.
enum class TypeListRule {
    // The family's valid types followed by "Other"; empty when the family has no valid type.
    TypesThenOther,
    // The family's valid types; when there are none, the family's own name (when it is valid).
    TypesOrFamilyName,
};

// What becomes of the standard value.
enum class ValueRule {
    Field,  // a value field: loaded, copied from the type, saved
    None,   // no value field: neither loaded, copied nor saved
    Dash,   // no value field; every save writes "-"
};

struct LotLink {
    const char* label;  // caption beside the link; empty for none
    const char* topic;  // the page's topic key
};

struct LotFamily {
    const char* code;       // lotnum_fam_cd
    const char* library;    // the library's file name without ending
    const char* formClass;  // the form's object name
    const char* caption;
    const char* typeLabel;   // also quoted in the message for a blank type
    const char* valueLabel;  // empty when the family has no value field
    TypeListRule typeList;
    ValueRule value;
    const char* prepDateLabel;
    const char* expDateLabel;
    bool nationalFields;  // national lot number, laboratory identifier, parameter and method codes shown
    bool notePanel;
    LotLink links[3];
    int linkCount;
    const char* otherTypeCode;  // type code of a type name the family's types do not have
    bool alwaysOther;           // lots are always stored under the family "OTHER"
    // The standard value is read as a number by the forms that use the lot (conductance, pH buffer,
    // turbidity), so it must be one; other families keep texts such as "7.5N".
    bool numericValue;
};

// The nine families, in the order of their libraries.
const LotFamily* lotFamilies(int* count);
// The family with `code` (trimmed, any case); nullptr when there is none.
const LotFamily* findLotFamily(const QString& code);


// The laboratory's web host of the quality-assurance pages.
QString zellWebHost();
// The caption of a link label: "http://" + host + "/qas.shtml?" + topic.
QString linkCaption(const char* topic);

// Clears `list` and fills it with the trimmed names of the family's valid types in sort order. False
// for a null list, when the family has no valid type, and on a database error.
bool load_lotnum_types(const QString& lotnum_fam_cd, QStringList* list);

}  // namespace qel
