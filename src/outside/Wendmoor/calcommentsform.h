#pragma once
// The calibration comments of one sample: a list of comments, each edited below the list. Nothing is
// written before Save, and Save writes every change in one transaction.

#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <QList>
#include <QVariant>

#include <memory>

namespace Ui {
class TCalCommentsForm;
}

class TCalCommentsForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    TCalCommentsForm(const brix::db::Connection& db, int qw_sample_id, QWidget* parent = nullptr);
    ~TCalCommentsForm() override;

public slots:
    void btAddClick();
    void btDeleteClick();
    void btSaveClick();

private:
    struct Row {
        qint64 rowid = 0;  // 0: not stored yet
        QString text;
        QString stored;
    };

    void loadform();
    bool saveform();
    void showRow(int index);
    void textChanged();
    void setbuttons();
    static QString listText(const QString& text);

    std::unique_ptr<Ui::TCalCommentsForm> ui;
    brix::db::Connection m_db;
    int m_sampleId;
    QList<Row> m_rows;
    QList<qint64> m_deleted;
};
