// The project list of the lab requests and the sample header.

#include "headerpicklistsrc.h"
#include "projectaccountsrc.h"

#include "common/entries/Norrath.h"
#include "common/zellasrsrc.h"
#include "platform/loader/entry.h"

#include <type_traits>

namespace {

// The list keeps projects of every account length (earlier ones have 9 or 13 characters); the lab request
// warns of an account shorter than the national 15 characters. An account longer than a request holds is
// refused where it is typed, and an empty one stays possible: such a project is not for lab requests.
labreq::PickListLayout projectList()
{
    labreq::PickListLayout s;
    s.objectName = QStringLiteral("TProjectSrchForm");
    s.caption = QStringLiteral("Projects");
    s.gridName = QStringLiteral("ProjectsView");
    s.table = QStringLiteral("LU_Project");
    s.keyColumn = QStringLiteral("projectid");
    s.columns = {{QStringLiteral("Name"), QStringLiteral("Project Name")},
                 {QStringLiteral("Account"), QStringLiteral("Project Account")},
                 {QStringLiteral("Chief"), QStringLiteral("Project Chief")}};
    s.orderBy = QStringLiteral("Account, Chief");
    s.stretch = QStringLiteral("Name");
    s.favorites = true;
    s.editButton = true;
    s.editColumn = true;
    s.selectCaption = QStringLiteral("SELECT PROJECT");
    s.returned = {QStringLiteral("Name"), QStringLiteral("Account"), QStringLiteral("Chief")};
    s.deleteQuestion = [](const QVariantMap& row) {
        return QStringLiteral("delete entry : ") + row.value(QStringLiteral("Account")).toString() + QLatin1Char(' ')
               + row.value(QStringLiteral("Chief")).toString();
    };
    s.entry.objectName = QStringLiteral("TAddProjectForm");
    s.entry.table = s.table;
    s.entry.keyColumn = s.keyColumn;
    s.entry.fields = {{QStringLiteral("Name"), QStringLiteral("Project Name"), QStringLiteral("dbProjectName")},
                      {QStringLiteral("Chief"), QStringLiteral("Project Chief"), QStringLiteral("dbProjectChief")},
                      {QStringLiteral("Account"), QStringLiteral("Project Account"), QStringLiteral("dbProjectAccount"), true}};
    // What a lab request holds of a project.
    s.entry.fields[0].width = Tzellasr::kProjectName;
    s.entry.fields[2].width = Tzellasr::kProjectAccount;
    s.entry.addCaption = QStringLiteral("ADD PROJECT ACCOUNT INFORMATION");
    s.entry.editCaption = QStringLiteral("EDIT PROJECT ACCOUNT INFORMATION");
    // Favourites are set in the list; a saved entry leaves them.
    s.entry.clearsFavorite = true;
    return s;
}

}  // namespace

BRIX_ENTRY int get_ProjectInfo_15(QString& name, QString& account, QString& chief)
{
    return brix::guardEntry(0, [&] { return labreq::runHeaderPicker(projectList(), name, account, chief); });
}

BRIX_ENTRY int get_ProjectInfo(QString& name, QString& account, QString& chief)
{
    return brix::guardEntry(0, [&] {
        QString fullAccount;
        QString n, c;
        if (labreq::runHeaderPicker(projectList(), n, fullAccount, c) == 0)
            return 0;
        name = n;
        account = last9_of_account(fullAccount);
        chief = c;
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&get_ProjectInfo_15), get_ProjectInfo_15_t>);
static_assert(std::is_same_v<decltype(&get_ProjectInfo), get_ProjectInfo_t>);
