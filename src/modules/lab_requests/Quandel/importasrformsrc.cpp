/*
 * Dialog that shows a sample's requests beside those of one template and copies the template's
 * requests into the sample. loadform sets the sample, opens the template chooser when no template
 * is set, and then calls showLists, which re-queries both grids and the template name. The
 * ellipsis button reruns the chooser and the refresh. Import copies and then refreshes, and the
 * other button accepts the dialog.
 */
#include "importasrformsrc.h"
#include "ui_importasrformsrc.h"

#include "asrrowsmodel.h"
#include "quandellibsrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QHeaderView>

TImportAsrForm::TImportAsrForm(QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TImportAsrForm>()),
      m_sample(new AsrRowsModel({{QStringLiteral("Description"), QStringLiteral("Description")}}, this)),
      m_template(new AsrRowsModel({{QStringLiteral("Description"), QStringLiteral("Template ASR")}}, this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TImportAsrForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    ui->SampleASRView->setModel(m_sample);
    ui->TemplateASRView->setModel(m_template);
    for (QTableView* v : {ui->SampleASRView, ui->TemplateASRView})
        v->horizontalHeader()->setStretchLastSection(true);
    // Read-only, so the template changes only through the chooser, which keeps template_id and the
    // shown name in step.
    ui->select_template->setReadOnly(true);
    ui->select_template->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the template"));
    connect(ui->select_template, &brix::ui::ButtonEdit::buttonClicked, this, [this] {
        brix::guardHandler([this] {
            chooseTemplate();
            showLists();
        });
    });
    connect(ui->btImportASR, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btImportASRClick(); }); });
    connect(ui->cxButton1, &QPushButton::clicked, this, &QDialog::accept);
    ui->btImportASR->setDefault(true);
    resize(720, 380);
}

TImportAsrForm::~TImportAsrForm() = default;

void TImportAsrForm::loadform(int qw_sample_id_in)
{
    qw_sample_id = qw_sample_id_in;
    // Only the first load asks for a template; a later call keeps the one already chosen.
    if (template_id == 0)
        chooseTemplate();
    showLists();
}

void TImportAsrForm::chooseTemplate()
{
    int chosen = 0;
    int r = 0;
    {
        // The guard gets this only when the dialog is visible. During loadform, before it is
        // shown, there is nothing to hide, and the guard's scope closes before template_id is
        // touched.
        const brix::ui::HideWhileModal hidden(isVisible() ? this : nullptr);
        r = select_asr_template(this, &chosen);
    }
    // When the chooser is cancelled, template_id keeps its previous value (0 before any choice).
    if (r != 0)
        template_id = chosen;
}

void TImportAsrForm::showLists()
{
    // Both grids and the name are read afresh on each call, so requests copied by Import appear at
    // once.
    const brix::db::Connection db = open_local_db();
    m_sample->setRows(db.select(QStringLiteral("SELECT * FROM LU_ZELLASR WHERE qw_sample_id = :s ORDER BY ASRIndex, Description"),
                                {{QStringLiteral("s"), qw_sample_id}}));
    m_template->setRows(db.select(QStringLiteral("SELECT t.TEMPLATEID, a.* FROM LU_ZELLASR_TEMPLATEID t INNER JOIN LU_ZELLASR a "
                                                 "ON t.template_id = a.template_id WHERE t.template_id = :t ORDER BY a.ASRIndex"),
                                  {{QStringLiteral("t"), template_id}}));
    ui->select_template->setText(
        db.scalar(QStringLiteral("SELECT TEMPLATEID FROM LU_ZELLASR_TEMPLATEID WHERE template_id = :t"), {{QStringLiteral("t"), template_id}})
            .toString()
            .trimmed());
}

void TImportAsrForm::btImportASRClick()
{
    // Import does nothing until a template has been chosen.
    if (template_id == 0)
        return;
    // Failures are counted per request and successful copies stay. For example, if 2 of 5 requests
    // fail, the message says 2 and three new rows appear in the sample grid.
    const int failed = import_template_asrs(qw_sample_id, template_id);
    if (failed > 0)
        brix::ui::MessageBox::error(this, QStringLiteral("%1 of the template's ASRs could not be copied into the sample.").arg(failed));
    showLists();
}

#include "moc_importasrformsrc.cpp"
