#pragma once
// The search over the national code table of one coded field (medium_cd, samp_type_cd, tz_cd ...).

#include "codesearchsrc.h"

#include <memory>

namespace Ui {
class Tsamcdsrchform;
}

class Tsamcdsrchform : public prendal::CodeSearchDialog {
    Q_OBJECT

public:
    // Throws brix::db::DbError when `fieldName` names no code list this search knows.
    Tsamcdsrchform(const brix::db::Connection& db, const QString& fieldName, const QString& value,
                   QWidget* parent = nullptr);
    ~Tsamcdsrchform() override;

    // The fields whose code tables can be searched; only these names become part of a table name.
    static const QStringList& knownFields();
    // The window title for a field; empty for a field that keeps the form's own title.
    static QString captionFor(const QString& fieldName);

    // The chosen trimmed code (valid after Select).
    const QString& out_va() const { return m_out_va; }

protected:
    brix::db::RowSet readRows(const brix::db::Params& filters) const override;
    bool goToCodeText(const QString& codeText) override;
    void storeChoice(int row) override;

private:
    // The prefix of a known field's code table (medium_cd -> medium); DbError for any other field.
    static QString knownPrefix(const QString& fieldName);

    // Checked before the form is built: nothing is left half made when the field is refused.
    QString m_parm_cd;  // the field name asked for
    QString m_prefix;
    QString m_table;  // its code table, as the database spells it
    std::unique_ptr<Ui::Tsamcdsrchform> ui;
    QString m_out_va;
};
