/*
 * Shows the ASR templates held by the data module as a two-level tree, each template row with its
 * request rows beneath it, and lets the user add, rename and delete templates and add, edit and
 * delete their requests; in chooser mode the same dialog returns the picked template's id in
 * template_id. Every row stores its template id, and request rows also store their ASRIndex, so
 * each action reads what it acts on from the current row through templateItem and the current*
 * getters. Each action calls a library routine or runs SQL, then refresh rebuilds the whole tree
 * from m_dm, and locateTemplate moves the cursor back to the template. Tgettemplatenameform is the
 * name dialog used by add and rename; it accepts only a non-blank name that LU_ZELLASR_TEMPLATEID
 * does not already hold.
 */
#include "TemplateASRsrc.h"

#include <QScreen>

#include <algorithm>
#include "ui_TemplateASRsrc.h"
#include "ui_gettemplatenamesrc.h"

#include "dm1src.h"
#include "quandellibsrc.h"

#include "common/DeleteUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/logging.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"

#include <QHeaderView>
#include <QTreeWidget>

using brix::ui::MessageBox;

namespace {
// Set on template rows and request rows alike, so a request row also knows its template.
constexpr int kTemplateIdRole = Qt::UserRole;
// Set on request rows only; a template row reads back 0 (an invalid QVariant converts to 0), and
// that is how double-click and currentAsrIndex tell the two kinds of row apart.
constexpr int kAsrIndexRole = Qt::UserRole + 1;
}  // namespace

TviewTemplateASRForm::TviewTemplateASRForm(Tdm1* dm, bool chooser, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TviewTemplateASRForm>()), m_dm(dm), m_chooser(chooser)
{
    ui->setupUi(this);
    // Manager and chooser are one class; the mode chosen at construction sets the name, title and
    // which buttons show.
    setObjectName(chooser ? QStringLiteral("TSelectTemplateForm") : QStringLiteral("TviewTemplateASRForm"));
    setWindowTitle(chooser ? QStringLiteral("SELECT ASR TEMPLATE") : QStringLiteral("ASR TEMPLATES"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    ui->ASRTemplateGrid->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->ASRTemplateGrid->header()->setStretchLastSection(false);
    brix::ui::tipElidedCells(ui->ASRTemplateGrid);
    ui->btSelectMeter->setVisible(chooser);
    ui->cxButton1->setVisible(chooser);
    ui->btClose->setVisible(!chooser);
    (chooser ? ui->btSelectMeter : ui->btClose)->setDefault(true);

    // Wraps a member handler in brix::guardHandler, so every button connected below runs its
    // handler the same guarded way.
    auto guarded = [this](void (TviewTemplateASRForm::*handler)()) {
        return [this, handler] { brix::guardHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(ui->BtaddAsrTemplate, &QPushButton::clicked, this, guarded(&TviewTemplateASRForm::addTemplateClick));
    connect(ui->btEditTemplateName, &QPushButton::clicked, this, guarded(&TviewTemplateASRForm::editNameClick));
    connect(ui->btAddAsrToTemplate, &QPushButton::clicked, this, guarded(&TviewTemplateASRForm::addAsrClick));
    connect(ui->btDeleteTemplate, &QPushButton::clicked, this, guarded(&TviewTemplateASRForm::deleteTemplateClick));
    connect(ui->btEditAsr, &QPushButton::clicked, this, guarded(&TviewTemplateASRForm::editAsrClick));
    connect(ui->btDeleteAsr, &QPushButton::clicked, this, guarded(&TviewTemplateASRForm::deleteAsrClick));
    connect(ui->btSelectMeter, &QPushButton::clicked, this, guarded(&TviewTemplateASRForm::selectClick));
    connect(ui->cxButton1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);
    // A request row opens the request editor; a template row selects only in the chooser, and in
    // the manager a double-click on it does nothing.
    connect(ui->ASRTemplateGrid, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        brix::guardHandler([this, item] {
            if (item->data(0, kAsrIndexRole).toInt() > 0)
                editAsrClick();
            else if (m_chooser)
                selectClick();
        });
    });
    refresh();
    resize(760, 460);
}

TviewTemplateASRForm::~TviewTemplateASRForm() = default;

// Read again, the list stands on its first template, whichever row was current before; an action that
// goes back to a template locates it afterwards.
void TviewTemplateASRForm::refresh()
{
    // The tables are reread first, so changes made by the library calls or the SQL in the actions
    // show up in the new tree.
    m_dm->refreshtables();
    QTreeWidget* tree = ui->ASRTemplateGrid;
    tree->clear();
    const brix::db::RowSet& t = m_dm->ASRtemplate();
    const brix::db::RowSet& d = m_dm->ASRTEMPLATE_DETAIL();
    // Each template scans every detail row for its id, so the cost is templates times details;
    // details whose template_id matches no template are not shown.
    for (int i = 0; i < t.count(); ++i) {
        const int id = t.value(i, QStringLiteral("template_id")).toInt();
        auto* item = new QTreeWidgetItem(tree, {t.text(i, QStringLiteral("TEMPLATEID"))});
        item->setData(0, kTemplateIdRole, id);
        for (int j = 0; j < d.count(); ++j) {
            if (d.value(j, QStringLiteral("template_id")).toInt() != id)
                continue;
            auto* child = new QTreeWidgetItem(item, {d.text(j, QStringLiteral("Description")), d.text(j, QStringLiteral("ProjectName")),
                                                     d.text(j, QStringLiteral("UserCode"))});
            child->setData(0, kTemplateIdRole, id);
            child->setData(0, kAsrIndexRole, d.value(j, QStringLiteral("ASRIndex")));
        }
    }
    tree->expandAll();
    // The project and user code are the requests' (the branches'): each column as wide as they usually
    // are, up to about 30 characters; a longer one elides, its whole text the tooltip, rather than
    // widening the list.
    const int usual = tree->fontMetrics().averageCharWidth() * 30;
    for (int c = 1; c < tree->columnCount(); ++c) {
        int widest = 0;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                widest = std::max(widest, tree->fontMetrics().horizontalAdvance(tree->topLevelItem(i)->child(j)->text(c)));
        // Each column is at least its header's hint plus 2; for example, header hint 80, widest
        // text 300 and usual 210 give max(82, 222) = 222 px, while a widest text of 50 gives
        // max(82, 62) = 82 px.
        tree->header()->resizeSection(c, std::max(tree->header()->sectionSizeHint(c) + 2, std::min(widest, usual) + 12));
    }
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0));
}

QTreeWidgetItem* TviewTemplateASRForm::templateItem() const
{
    QTreeWidgetItem* item = ui->ASRTemplateGrid->currentItem();
    // On a request row this is its parent template row; on a template row it is that row; with
    // nothing current it is null.
    return item && item->parent() ? item->parent() : item;
}

int TviewTemplateASRForm::currentTemplateId() const
{
    const QTreeWidgetItem* item = templateItem();
    // 0 when there is no current row, which every action treats as nothing to act on.
    return item ? item->data(0, kTemplateIdRole).toInt() : 0;
}

QString TviewTemplateASRForm::currentTemplateName() const
{
    const QTreeWidgetItem* item = templateItem();
    return item ? item->text(0).trimmed() : QString();
}

int TviewTemplateASRForm::currentAsrIndex() const
{
    const QTreeWidgetItem* item = ui->ASRTemplateGrid->currentItem();
    return item ? item->data(0, kAsrIndexRole).toInt() : 0;
}

bool TviewTemplateASRForm::locateTemplate(int id)
{
    QTreeWidget* tree = ui->ASRTemplateGrid;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, kTemplateIdRole).toInt() == id) {
            tree->setCurrentItem(tree->topLevelItem(i));
            return true;
        }
    return false;
}

bool TviewTemplateASRForm::locateTemplateName(const QString& name)
{
    QTreeWidget* tree = ui->ASRTemplateGrid;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            tree->setCurrentItem(tree->topLevelItem(i));
            return true;
        }
    return false;
}

void TviewTemplateASRForm::addTemplateClick()
{
    Tgettemplatenameform names(this);
    brix::ui::centreOver(&names, this);
    if (names.exec() != QDialog::Accepted)
        return;
    // okClick has already refused a blank name or one the table holds, before the dialog could
    // accept.
    const QString name = names.name().trimmed();
    int id = 0;
    // add_asr_template_name reports success here with -1 and sets id; any other result ends the
    // action with an error, before any request is added.
    if (add_asr_template_name(name, &id) != -1) {
        MessageBox::error(this, QStringLiteral("The template \"%1\" could not be added.").arg(name));
        return;
    }
    {
        // The manager stays hidden while add_template_asr shows its own windows, and comes back
        // when this scope ends, before the refresh.
        const brix::ui::HideWhileModal hidden(this);
        // Its result is not looked at: the template, once named, stays whether or not a request
        // was added.
        add_template_asr(this, name);
    }
    refresh();
    // id is the one add_asr_template_name gave back, so the new template becomes current after the
    // rebuild.
    locateTemplate(id);
}

void TviewTemplateASRForm::editNameClick()
{
    const int id = currentTemplateId();
    if (id <= 0)
        return;
    const QString old = currentTemplateName();
    Tgettemplatenameform names(this);
    names.setName(old);
    brix::ui::centreOver(&names, this);
    if (names.exec() != QDialog::Accepted)
        return;
    const QString name = names.name().trimmed();
    // Runs only after confirmation; leaving the name unchanged does not reach here, because
    // okClick's lookup finds this very template and refuses the name.
    if (!MessageBox::question(this, QStringLiteral("Change the name of the ASR Template from ") + old + QStringLiteral(" to  ") + name))
        return;
    try {
        open_local_db().exec(QStringLiteral("UPDATE LU_ZELLASR_TEMPLATEID SET TEMPLATEID = :n WHERE template_id = :t"),
                             {{QStringLiteral("n"), name}, {QStringLiteral("t"), id}});
    } catch (const brix::db::DbError& e) {
        MessageBox::error(this, QStringLiteral("The template could not be renamed:\n") + e.message());
    }
    // The tree is rebuilt even after a failed update, so it shows what the database holds.
    refresh();
    locateTemplate(id);
}

void TviewTemplateASRForm::addAsrClick()
{
    const int id = currentTemplateId();
    if (id <= 0)
        return;
    int r = 0;
    {
        const brix::ui::HideWhileModal hidden(this);
        // A nonzero result means something was added; only then is the tree rebuilt and the
        // template located again.
        r = add_template_asr(this, currentTemplateName());
    }
    if (r != 0) {
        refresh();
        locateTemplate(id);
    }
}

void TviewTemplateASRForm::deleteTemplateClick()
{
    const int id = currentTemplateId();
    // delete_asr_template reports a deletion with -1; only then is the tree rebuilt, and its first
    // template becomes current.
    if (id > 0 && delete_asr_template(this, id) == -1)
        refresh();
}

void TviewTemplateASRForm::editAsrClick()
{
    const int index = currentAsrIndex();
    if (index <= 0)
        return;
    {
        const brix::ui::HideWhileModal hidden(this);
        // The result is not looked at: the tree is rebuilt after every edit, and the first
        // template becomes current.
        edit_template_asr(this, index);
    }
    refresh();
}

void TviewTemplateASRForm::deleteAsrClick()
{
    const int index = currentAsrIndex();
    if (index <= 0 || !MessageBox::question(this, QStringLiteral("Delete ASR ?")))
        return;
    // The tree is rebuilt whether or not the delete succeeded.
    if (!delete_asr(index))
        MessageBox::error(this, QStringLiteral("The ASR could not be deleted; it is still in the template."));
    refresh();
}

void TviewTemplateASRForm::selectClick()
{
    const int id = currentTemplateId();
    if (id <= 0)
        return;
    // The choice is stored before accept, so the caller can read template_id once exec returns
    // Accepted.
    template_id = id;
    accept();
}

// ---------------------------------------------------------------------------------------------------

Tgettemplatenameform::Tgettemplatenameform(QWidget* parent) : EditWindow(parent), ui(std::make_unique<Ui::Tgettemplatenameform>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Tgettemplatenameform"));
    ui->lbName->setBuddy(ui->TemplateID);
    ui->BitBtn18->setDefault(true);
    connect(ui->BitBtn18, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { okClick(); }); });
    // Cancel leaves through closeWindow with Rejected, the one other way out besides OK.
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { closeWindow(QDialog::Rejected); });
    // A name typed and not yet given is what a log-out asks about; the proposed name is not.
    connect(ui->TemplateID, &QLineEdit::textEdited, this, [this] { setModified(); });
    // The name is given through OK or Cancel only: Escape and the close box change nothing.
    setClosesOnlyThroughButtons();
}

Tgettemplatenameform::~Tgettemplatenameform() = default;

QString Tgettemplatenameform::name() const
{
    return ui->TemplateID->text();
}

void Tgettemplatenameform::setName(const QString& name)
{
    ui->TemplateID->setText(name);
    ui->TemplateID->selectAll();
    // The name shows whole as far as the screen allows; a new one is typed into the form's own width.
    const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
    // The cap is 90% of the available screen width less 40 px; for example, a 1920 px screen gives
    // 1728 - 40 = 1688 px, and with no screen the cap is 1200.
    const int widest = on ? on->availableGeometry().width() * 9 / 10 - 40 : 1200;
    const int need = ui->TemplateID->fontMetrics().horizontalAdvance(name) + 24;
    // The width is never below the field's existing minimum and never above the cap; for example,
    // a 500 px name with a minimum of 200 gives 524 px.
    ui->TemplateID->setMinimumWidth(std::min(std::max(ui->TemplateID->minimumWidth(), need), widest));
}

void Tgettemplatenameform::okClick()
{
    const QString name = ui->TemplateID->text().trimmed();
    if (name.isEmpty()) {
        brix::ui::showRefusal(this, QStringLiteral("Template name can't be blank"), ui->TemplateID,
                              brix::ui::MsgKind::Information);
        return;
    }
    // The lookup is an exact SQL '=' on the trimmed name; any row found means the name is taken,
    // and the dialog stays open.
    if (open_local_db()
            .scalar(QStringLiteral("SELECT template_id FROM LU_ZELLASR_TEMPLATEID WHERE TEMPLATEID = :n"), {{QStringLiteral("n"), name}})
            .isValid()) {
        MessageBox::information(this, QStringLiteral("The Template \"") + name + QStringLiteral("\" already exists and can't be added again"));
        return;
    }
    accept();
}

#include "moc_TemplateASRsrc.cpp"
