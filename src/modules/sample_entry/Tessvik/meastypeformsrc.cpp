/*
 * A modal chooser for the kind of a new sample. Each of the three kind buttons stores its fixed
 * kind text and accepts the dialog, while CANCEL rejects it. choose_new_sample_kind shows the
 * chooser centred over the parent and hands back the stored kind only when the dialog was accepted
 * with a non-empty kind.
 */
#include "meastypeformsrc.h"

#include "ui_meastypeformsrc.h"

#include "platform/logging.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

TMeasTypeForm::TMeasTypeForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TMeasTypeForm>())
{
    ui->setupUi(this);
    // No title-bar buttons: the four buttons are the only ways out (Escape is CANCEL).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ui->btSWQW, &QPushButton::clicked, this, [this] { choose(QStringLiteral("SWQW")); });
    connect(ui->btGWQW, &QPushButton::clicked, this, [this] { choose(QStringLiteral("GWQW")); });
    connect(ui->btLake, &QPushButton::clicked, this, [this] { choose(QStringLiteral("Eskelin")); });
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TMeasTypeForm::~TMeasTypeForm() = default;

void TMeasTypeForm::choose(const QString& kind)
{
    m_kind = kind;
    accept();
}

bool choose_new_sample_kind(QWidget* parent, QString& kind)
{
    // Cleared first, so every false return, including one after an exception, leaves the caller's
    // text empty.
    kind.clear();
    try {
        TMeasTypeForm form(parent);
        brix::ui::centreOver(&form, parent);
        if (brix::ui::runModal(form) != QDialog::Accepted || form.kind().isEmpty())
            return false;
        kind = form.kind();
        return true;
    } catch (...) {
        qCWarning(brix::log::modules) << "the new-sample chooser failed:" << brix::log::currentExceptionText();
        return false;
    }
}

#include "moc_meastypeformsrc.cpp"
