#include "picktimeform.h"

#include "ui_picktimeform.h"

#include "platform/ui/windowkit.h"

#include <QPushButton>

TPickTimeForm::TPickTimeForm(const QTime& start, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TPickTimeForm>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("pickTime"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    const QTime t = start.isValid() ? start : QTime::currentTime();
    ui->display->setTime(QTime(t.hour(), t.minute()));
    connect(ui->btnHourUp, &QPushButton::clicked, this, [this] { step(3600); });
    connect(ui->btnHourDown, &QPushButton::clicked, this, [this] { step(-3600); });
    connect(ui->btnMinuteUp, &QPushButton::clicked, this, [this] { step(60); });
    connect(ui->btnMinuteDown, &QPushButton::clicked, this, [this] { step(-60); });
    connect(ui->btnNow, &QPushButton::clicked, this, [this] {
        const QTime now = QTime::currentTime();
        ui->display->setTime(QTime(now.hour(), now.minute()));
    });
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sized for its keys and its whole title.
    brix::ui::centreOver(this, parent);
}

TPickTimeForm::~TPickTimeForm() = default;

void TPickTimeForm::step(int seconds)
{
    // QTime wraps around midnight, so 23:59 + 1 minute is 00:00.
    ui->display->setTime(ui->display->time().addSecs(seconds));
}

QTime TPickTimeForm::time() const
{
    const QTime t = ui->display->time();
    return QTime(t.hour(), t.minute());
}

#include "moc_picktimeform.cpp"
