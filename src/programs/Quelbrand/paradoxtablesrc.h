#pragma once
// The previous version's Paradox tables in one folder, read with pxlib. File names are matched without
// regard to case ("LU_Site.DB", "lu_site.db"); memo texts are taken from the table's .MB file.

#include "oldtablesrc.h"

class ParadoxTables : public OldTableSource {
public:
    explicit ParadoxTables(const QString& folder);
    OldTable read(const QString& name) override;
    bool canOpen(const QString& name) override;
    // Why the table `name` cannot be opened (the folder, the file or pxlib's own words); empty when it can.
    QString openProblem(const QString& name) const;

private:
    QString findFile(const QString& name, const QString& extension) const;
    QString m_folder;
};
