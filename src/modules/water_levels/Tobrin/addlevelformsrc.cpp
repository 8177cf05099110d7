/*
 * The reading dialog. The constructor hides the depth rows, shapes the time field and marks a bad
 * hold or cut in red as it is typed. "Save " checks the time first and then the tape, and accepts
 * only when both pass. addwaterlevel fills in the sheet's heights and the present time, runs the
 * dialog modally and copies the fields into a TakenReading only on accept.
 */
#include "addlevelformsrc.h"

#include "ui_addlevelformsrc.h"

#include "WLFormSrc.h"
#include "WLchecksrc.h"
#include "wldateedit.h"

#include "common/TimeUtilitySrc.h"
#include "common/loadnumpadutilssrc.h"
#include "platform/loader/entry.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"

#include <QCursor>
#include <QDateTime>
#include <QEvent>

namespace {

QString nowText()
{
    // The present time of day, in the text form time_to_str gives.
    return time_to_str(time_only(brix::text::toTDateTime(QDateTime::currentDateTime())));
}

// Double-click on the time puts the present time.
class NowOnDoubleClick : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // The cast relies on the filter being installed only on the time field's QLineEdit.
            // Returning true consumes the double-click, so the line edit's own double-click
            // handling does not run.
            static_cast<QLineEdit*>(o)->setText(nowText());
            return true;
        }
        return false;
    }
};

}  // namespace

TaddLevelform::TaddLevelform(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TaddLevelform>())
{
    ui->setupUi(this);
    // The computed depths are the sheet's to show; the dialog keeps them for the earlier release's layout.
    for (QWidget* w : {static_cast<QWidget*>(ui->DTW_FRM_MP), static_cast<QWidget*>(ui->DTW_FRM_LSD),
                       static_cast<QWidget*>(ui->DTW_FRM_MSL)})
        ui->depthForm->setRowVisible(w, false);
    ui->c709->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Pick the time"));
    typeTimeOfDay(ui->c709);
    ui->c709->lineEdit()->installEventFilter(new NowOnDoubleClick(this));
    // Every key typed stays: a hold or cut that is no number, or too long, turns red at once and "Save "
    // names it, where a filter on the keys made "3,5" read 35.
    for (brix::ui::ButtonEdit* f : {ui->DTW_HOLD, ui->DTW_CUT}) {
        f->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Number pad"));
        // The field's own colour is captured once, so a corrected number turns back from red to
        // it.
        const QColor plain = f->color();
        connect(f, &brix::ui::ButtonEdit::textChanged, this, [f, plain](const QString& text) {
            f->setColor(TWLForm::readingNumberOk(text) ? plain : QColor(brix::ui::winColor(brix::ui::colors::Red)));
        });
        connect(f, &brix::ui::ButtonEdit::buttonClicked, this, [this, f](int) {
            // The number pad starts from the typed text and writes back only when call_numberpad
            // returns true.
            brix::guardHandler([f] {
                QString v = f->text();
                if (call_numberpad(v))
                    f->setText(v);
            });
        });
    }
    connect(ui->c709, &brix::ui::ButtonEdit::buttonClicked, this, [this](int) { brix::guardHandler([this] { pickTime(); }); });
    connect(ui->btSaveReadings, &QPushButton::clicked, this, [this] {
        // A time cut short or impossible would be stored as a guess or leave the reading without one: it
        // is refused here instead, and the reading is not taken.
        if (const QString problem = timeItemProblem(brix::ui::fieldCaption(ui->c709), ui->c709->text()); !problem.isEmpty()) {
            brix::ui::showRefusal(this, problem + QStringLiteral("\n\nThe reading was not taken."), ui->c709,
                                  brix::ui::MsgKind::Warning);
            return;
        }
        // The dialog closes only when both tape numbers pass, and then addwaterlevel copies the
        // reading out.
        if (checkTape())
            accept();
    });
    connect(ui->btcancel, &QPushButton::clicked, this, &QDialog::reject);
}

TaddLevelform::~TaddLevelform() = default;

bool TaddLevelform::checkTape()
{
    // The hold is checked before the cut, and the first refusal ends the check with focus sent to
    // that field.
    for (brix::ui::ButtonEdit* field : {ui->DTW_HOLD, ui->DTW_CUT}) {
        if (TWLForm::readingNumberOk(field->text()))
            continue;
        const QString caption = brix::ui::fieldCaption(field);
        // readingNumberOk decides whether a number passes; numberItemProblem only words the
        // message, with the tape capacity and neither plain nor digits set.
        const QString problem = numberItemProblem({caption, field->text(), kWLTapeCapacity, false, false});
        brix::ui::showRefusal(this, problem + QStringLiteral("\n\nThe reading was not taken."), field,
                              brix::ui::MsgKind::Warning);
        return false;
    }
    return true;
}

void TaddLevelform::pickTime()
{
    double t = 0;
    // The picker starts from the typed time, or from the present time when the text is no time.
    if (!check_masked_time(ui->c709->text(), &t))
        t = time_only(brix::text::toTDateTime(QDateTime::currentDateTime()));
    // The text changes only when the picker returns true.
    if (call_picktime(QCursor::pos(), t))
        ui->c709->setText(time_to_str(t).trimmed());
}

bool TaddLevelform::addwaterlevel(const QString& mpnt_height_va, const QString& alt_va, TakenReading* taken)
{
    ui->mpnt_height_va->setText(mpnt_height_va);
    ui->alt_va->setText(alt_va);
    ui->c709->setText(nowText());
    ui->DTW_HOLD->setFocus();
    brix::ui::centreOver(this, parentWidget());
    // On cancel, `taken` is left untouched.
    if (brix::ui::runModal(*this) != QDialog::Accepted)
        return false;
    taken->c709 = ui->c709->text();
    taken->DTW_HOLD = ui->DTW_HOLD->text();
    taken->DTW_CUT = ui->DTW_CUT->text();
    // The depth rows are hidden, so these fields carry only what the form itself holds.
    taken->DTW_FRM_MP = ui->DTW_FRM_MP->text();
    taken->DTW_FRM_LSD = ui->DTW_FRM_LSD->text();
    taken->DTW_FRM_MSL = ui->DTW_FRM_MSL->text();
    return true;
}

#include "moc_addlevelformsrc.cpp"
