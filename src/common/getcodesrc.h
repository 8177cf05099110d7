#pragma once
// The quick-list picker: one modal tick list for every short list the user keeps in the local
// database (weather, colours, samplers, bottle types ...). A list is named after the control that asks
// for it and lives in the table "qlst_" + name. Ticks are stored in that table as they are made and
// cleared when the list is opened again.

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

class QTableView;

namespace Ui {
class Tgetcodesform;
}
namespace brix::ui {
class CheckColumnModel;
}

class Tgetcodesform : public QDialog {
    Q_OBJECT

public:
    explicit Tgetcodesform(QWidget* parent = nullptr);  // FormCreate: opens the local database
    ~Tgetcodesform() override;

    // Prepares the form for list `ql_name`: clears the list's ticks and reads its entries in their
    // sort order. Throws brix::db::DbError when there is no such list or its ticks cannot be cleared;
    // false (the reason shown to the user) when the entries cannot be read.
    bool loadform(const QString& ql_name);

    // What SELECT returns: the trimmed names of the ticked entries in list order, joined by ","; when
    // nothing is ticked, the name of the highlighted entry.
    QString selectedCodes() const;

    brix::ui::CheckColumnModel* q_qlst() const { return m_qlst; }
    QTableView* cxGrid1() const;

public slots:
    void btCloseClick();
    void btCancelClick();

private:
    void arrangeGrid();

    std::unique_ptr<Ui::Tgetcodesform> ui;
    brix::db::Connection quicklist_connect;
    brix::ui::CheckColumnModel* m_qlst;
};

// Shows the picker for list `ql_name`. `codes` is emptied first and receives the picked text, which
// stays empty when the user cancels or the list cannot be shown (the reason is shown to the user).
void get_codes(const QString& ql_name, QString& codes);
