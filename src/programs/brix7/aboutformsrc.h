#pragma once
// The about box: the database version (the newest row of updates_log) and the product's web page.

#include <QDialog>
#include <QString>

#include <memory>

namespace brix::db {
class Connection;
}

namespace Ui {
class Taboutform;
}

// The about box's read of the database: the update log, newest first.
class Tdm1 {
public:
    struct Update {
        QString version;
        QString vdate;
        QString Comments;
    };
    // The newest row (empty texts when the log is empty). Rows of one upgrade run share their second,
    // so the later row wins a tie.
    static Update newest(const brix::db::Connection& db);
};

class Taboutform : public QDialog {
    Q_OBJECT

public:
    explicit Taboutform(QWidget* parent = nullptr);
    ~Taboutform() override;

    // The product's web page shown in Label5.
    static QString webPage() { return QStringLiteral("https://water.example.org/brix"); }

    QString LVersion() const;
    QString LversionDate() const;

public slots:
    void Label5Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::Taboutform> ui;
};
