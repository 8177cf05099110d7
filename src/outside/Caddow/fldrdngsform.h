#pragma once
// The field-readings list of a sample: every location of the sample's parameter map that holds a field
// result, with the value and remark stored there. A row opens its family's form through the
// parameter-family dispatcher; a value can also be entered or corrected here directly.

#include "common/qwtypes.h"
#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class Tfldrdngsform;
class Tfldvalueform;
}
class QStandardItemModel;

class Tfldrdngsform : public QDialog {
    Q_OBJECT

public:
    // The list is the same in every mode: a reading is always entered for the sample itself.
    Tfldrdngsform(int qw_sample_id, bool groundWater, QWidget* parent = nullptr);
    ~Tfldrdngsform() override;

private:
    // Reads the locations again and makes the row of `location` current (the first row when empty).
    void loadlist(const QString& location);
    QString currentLocation() const;
    void btOpenFormClick();
    void btEnterValueClick();

    std::unique_ptr<Ui::Tfldrdngsform> ui;
    QStandardItemModel* m_rows;
    brix::db::RowSet m_list;
    int m_sampleId;
};

// Enters or corrects the stored value of one location. Saving writes the location's row and puts a
// sample whose transfer status is above 1 back to 2, in one transaction.
class Tfldvalueform : public brix::ui::EditWindow {
    Q_OBJECT

public:
    // `fixed`: the texts the value is one of (the sniff test's answers, a coded parameter's fixed
    // values); empty when the value is a number.
    Tfldvalueform(int qw_sample_id, const brix::db::RowSet& row, const QStringList& fixed, QWidget* parent = nullptr);
    ~Tfldvalueform() override;

private:
    void btSaveClick();
    // Paints the value red while Save would refuse it.
    void markValue();
    // Changed while the entries differ from the stored ones (an edit typed back is none).
    bool changed() const;

    std::unique_ptr<Ui::Tfldvalueform> ui;
    int m_sampleId;
    QString m_location, m_family;
    QString m_parm, m_value, m_remark;  // as loaded
    QStringList m_fixed;
    QColor m_plain;                     // the value's colour while it is taken
};
