/*
 * Holds the table of the nine lot families and the lookups over it, and reads a family's valid
 * type names from the local database. findLotFamily picks one row by its code, and the form takes
 * its captions, rules and links from that row. load_lotnum_types logs any failure and reports it
 * as false.
 */
#include "lotfamilies.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"

#include <iterator>

namespace qel {
namespace {

// Shared by every family except TUR_STD, which has its own date labels.
constexpr const char* kZellDatePrep = "Zell Certification Date";
constexpr const char* kZellDateExp = "Zell Expiration Date";

// Each row follows the field order of LotFamily. In each row linkCount matches the number of links
// filled in, for example three for ACID and none for TUR_STD.
const LotFamily kFamilies[] = {
    {"BASE", "qel_base", "TaddBASEform", "ADD BASE LOT NUMBER", "Type", "Value", TypeListRule::TypesThenOther,
     ValueRule::Field, kZellDatePrep, kZellDateExp, true, true, {{"", "quavqa_certificates"}}, 1, "Other Lot", false, false},
    {"TUR_STD", "qel_tur_std", "TaddTUR_STDform", "ADD TURBIDITY STANDARD LOT NUMBER", "Type", "Concentration",
     TypeListRule::TypesOrFamilyName, ValueRule::Field, "Prep/Certification Date", "Expiration Date", false, false,
     {}, 0, "OTHER", false, true},
    {"SPIKE", "qel_spike", "TaddSpikeform", "ADD SPIKE  LOT NUMBER", "Type", "", TypeListRule::TypesOrFamilyName,
     ValueRule::None, kZellDatePrep, kZellDateExp, true, true, {{"Arsenic Speciation ", "spike"}}, 1, "OTHER", false, false},
    {"ACID", "qel_acid", "Taddacidform", "ADD ACID  LOT NUMBER", "Acid Type", "Acid Normality",
     TypeListRule::TypesThenOther, ValueRule::Field, kZellDatePrep, kZellDateExp, true, true,
     {{"Acid/Preservatives", "preservatives_home"}, {"VOC acid", "vocs_home"}, {"Buffers/Titrants", "Buffers_home"}},
     3, "OTHER", false, false},
    {"BLANK", "qel_blank", "TaddBLANKform", "ADD BLANK WATER LOT NUMBER", "Type", "", TypeListRule::TypesThenOther,
     ValueRule::Dash, kZellDatePrep, kZellDateExp, true, true,
     {{"Inorganic Blank Water:", "ibw"}, {"Organic Blank Water:", "obw"}}, 2, "OTHER", false, false},
    {"PH_BUF", "qel_ph_buf", "TaddPH_BUFform", "ADD pH BUFFER LOT NUMBER", "Buffer Type", "Buffer Value",
     TypeListRule::TypesThenOther, ValueRule::Field, kZellDatePrep, kZellDateExp, true, true,
     {{"Conductance Standards", "Buffers_home"}}, 1, "OTHER", false, true},
    {"SC_STD", "qel_sc_std", "TaddSC_STDform", "ADD CONDUCTANCE STANDARD  LOT NUMBER", "Standard Type",
     "Standard Value", TypeListRule::TypesThenOther, ValueRule::Field, kZellDatePrep, kZellDateExp, true, true,
     {{"Conductance Standards", "ConductivityStds_home"}}, 1, "OTHER", false, true},
    {"OTHER", "qel_other", "TaddOTHERform", "ADD OTHER LOT NUMBER", "Type", "Value", TypeListRule::TypesThenOther,
     ValueRule::Field, kZellDatePrep, kZellDateExp, true, true, {{"", "quavqa_certificates"}}, 1, "OTHER", true, false},
    {"FILTER", "qel_filter", "TaddFilterform", "ADD FILTER LOT NUMBER", "Filter Type", "",
     TypeListRule::TypesThenOther, ValueRule::None, kZellDatePrep, kZellDateExp, true, true,
     {{"Acid/Preservatives", "filters_home"}}, 1, "OTHER", false, false},
};

}  // namespace

const LotFamily* lotFamilies(int* count)
{
    // The count is optional; a null pointer just skips it.
    if (count)
        *count = int(std::size(kFamilies));
    return kFamilies;
}

const LotFamily* findLotFamily(const QString& code)
{
    const QString wanted = code.trimmed();
    // A linear scan over the nine rows returns the first code that matches without regard to case.
    for (const LotFamily& f : kFamilies)
        if (wanted.compare(QLatin1String(f.code), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString zellWebHost()
{
    return QStringLiteral("qas.zell.example.org");
}

QString linkCaption(const char* topic)
{
    // The topic is read as Latin-1 and added after the query mark.
    return QStringLiteral("http://") + zellWebHost() + QStringLiteral("/qas.shtml?") + QString::fromLatin1(topic);
}

bool load_lotnum_types(const QString& lotnum_fam_cd, QStringList* list)
{
    if (!list)
        return false;
    // Cleared before the query, so names from an earlier call never remain.
    list->clear();
    try {
        // The valid flag is cast to REAL so it compares as a number whatever type the column
        // holds; any value other than zero counts as valid, and the rows come in sort-number
        // order.
        const brix::db::RowSet rows = open_local_db().select(
            QStringLiteral("SELECT lotnum_ty_nm FROM lotnum_ty_cd "
                           "WHERE lotnum_fam_cd = :fam AND CAST(lotnum_ty_vld_fg AS REAL) <> 0 "
                           "ORDER BY lotnum_ty_srt_nu"),
            {{QStringLiteral("fam"), lotnum_fam_cd}});
        for (int r = 0; r < rows.count(); ++r)
            list->append(rows.value(r, 0).toString().trimmed());
        // An empty result is false, which lets the type-list rules fall back to "Other" or the
        // family name.
        return !rows.isEmpty();
    } catch (...) {
        // Any exception is caught here; the family code and the exception text are logged.
        qCWarning(brix::log::modules()) << "reading the lot types of family" << lotnum_fam_cd
                                        << "failed:" << brix::log::currentExceptionText();
        return false;
    }
}

}  // namespace qel
