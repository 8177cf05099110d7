#pragma once
// The database emptying tool: removes field data, configuration lists and sites from a local database
// so that the file can be handed to a new user, keeping the reference tables (parameters, methods,
// fixed values, code tables, quick lists, version history).

#include "platform/db/database.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class TForm3;
}

namespace brix::ui {
class DbPathPanel;
}

class TForm3 : public QWidget {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);  // FormCreate
    ~TForm3() override;

    // The tables emptied, in the order they are emptied.
    static const QStringList& emptiedTables();

    bool localDBconnected() const;
    bool formchanged() const;
    // Why the database did not open (empty while connected).
    QString connectionError() const;
    // The file the lamp's connection has open (empty while disconnected).
    QString connectedPath() const { return ADOConnection2.isOpen() ? ADOConnection2.path() : QString(); }
    QString iniFileName() const { return FIniFileName; }
    brix::ui::DbPathPanel* dbPanel() const;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void cxButton1Click();

private:
    QString connectTo(const QString& typed);

    std::unique_ptr<Ui::TForm3> ui;
    brix::db::Connection ADOConnection2;
    // The path the connection above was opened for: the only database the tool may empty.
    QString m_connectedPath;
    QString FIniFileName;
};
