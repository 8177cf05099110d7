#include "picktimeform.h"

#include "ui_picktimeform.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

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

void TPickTimeForm::placeAt(const QPoint& pos)
{
    m_anchor = pos;
    m_placed = true;
    if (isVisible())
        place();
}

void TPickTimeForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The size is known only now, once the style sheet's key sizes are applied.
    if (m_placed)
        place();
}

void TPickTimeForm::place()
{
    const QPoint pos = m_anchor;
    QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint p = pos;
    if (screen) {
        const QRect area = screen->availableGeometry();
        const QSize s = frameGeometry().size().expandedTo(size());
        p.setX(qBound(area.left(), p.x(), qMax(area.left(), area.right() - s.width() + 1)));
        p.setY(qBound(area.top(), p.y(), qMax(area.top(), area.bottom() - s.height() + 1)));
    }
    move(p);
}

#include "moc_picktimeform.cpp"
