/*
 * Shows the about box. Tdm1::newest reads the newest row of updates_log. The Taboutform
 * constructor opens the local database, shows that row's version and date, and puts the web page
 * into Label5. An event filter turns Label5 into a link that opens on a left-button release or on
 * Space. A database that cannot be read leaves the version labels as designed, and the box still
 * opens.
 */
#include "aboutformsrc.h"

#include "ui_aboutformsrc.h"

#include "common/OpenBrowserURLSrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"
#include "platform/ui/windowkit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

Tdm1::Update Tdm1::newest(const brix::db::Connection& db)
{
    // The row with the latest vdate comes first, and among rows with the same vdate the one with
    // the higher updates_log_id wins; LIMIT 1 keeps only that row.
    const brix::db::RowSet rs = db.select(QStringLiteral("SELECT updates_log.version, updates_log.vdate, updates_log.Comments "
                                                         "FROM updates_log "
                                                         "ORDER BY updates_log.vdate DESC, updates_log.updates_log_id DESC "
                                                         "LIMIT 1"));
    Update u;
    // With an empty log, every field of u stays an empty string.
    if (!rs.isEmpty()) {
        u.version = rs.text(0, QStringLiteral("version"));
        u.vdate = rs.text(0, QStringLiteral("vdate"));
        u.Comments = rs.text(0, QStringLiteral("Comments"));
    }
    return u;
}

Taboutform::Taboutform(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Taboutform>())
{
    ui->setupUi(this);
    // In the middle of the screen, not over the launcher.
    brix::ui::opensCentredOnScreen(this);
    ui->Label5->setText(webPage());
    ui->Label5->setCursor(Qt::PointingHandCursor);
    // Routes Label5's mouse and key events through eventFilter below.
    ui->Label5->installEventFilter(this);

    // A database that cannot be read leaves the version empty; the box is still worth showing.
    try {
        // The connection is a temporary and is released as soon as newest returns.
        const Tdm1::Update u = Tdm1::newest(open_local_db());
        ui->LVersion->setText(u.version);
        ui->LversionDate->setText(u.vdate);
    } catch (...) {
        qCWarning(brix::log::programs()) << "reading the database version for the about box:"
                                         << brix::log::currentExceptionText();
    }
    // Makes Enter press OK.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

Taboutform::~Taboutform() = default;

QString Taboutform::LVersion() const
{
    return ui->LVersion->text();
}

QString Taboutform::LversionDate() const
{
    return ui->LversionDate->text();
}

bool Taboutform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Label5) {
        // The link opens by mouse, and by Space once Tab has brought the focus to it.
        const bool clicked = event->type() == QEvent::MouseButtonRelease
                             && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool spaced = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (clicked || spaced) {
            Label5Click();
            // Returning true consumes the event, so the label does not handle it again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Taboutform::Label5Click()
{
    // The label's trimmed text is what open_url receives.
    open_url(ui->Label5->text().trimmed());
}

#include "moc_aboutformsrc.cpp"
