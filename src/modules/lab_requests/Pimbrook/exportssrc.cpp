// The user codes of the lab requests: the laboratory's code of the requesting office with its contact.

#include "headerpicklistsrc.h"

#include "common/entries/Pimbrook.h"
#include "platform/loader/entry.h"
#include "common/zellasrsrc.h"

#include <type_traits>

namespace {

// Reads one column of a row as text; a column the row lacks gives an empty string, since
// QVariantMap::value returns an invalid QVariant and its toString is empty.
QString text(const QVariantMap& row, const char* column)
{
    return row.value(QLatin1String(column)).toString();
}

// Builds the pick-list layout over LU_UserCode, with its add/edit form, afresh on each call, so
// each get_UserCode call starts from this same description.
labreq::PickListLayout userCodeList()
{
    labreq::PickListLayout s;
    s.objectName = QStringLiteral("TDistrictcodesrch");
    s.caption = QStringLiteral("District/ User  Codes");
    s.gridName = QStringLiteral("UserCodesView");
    s.table = QStringLiteral("LU_UserCode");
    s.keyColumn = QStringLiteral("rowid");
    s.columns = {{QStringLiteral("UserCode"), QStringLiteral("User Code")},
                 {QStringLiteral("ContactEmail"), QStringLiteral("Contact Email")},
                 {QStringLiteral("PhoneNumber"), QStringLiteral("Contact Phone")},
                 {QStringLiteral("Description"), QStringLiteral("Description")}};
    s.orderBy = QStringLiteral("UserCode");
    s.favorites = true;
    s.editButton = true;
    s.selectCaption = QStringLiteral("SELECT USER CODE");
    // The columns handed back on a pick: the same three, under the same names, that get_UserCode
    // compares its arguments against to choose the opening row.
    s.returned = {QStringLiteral("UserCode"), QStringLiteral("ContactEmail"), QStringLiteral("PhoneNumber")};
    s.deleteQuestion = [](const QVariantMap& row) {
        return QStringLiteral("delete entry : ") + text(row, "UserCode") + QStringLiteral(": ") + text(row, "ContactEmail")
               + QStringLiteral(": ") + text(row, "Description");
    };
    s.entry.objectName = QStringLiteral("TAddUserCodeForm");
    s.entry.table = s.table;
    s.entry.keyColumn = s.keyColumn;
    s.entry.fields = {{QStringLiteral("UserCode"), QStringLiteral("User Code"), QStringLiteral("dbUserCode")},
                      {QStringLiteral("Description"), QStringLiteral("Description"), QStringLiteral("dbDescription")},
                      {QStringLiteral("ContactEmail"), QStringLiteral("Contact Email"), QStringLiteral("dbContactEmail")},
                      {QStringLiteral("PhoneNumber"), QStringLiteral("Contact Phone"), QStringLiteral("dbPhoneNumber")}};
    // What a lab request holds of a user code.
    s.entry.fields[0].width = Tzellasr::kUserCode;
    // Index 2 is ContactEmail and index 3 is PhoneNumber in the field list above, and Description
    // (index 1) gets no width here; reordering that list would move these limits onto other
    // fields.
    s.entry.fields[2].width = Tzellasr::kDistContactEmail;
    s.entry.fields[3].width = Tzellasr::kDistContactPhone;
    s.entry.addCaption = QStringLiteral("ADD LAB USER INFORMATION");
    s.entry.editCaption = QStringLiteral("LAB USER INFORMATION");
    s.entry.clearsFavorite = true;
    // Built from the listed row's values, trimmed; for example, code "AB " and email "x@y" give
    // "User Code AB x@y not found - please add.".
    s.entry.missingText = [](const QVariantMap& listed) {
        return QStringLiteral("User Code ") + text(listed, "UserCode").trimmed() + QLatin1Char(' ')
               + text(listed, "ContactEmail").trimmed() + QStringLiteral(" not found - please add.");
    };
    return s;
}

}  // namespace

// The list opens on the row that holds the three values passed in.
BRIX_ENTRY int get_UserCode(QString& UserCode, QString& ContactEmail, QString& PhoneNumber)
{
    return brix::guardEntry(0, [&] {
        // The values are copied before the call, so the row match below compares against the
        // values as they were passed in, not against whatever runHeaderPicker leaves in the
        // references.
        const QString code = UserCode.trimmed(), email = ContactEmail.trimmed(), phone = PhoneNumber.trimmed();
        return labreq::runHeaderPicker(userCodeList(), UserCode, ContactEmail, PhoneNumber, [&](const QVariantMap& row) {
            // A row qualifies only when all three trimmed columns equal the trimmed arguments; a
            // row with the same code and email but another phone is not the one opened on.
            return text(row, "UserCode").trimmed() == code && text(row, "PhoneNumber").trimmed() == phone
                   && text(row, "ContactEmail").trimmed() == email;
        });
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&get_UserCode), get_UserCode_t>);
