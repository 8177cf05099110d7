/*
 * Edits the ground-water sampling conditions of one sample. Text fields and contact check boxes
 * are read and written by their object names, which are also the column names in qw_sample
 * (weather fields) and qw_sample_gw (site fields and boxes). The constructor connects every edit
 * to changed() and gives the buttons to CondForm. loadform fills the widgets and ends with
 * loaded(). saveform gathers the widgets into parameters and writes both tables in one transaction
 * through the sampcond helpers.
 */
#include "gwsampcondformsrc.h"

#include "ui_gwsampcondformsrc.h"

#include "sampcondsrc.h"

#include "common/conndbsrc.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/db/database.h"
#include "platform/ui/buttonedit.h"

#include <QCheckBox>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using sampleentry::textOrNull;

TgwSampCondForm::TgwSampCondForm(QWidget* parent) : CondForm(parent), ui(std::make_unique<Ui::TgwSampCondForm>())
{
    ui->setupUi(this);
    for (ButtonEdit* f : textFields()) {
        // Wind velocity and the comment get no quick-list button; every other text field gets one.
        const bool quickList = f != ui->weather_wind_vel && f != ui->weather_cm;
        sampcond::setUpTextField(this, f, 24, quickList);
        connect(f, &ButtonEdit::textChanged, this, [this] { changed(); });
        connect(f, &ButtonEdit::editingFinished, this, [f] { sampcond::paintByTag(f); });
    }
    sampcond::limitWidth(ui->samp_pt_desc, 50);
    for (ButtonEdit* f : weatherFields())
        sampcond::limitWidth(f, 30);
    // This runs after the weather loop, so the comment's 50 replaces the 30 the loop gave it.
    sampcond::limitWidth(ui->weather_cm, 50);
    for (QCheckBox* b : contactBoxes())
        connect(b, &QCheckBox::toggled, this, [this] { changed(); });
    setButtons({ui->EditBtnPanel, ui->CloseBtnPanel, ui->btSaveReadings, ui->btCancelx, ui->btClose});
}

TgwSampCondForm::~TgwSampCondForm() = default;

QList<ButtonEdit*> TgwSampCondForm::textFields() const
{
    // Site fields come first. The object names of all these fields must match columns, because
    // loading and saving look the columns up by name.
    return siteFields() + weatherFields();
}

QList<ButtonEdit*> TgwSampCondForm::siteFields() const
{
    return {ui->gw_color, ui->gw_clarity, ui->gw_odor, ui->samp_pt_desc};
}

QList<ButtonEdit*> TgwSampCondForm::weatherFields() const
{
    return {ui->weather_temp, ui->weather_wind, ui->weather_sky, ui->weather_wind_vel, ui->weather_cm};
}

QList<QCheckBox*> TgwSampCondForm::contactBoxes() const
{
    return {ui->con_atm_fg, ui->con_nitro_fg, ui->con_oxy_fg, ui->con_other_fg};
}

void TgwSampCondForm::loadform(int id, clonemodetype mode)
{
    {
        const Loading loading(*this);
        // Every field and box is blanked first. A clone load, or a sample with no row in either
        // table, therefore leaves an empty form.
        for (ButtonEdit* f : textFields())
            f->setText(QString());
        for (QCheckBox* b : contactBoxes())
            b->setChecked(false);
        qw_sample_id = id;
        if (mode != cclone) {
            const Connection db = open_local_db();
            const Params p{{QStringLiteral("qw_sample_id"), id}};
            const RowSet sample = db.select(QStringLiteral("SELECT * FROM qw_sample WHERE qw_sample_id = :qw_sample_id"), p);
            if (!sample.isEmpty()) {
                for (ButtonEdit* f : weatherFields())
                    f->setText(sample.text(0, f->objectName()).trimmed());
                const RowSet gw = db.select(QStringLiteral("SELECT * FROM qw_sample_gw WHERE qw_sample_id = :qw_sample_id"), p);
                // The qw_sample_gw row is read only when the sample itself was found.
                if (!gw.isEmpty()) {
                    for (ButtonEdit* f : siteFields())
                        f->setText(gw.text(0, f->objectName()).trimmed());
                    for (QCheckBox* b : contactBoxes())
                        b->setChecked(gw.value(0, b->objectName()).toLongLong() != 0);
                }
            }
        }
        for (ButtonEdit* f : textFields())
            sampcond::paintByTag(f);
    }
    // This is called after the Loading scope has ended, so the modified state and buttons are set
    // only once the widgets hold their final values.
    loaded(mode);
}

bool TgwSampCondForm::saveform()
{
    Params gw;
    for (ButtonEdit* f : siteFields())
        gw.insert(f->objectName(), textOrNull(f->text()));
    for (QCheckBox* b : contactBoxes())
        gw.insert(b->objectName(), b->isChecked() ? -1 : 0);
    // storeWeather throws when the sample row is gone. The qw_sample_gw row is then not written
    // either, and false comes back.
    return storeInTransaction([&](const Connection& db) {
        sampcond::storeWeather(db, qw_sample_id, weatherFields());
        sampcond::storeSampleRow(db, QStringLiteral("qw_sample_gw"), qw_sample_id, gw);
    });
}

#include "moc_gwsampcondformsrc.cpp"
