#pragma once
// "Select Water Levels for QW Well Purge": the levels of a ground-water sample's site on the sample's
// start day, newest first, to pick the one the sample's well purge uses; a level can be added or edited
// from here.

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TWL_QWLOGFORM;
}
class QStandardItemModel;

class TWL_QWLOGFORM : public QDialog {
    Q_OBJECT

public:
    explicit TWL_QWLOGFORM(QWidget* parent = nullptr);
    ~TWL_QWLOGFORM() override;

    // False when the sample cannot be read, or (with the message shown) has no start date.
    bool loadform(int qw_sample_id);
    // The key of the current row; 0 when the list is empty.
    int currentLevel() const;
    int rowCount() const;

private:
    // Reads the levels again; the first one is then current.
    void requery();
    void addLevel();
    void editLevel(int row);

    std::unique_ptr<Ui::TWL_QWLOGFORM> ui;
    brix::db::Connection qwWellLevelsConn;
    QStandardItemModel* m_model;
    int m_sample = 0;
    QString m_begin, m_end;
};
