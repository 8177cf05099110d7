#include "sampcondsrc.h"

#include "common/getcodesrc.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>

namespace sampcond {

void CondForm::btCancelxClick()
{
    if (clonemode == cclone) {
        datachanged = false;
        closeok = true;
        done(QDialog::Rejected);
        return;
    }
    if (!brix::ui::MessageBox::question(this, QStringLiteral("Cancel Changes?")))
        return;
    datachanged = false;
    loadform(qw_sample_id, clonemode);
    setform();
}

void CondForm::btCloseClick()
{
    closeok = true;
    done(QDialog::Accepted);
}

void CondForm::reject()
{
    brix::guardHandler([&] {
        if (!datachanged) {
            btCloseClick();
            return;
        }
        if (clonemode != cclone && !brix::ui::MessageBox::question(this, QStringLiteral("Cancel Changes?")))
            return;
        datachanged = false;
        closeok = true;
        done(QDialog::Rejected);
    });
}

void CondForm::closeEvent(QCloseEvent* e)
{
    if (closeok) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    reject();
}

bool pickQuickList(QWidget* form, brix::ui::ButtonEdit* field)
{
    QString picked;
    get_codes(field->objectName().trimmed(), picked);
    picked = picked.trimmed();
    if (picked.isEmpty())
        return false;
    const QString current = field->text().trimmed();
    const QString text = current.isEmpty() ? picked : current + QLatin1Char(',') + picked;
    const int width = field->lineEdit()->maxLength();
    if (text.size() > width) {
        brix::ui::MessageBox::warning(
            form, QStringLiteral("\"%1\" does not fit: the field holds at most %2 characters.\n"
                                 "The field was left as it was; shorten its text and pick again.")
                      .arg(text)
                      .arg(width));
        return false;
    }
    field->setText(text);
    return true;
}

void paintByTag(brix::ui::ButtonEdit* field)
{
    namespace tagflags = brix::ui::tagflags;
    namespace colors = brix::ui::colors;
    const int tag = field->tag();
    unsigned c = colors::White;
    if (tag & tagflags::LightBlue)
        c = colors::LightBlue;
    else if (tag & tagflags::Required)
        c = colors::LightYellow;
    field->setColor(QColor(brix::ui::winColor(c)));
}

void limitWidth(brix::ui::ButtonEdit* field, int maxLength)
{
    field->lineEdit()->setMaxLength(maxLength);
}

}  // namespace sampcond
