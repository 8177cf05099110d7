#include "gwsampcondformsrc.h"

#include "ui_gwsampcondformsrc.h"

#include "sampcondsrc.h"

#include "common/conndbsrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QCloseEvent>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;

namespace {

QVariant textOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

}  // namespace

TgwSampCondForm::TgwSampCondForm(QWidget* parent) : CondForm(parent), ui(std::make_unique<Ui::TgwSampCondForm>())
{
    ui->setupUi(this);
    // The form ends through CLOSE or Cancel; the close box asks first while something is changed.
    for (ButtonEdit* f : textFields()) {
        f->setTag(10);
        f->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
        connect(f, &ButtonEdit::textChanged, this, [this] { changed(); });
        connect(f, &ButtonEdit::editingFinished, this, [f] { sampcond::paintByTag(f); });
    }
    for (ButtonEdit* f : {ui->gw_color, ui->gw_clarity, ui->gw_odor, ui->samp_pt_desc, ui->weather_temp,
                          ui->weather_wind, ui->weather_sky}) {
        f->addButton(QString(), QIcon(), QStringLiteral("Pick from the quick list"));
        connect(f, &ButtonEdit::buttonClicked, this,
                [this, f] { brix::guardHandler([&] { sampcond::pickQuickList(this, f); }); });
    }
    sampcond::limitWidth(ui->samp_pt_desc, 50);
    for (ButtonEdit* f : {ui->weather_temp, ui->weather_wind, ui->weather_sky, ui->weather_wind_vel})
        sampcond::limitWidth(f, 30);
    sampcond::limitWidth(ui->weather_cm, 50);
    for (QCheckBox* b : contactBoxes())
        connect(b, &QCheckBox::toggled, this, [this] { changed(); });

    const auto guarded = [this](void (TgwSampCondForm::*handler)()) {
        return [this, handler] { brix::guardHandler([&] { (this->*handler)(); }); };
    };
    connect(ui->btSaveReadings, &QPushButton::clicked, this, guarded(&TgwSampCondForm::btSaveReadingsClick));
    connect(ui->btCancelx, &QPushButton::clicked, this, guarded(&TgwSampCondForm::btCancelxClick));
    connect(ui->btClose, &QPushButton::clicked, this, guarded(&TgwSampCondForm::btCloseClick));
}

TgwSampCondForm::~TgwSampCondForm() = default;

QList<ButtonEdit*> TgwSampCondForm::textFields() const
{
    return {ui->gw_color,     ui->gw_clarity,   ui->gw_odor,     ui->samp_pt_desc,   ui->weather_temp,
            ui->weather_wind, ui->weather_sky, ui->weather_wind_vel, ui->weather_cm};
}

QList<QCheckBox*> TgwSampCondForm::contactBoxes() const
{
    return {ui->con_atm_fg, ui->con_nitro_fg, ui->con_oxy_fg, ui->con_other_fg};
}

void TgwSampCondForm::loadform(int id, clonemodetype mode)
{
    formloading = true;
    for (ButtonEdit* f : textFields())
        f->setText(QString());
    for (QCheckBox* b : contactBoxes())
        b->setChecked(false);
    qw_sample_id = id;
    clonemode = mode;
    if (mode != cclone) {
        const Connection db = open_local_db();
        const Params p{{QStringLiteral("qw_sample_id"), id}};
        const RowSet sample = db.select(QStringLiteral("SELECT * FROM qw_sample WHERE qw_sample_id = :qw_sample_id"), p);
        if (!sample.isEmpty()) {
            for (ButtonEdit* f : {ui->weather_temp, ui->weather_wind, ui->weather_sky, ui->weather_wind_vel, ui->weather_cm})
                f->setText(sample.text(0, f->objectName()).trimmed());
            const RowSet gw = db.select(QStringLiteral("SELECT * FROM qw_sample_gw WHERE qw_sample_id = :qw_sample_id"), p);
            if (!gw.isEmpty()) {
                for (ButtonEdit* f : {ui->gw_color, ui->gw_clarity, ui->gw_odor, ui->samp_pt_desc})
                    f->setText(gw.text(0, f->objectName()).trimmed());
                for (QCheckBox* b : contactBoxes())
                    b->setChecked(gw.value(0, b->objectName()).toLongLong() != 0);
            }
        }
    }
    for (ButtonEdit* f : textFields())
        sampcond::paintByTag(f);
    formloading = false;
    datachanged = mode != cedit;
    setform();
}

void TgwSampCondForm::setform()
{
    ui->EditBtnPanel->setVisible(datachanged);
    ui->CloseBtnPanel->setVisible(!datachanged);
    (datachanged ? ui->btSaveReadings : ui->btClose)->setDefault(true);
}

void TgwSampCondForm::changed()
{
    if (formloading)
        return;
    datachanged = true;
    setform();
}

bool TgwSampCondForm::saveform()
{
    Params weather{{QStringLiteral("qw_sample_id"), qw_sample_id}};
    for (ButtonEdit* f : {ui->weather_temp, ui->weather_wind, ui->weather_sky, ui->weather_wind_vel, ui->weather_cm})
        weather.insert(f->objectName(), textOrNull(f->text()));
    Params gw{{QStringLiteral("qw_sample_id"), qw_sample_id}};
    for (ButtonEdit* f : {ui->gw_color, ui->gw_clarity, ui->gw_odor, ui->samp_pt_desc})
        gw.insert(f->objectName(), textOrNull(f->text()));
    for (QCheckBox* b : contactBoxes())
        gw.insert(b->objectName(), b->isChecked() ? -1 : 0);
    try {
        const Connection db = open_local_db();
        Transaction t(db);
        const int changedRows = db.exec(
            QStringLiteral("UPDATE qw_sample SET weather_temp = :weather_temp, weather_wind = :weather_wind, "
                           "weather_sky = :weather_sky, weather_wind_vel = :weather_wind_vel, weather_cm = :weather_cm "
                           "WHERE qw_sample_id = :qw_sample_id"),
            weather);
        if (changedRows != 1)
            throw DbError(QStringLiteral("The sample is no longer in the database."));
        mark_sample_updated(qw_sample_id);
        const int updated = db.exec(
            QStringLiteral("UPDATE qw_sample_gw SET gw_color = :gw_color, gw_clarity = :gw_clarity, gw_odor = :gw_odor, "
                           "samp_pt_desc = :samp_pt_desc, con_atm_fg = :con_atm_fg, con_nitro_fg = :con_nitro_fg, "
                           "con_oxy_fg = :con_oxy_fg, con_other_fg = :con_other_fg WHERE qw_sample_id = :qw_sample_id"),
            gw);
        if (updated == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, gw_color, gw_clarity, gw_odor, samp_pt_desc, "
                                   "con_atm_fg, con_nitro_fg, con_oxy_fg, con_other_fg) VALUES (:qw_sample_id, :gw_color, "
                                   ":gw_clarity, :gw_odor, :samp_pt_desc, :con_atm_fg, :con_nitro_fg, :con_oxy_fg, "
                                   ":con_other_fg)"),
                    gw);
        t.commit();
    } catch (...) {
        MessageBox::error(this, QStringLiteral("The sampling conditions were not saved.\n") +
                                    brix::exceptionText(std::current_exception()));
        return false;
    }
    return true;
}

void TgwSampCondForm::btSaveReadingsClick()
{
    if (saveform()) {
        datachanged = false;
        clonemode = cedit;
    }
    setform();
}
