/*
 * Edits one lab request (a Tzellasr record): either a sample's request or, in template mode, a
 * template's request, which hides the shipping fields and the status. Header values are kept
 * either in the form's fields or in member strings filled by picker libraries loaded for each
 * call. The request's three lists (lab schedules, lab codes, containers) are edited as rows of the
 * working tables ZELLASR_*_tmp tagged with ASRIndex, shown through three AsrRowsModel grids that
 * open_lists reloads after each change. loadform reads the record and copies it into the form and
 * working tables; saveform refuses over-long list entries or a bad ship date, copies the form back
 * through fill_record, and stores the record with its lists in one transaction. setform and
 * checkform keep the Save/Close panels, the field colours and the status in step with the modified
 * flag.
 */
#include "ZellAsrFormsrc.h"
#include "ui_ZellAsrFormsrc.h"

#include "asrchecksrc.h"
#include "asrrowsmodel.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Norrath.h"
#include "common/entries/Olwen.h"
#include "common/entries/Pimbrook.h"
#include "common/entries/Quillon.h"
#include "common/entries/Stannow.h"
#include "common/entries/Tarvish.h"
#include "common/entries/Ulmerby.h"
#include "common/getcodesrc.h"
#include "common/statusInfoSrc.h"
#include "common/typeddatetimesrc.h"
#include "common/zellasrsrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"
#include "platform/ui/datetimetyping.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QDate>
#include <QHeaderView>
#include <QScreen>

#include <algorithm>
#include <utility>
#include <vector>
#include <QKeyEvent>

#include <stdexcept>

using brix::db::Connection;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;

namespace {

// A colour means one thing on every form: a missing shipping detail is a value still wanted (the required
// yellow), a finding that makes the request wrong is an error (red).
const QColor kWarningColor(brix::ui::winColor(brix::ui::colors::LightYellow));
// kWarningColor marks a finding that is not an error; kErrorColor marks an error or an unreadable
// ship date.
const QColor kErrorColor(brix::ui::winColor(brix::ui::colors::Red));

// Gives date_to_str of the parsed value when check_date_str accepts the text, otherwise an empty
// string; it is used both when reading the record and when writing it.
QString shipDateFromRecord(const QString& text)
{
    double d = 0;
    return check_date_str(text, &d) ? date_to_str(d) : QString();
}

// One line per row; the columns at their usual width and the last one (a description) taking the room
// left: a long text elides, its whole text the cell's tip, and never widens the editor.
void setupGrid(QTableView* view, AsrRowsModel* model)
{
    view->setModel(model);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStretchLastSection(true);
    brix::ui::sizeColumnsToUsualContent(view);
    // Each reload of the model resets it, so the columns are resized to the new rows every time
    // open_lists runs.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [view] { brix::ui::sizeColumnsToUsualContent(view); });
    // Typing starts an edit, but only the container count is given an editor (setEditable below).
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

}  // namespace

TZellAsrForm::TZellAsrForm(Tzellasr* record, QWidget* parent) : TZellAsrForm(record, false, parent) {}

void TZellAsrForm::placeOver(QWidget* parent)
{
    // The shared placing widens a window by what its lists' columns need. Here the three lists share the
    // editor's width and their last column takes what is left (a long text elides): the editor is as wide
    // as its fields and the lists' usual rows ask (within its screen), as many codes as it lists.
    const QScreen* on = parent ? parent->screen() : this->screen();
    // For example, a 1920 px screen gives 1728 / 3 = 576 px per list at most; with no screen the
    // total is 1200, so each list gets 400 px.
    const int third = (on ? on->availableGeometry().width() * 9 / 10 : 1200) / 3;
    std::vector<std::pair<QTableView*, int>> held;
    // Each list's own minimum is remembered before it is raised to its usual width, capped at a
    // third.
    for (QTableView* view : {ui->labschedulesview, ui->LabCodesView, ui->ContainersView}) {
        held.emplace_back(view, view->minimumWidth());
        view->setMinimumWidth(std::min(std::max(view->minimumWidth(), brix::ui::usualListWidth(view)), third));
    }
    shareListsWidth();
    // The wanted width is the layout's size hint with the raised minimums, but never narrower than
    // the title bar needs.
    const int want = std::max(sizeHint().width(), brix::ui::titleBarWidth(this));
    brix::ui::centreOver(this, parent);
    // The lists hold the editor open for its first size only: the user may narrow it afterwards.
    for (const auto& [view, minimum] : held)
        view->setMinimumWidth(minimum);
    const QScreen* screen = this->screen();
    // Less the window manager's borders (known once the window has been shown).
    const int borders = std::max(frameGeometry().width() - this->width(), 2 * 4);
    const int room = screen ? screen->availableGeometry().width() - borders : want;
    // For example, want 1100 px on a 1900 px screen gives 1100, raised to minimumWidth if that is
    // larger.
    const int width = std::max(minimumWidth(), std::min(want, room));
    // The window is resized and placed again only when the width changed, so an editor already at
    // the right width stays where centreOver put it.
    if (this->width() != width) {
        resize(width, height());
        brix::ui::placeOver(this, parent);
    }
}

void TZellAsrForm::shareListsWidth()
{
    // Each list takes of the editor's width as much as its usual rows ask, beside the others.
    const QTableView* views[] = {ui->labschedulesview, ui->LabCodesView, ui->ContainersView};
    for (int i = 0; i < 3; ++i)
        ui->listsLayout->setStretch(i, std::max(1, brix::ui::usualListWidth(views[i])));
}

TZellAsrForm::TZellAsrForm(Tzellasr* record, bool templateEditor, QWidget* parent)
    : EditWindow(parent),
      ui(std::make_unique<Ui::TZellAsrForm>()),
      m_record(record),
      m_template(templateEditor),
      m_schedules(new AsrRowsModel({{QStringLiteral("lab_sched"), QStringLiteral("Lab Schedule")},
                                    {QStringLiteral("Description"), QStringLiteral("Description")}},
                                   this)),
      m_labcodes(new AsrRowsModel({{QStringLiteral("labcode"), QStringLiteral("Lab Code")},
                                   {QStringLiteral("adddel"), QStringLiteral("A)dd  D)el")},
                                   {QStringLiteral("description"), QStringLiteral("Description")}},
                                  this)),
      m_containers(new AsrRowsModel({{QStringLiteral("container"), QStringLiteral("Container")},
                                     {QStringLiteral("bcount"), QStringLiteral("Count")}},
                                    this))
{
    ui->setupUi(this);
    setObjectName(m_template ? QStringLiteral("TTemplateZellAsrForm") : QStringLiteral("TZellAsrForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    // These fields are read-only and filled only by their pickers; tag 1 marks the fields whose
    // colour checkform resets before it colours the findings.
    struct Pick {
        ButtonEdit* edit;
        const char* hint;
        void (TZellAsrForm::*handler)();
    };
    for (const Pick& p : {Pick{ui->DUserCodeInfo, "User Code:", &TZellAsrForm::pickUserCode},
                          Pick{ui->dProjectInfo, "Project Account:", &TZellAsrForm::pickProject},
                          Pick{ui->DZELLProposal, "ZELL Proposal:", &TZellAsrForm::pickProposal},
                          Pick{ui->ShipInfo, "Collected/Shipped by:", &TZellAsrForm::pickShipper}}) {
        p.edit->setReadOnly(true);
        p.edit->setTag(1);
        p.edit->addButton(QStringLiteral("..."), QIcon(), QString::fromLatin1(p.hint));
        // The filter lets Delete clear a pick (see eventFilter), since the field itself cannot be
        // typed into.
        p.edit->lineEdit()->installEventFilter(this);
        const auto handler = p.handler;
        connect(p.edit, &ButtonEdit::buttonClicked, this, [this, handler] { brix::guardHandler([&] { (this->*handler)(); }); });
        connect(p.edit, &ButtonEdit::textChanged, this, [this] { changed(); });
    }
    // Tag 10 keeps this field out of checkform's colour reset, which takes only tag 1.
    ui->ProgramProject->setTag(10);
    ui->ProgramProject->lineEdit()->setMaxLength(Tzellasr::kProgramProject);
    ui->ProgramProject->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Program or project codes"));
    connect(ui->ProgramProject, &ButtonEdit::buttonClicked, this, [this] { brix::guardHandler([this] { pickProgramProject(); }); });
    ui->ShipDate->setTag(1);
    ui->ShipDate->lineEdit()->setMaxLength(10);
    brix::ui::typeDateTime(ui->ShipDate->lineEdit(), brix::text::DateTimeShape::Date);
    showTypedDateFixed(ui->ShipDate->lineEdit());
    ui->ShipDate->addButton(QStringLiteral("Clear"));
    ui->ShipDate->addButton(QStringLiteral("Today"));
    // Button 0 is Clear (added first) and button 1 is Today, written as MM/dd/yyyy, the form
    // check_date_str accepts.
    connect(ui->ShipDate, &ButtonEdit::buttonClicked, this, [this](int b) {
        ui->ShipDate->setText(b == 0 ? QString() : QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    });
    ui->Description->setMaxLength(Tzellasr::kDescription);
    ui->ZELLComments->setMaxLength(Tzellasr::kZELLComments);
    ui->Hazards->setMaxLength(Tzellasr::kZELLHazards);
    ui->SampleSet->setMaxLength(Tzellasr::kSampleSet);

    for (QLineEdit* e : {ui->Description, ui->ZELLComments, ui->Hazards, ui->SampleSet})
        connect(e, &QLineEdit::textChanged, this, [this] { changed(); });
    for (ButtonEdit* e : {ui->ProgramProject, ui->ShipDate})
        connect(e, &ButtonEdit::textChanged, this, [this] { changed(); });
    connect(ui->ChainOfCustody, &QComboBox::currentIndexChanged, this, [this] { changed(); });

    // The grids are set up after the models exist; the modelReset connection below then also
    // re-shares the lists' widths on each reload.
    setupGrid(ui->labschedulesview, m_schedules);
    setupGrid(ui->LabCodesView, m_labcodes);
    setupGrid(ui->ContainersView, m_containers);
    for (AsrRowsModel* model : {m_schedules, m_labcodes, m_containers})
        connect(model, &QAbstractItemModel::modelReset, this, [this] { shareListsWidth(); });
    // For example, were kBCountWidth 3, "1000" and "-2" would be refused, "007" stored as "7", and
    // an empty cell stored as NULL.
    m_containers->setEditable(QStringLiteral("bcount"), [this](int row, const QString& text) {
        // A count typed that is no whole number the field can hold is refused where it is typed; the count
        // stays as it was. An emptied cell clears the count.
        bool ok = false;
        const QString typed = text.trimmed();
        const int n = typed.toInt(&ok);
        if (!typed.isEmpty() && (!ok || n < 0 || QString::number(n).size() > TAsrContainerItem::kBCountWidth))
            throw std::runtime_error(QStringLiteral("Count must be a whole number of at most %1 digits: \"%2\" is not one. "
                                                    "The count stays as it was.")
                                         .arg(TAsrContainerItem::kBCountWidth)
                                         .arg(typed)
                                         .toStdString());
        // The count is written straight to the working table by rowid; the record changes only
        // when fill_record reads the lists back at save.
        open_local_db().exec(QStringLiteral("UPDATE ZELLASR_CONTAINER_tmp SET bcount = :c WHERE rowid = :r"),
                             {{QStringLiteral("c"), typed.isEmpty() ? QVariant() : QVariant(QString::number(n))},
                              {QStringLiteral("r"), m_containers->field(row, QStringLiteral("rid"))}});
    });
    // After a cell edit the lists are reloaded, the cursor goes back to the same row number, and
    // the form is marked changed.
    connect(m_containers, &AsrRowsModel::edited, this, [this] {
        brix::guardHandler([this] {
            const int row = ui->ContainersView->currentIndex().row();
            open_lists();
            ui->ContainersView->setCurrentIndex(m_containers->index(row, 1));
            setModified();
            setform();
        });
    });

    // 0, 1 and 2 are the list numbers pickList and kListColumns use: schedules, lab codes,
    // containers.
    connect(ui->btLabSchedule, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { pickList(0); }); });
    connect(ui->btLabCOde, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { pickList(1); }); });
    connect(ui->btBottles, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { pickList(2); }); });
    connect(ui->btAddDelD, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { setAddDel(QStringLiteral("D")); }); });
    connect(ui->btAddDelA, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { setAddDel(QStringLiteral("A")); }); });
    connect(ui->btCountDown, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { stepCount(-1); }); });
    connect(ui->btCountUp, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { stepCount(1); }); });
    connect(ui->btSaveReadings, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btSaveReadingsClick(); }); });
    setCancelButton(ui->cxButton1);
    connect(ui->btClose, &QPushButton::clicked, this, &TZellAsrForm::btCloseClick);
    connect(ui->btasr_status, &ButtonEdit::buttonClicked, this,
            [this] { MessageBox::information(this, ui->btasr_status->hint()); });

    if (m_template) {
        // In template mode the shipping rows are hidden, and fill_record leaves their record
        // values untouched.
        for (QWidget* w : std::initializer_list<QWidget*>{ui->ShipInfo, ui->ShipDate, ui->ChainOfCustody, ui->SampleSet})
            ui->headerLayout->setRowVisible(w, false);
        ui->lbComments->setText(QStringLiteral("Comments &to ZELL"));
        ui->lbStatus->hide();
        ui->btasr_status->hide();
        // A template's count cell lowers only; a larger count is typed.
        ui->btCountUp->hide();
    }
    ui->lbDescription->setBuddy(ui->Description);
    ui->btasr_status->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    ui->btClose->setDefault(true);
    // The lists show whatever the working tables hold until loadform fills them for this request.
    open_lists();
    resize(980, 640);
}

TZellAsrForm::~TZellAsrForm() = default;

void TZellAsrForm::open_lists()
{
    const Connection db = open_local_db();
    // rowid is selected as rid because the edits, adddel marks and count steps find their row by
    // it.
    m_schedules->setRows(db.select(QStringLiteral("SELECT rowid AS rid, ASRIndex, lab_sched, Description FROM ZELLASR_SCHED_tmp ORDER BY lab_sched")));
    m_labcodes->setRows(db.select(
        QStringLiteral("SELECT rowid AS rid, ASRIndex, labcode, adddel, description FROM ZELLASR_LABCODE_tmp ORDER BY labcode")));
    m_containers->setRows(
        db.select(QStringLiteral("SELECT rowid AS rid, ASRIndex, container, bcount FROM ZELLASR_CONTAINER_tmp ORDER BY container")));
}

void TZellAsrForm::showPickTexts(bool loaded)
{
    ui->DUserCodeInfo->setText(UserCode + QStringLiteral(" (Contact:") + DistContactEmail + QStringLiteral("  ph:") + DistContactphone + QStringLiteral(")"));
    // The two branches differ only in spacing and case: "(project Name:" after a load, "  (Project
    // Name:" after a pick or Delete.
    ui->dProjectInfo->setText(loaded ? ProjectAccount + QStringLiteral(" (project Name:") + ProjectName + QStringLiteral(")")
                                     : ProjectAccount + QStringLiteral("  (Project Name:") + ProjectName + QStringLiteral(")"));
    ui->DZELLProposal->setText(ZELLProposalNumber + QStringLiteral(" (Contact:") + ZELLContactName + QStringLiteral(" Email:")
                               + ZELLContactEmail + QStringLiteral(")"));
    ui->ShipInfo->setText(ShipContact + QStringLiteral("  (Phone:") + ShipContactPhone + QStringLiteral(")"));
}

void TZellAsrForm::fill_form()
{
    // While Loading lives, isLoading is true, so the textChanged signals fired by the setText
    // calls below neither mark the form changed nor run setform.
    const Loading loading(*this);
    const Tzellasr& r = *m_record;
    ui->Description->setText(r.Description);
    UserCode = r.UserCode.trimmed();
    DistContactEmail = r.DistContactEmail.trimmed();
    DistContactphone = r.DistContactPhone.trimmed();
    ProjectAccount = r.ProjectAccount.trimmed();
    ProjectName = r.ProjectName.trimmed();
    ZELLProposalNumber = r.ZELLProposalNumber.trimmed();
    ZELLContactName = r.ZELLContactName.trimmed();
    ZELLContactEmail = r.ZELLContactEmail.trimmed();
    ShipContact = r.ShipContact.trimmed();
    ShipContactPhone = r.ShipContactPhone.trimmed();
    ui->ProgramProject->setText(r.ProgramProject.trimmed());
    ui->ZELLComments->setText(r.ZELLComments.trimmed());
    ui->Hazards->setText(r.ZELLHazards.trimmed());
    // A value not in the combo's list gives findText -1, which qMax turns into the first entry.
    ui->ChainOfCustody->setCurrentIndex(qMax(0, ui->ChainOfCustody->findText(r.ChainOfCustody.trimmed())));
    ui->SampleSet->setText(r.SampleSet.trimmed());
    ui->ShipDate->setText(shipDateFromRecord(r.ShipDate));
    // The record's three lists are written to the working tables under the form's current
    // ASRIndex, where open_lists and the pickers find them.
    r.SaveASRLabScheduleListtoTable(QStringLiteral("ZELLASR_SCHED_tmp"), ASRIndex);
    r.SaveASRLabCodeListtoTable(QStringLiteral("ZELLASR_LABCODE_tmp"), ASRIndex);
    r.SaveASRContainerListtoTable(QStringLiteral("ZELLASR_CONTAINER_tmp"), ASRIndex);
    showPickTexts(true);
}

void TZellAsrForm::fill_record()
{
    Tzellasr& r = *m_record;
    // left() cuts each value to its record width; the typed fields already have these as
    // maxLength, and the picked values were checked by pickFits.
    r.Description = ui->Description->text().left(Tzellasr::kDescription);
    r.ProgramProject = ui->ProgramProject->text().left(Tzellasr::kProgramProject);
    r.ZELLComments = ui->ZELLComments->text().left(Tzellasr::kZELLComments);
    r.ZELLHazards = ui->Hazards->text().left(Tzellasr::kZELLHazards);
    r.UserCode = UserCode.left(Tzellasr::kUserCode);
    r.DistContactEmail = DistContactEmail.left(Tzellasr::kDistContactEmail);
    r.DistContactPhone = DistContactphone.left(Tzellasr::kDistContactPhone);
    r.ProjectAccount = ProjectAccount.left(Tzellasr::kProjectAccount);
    r.ProjectName = ProjectName.left(Tzellasr::kProjectName);
    r.ZELLProposalNumber = ZELLProposalNumber.left(Tzellasr::kZELLProposalNumber);
    r.ZELLContactName = ZELLContactName.left(Tzellasr::kZELLContactName);
    r.ZELLContactEmail = ZELLContactEmail.left(Tzellasr::kZELLContactEmail);
    if (!m_template) {
        r.ShipContact = ShipContact.left(Tzellasr::kShipContact);
        r.ShipContactPhone = ShipContactPhone.left(Tzellasr::kShipContactPhone);
        // An unreadable date would become empty here, but saveform refuses one before fill_record
        // runs.
        r.ShipDate = shipDateFromRecord(ui->ShipDate->text());
        r.SampleSet = ui->SampleSet->text().trimmed().left(Tzellasr::kSampleSet);
        r.ChainOfCustody = ui->ChainOfCustody->currentText().trimmed().left(Tzellasr::kChainOfCustody);
    }
    // The lists are read back from the working tables under ASRIndex; for a new request that is 0,
    // until saveform retags them.
    r.loadASRContainerListFromTable(QStringLiteral("ZELLASR_CONTAINER_tmp"), ASRIndex);
    r.loadASRLabCodeListFromTable(QStringLiteral("ZELLASR_LABCODE_tmp"), ASRIndex);
    r.loadASRScheduleListFromTable(QStringLiteral("ZELLASR_SCHED_tmp"), ASRIndex);
}

void TZellAsrForm::loadform()
{
    {
        const Loading loading(*this);
        // The record is read by ASRIndex, then the form and lists are filled, all inside Loading
        // so nothing counts as an edit.
        m_record->LoadDBRec(ASRIndex);
        fill_form();
        open_lists();
    }
    // Outside the Loading scope, so setform actually runs and shows the Close panel.
    setModified(false);
    setform();
}

void TZellAsrForm::retagWorkingRows(int from, int to)
{
    const Connection db = open_local_db();
    brix::db::Transaction tr(db);
    // All three working tables move together in one transaction; saveform calls this with from 0
    // when a new request gets its index.
    for (const char* t : {"ZELLASR_SCHED_tmp", "ZELLASR_LABCODE_tmp", "ZELLASR_CONTAINER_tmp"})
        db.exec(QStringLiteral("UPDATE %1 SET ASRIndex = :to WHERE ASRIndex = :from").arg(QLatin1String(t)),
                {{QStringLiteral("to"), to}, {QStringLiteral("from"), from}});
    tr.commit();
}

bool TZellAsrForm::shipDateRefused()
{
    double d = 0;
    // A template's ship date is never checked, and an empty one is allowed; only text that
    // check_date_str rejects is refused.
    if (m_template || ui->ShipDate->text().trimmed().isEmpty() || check_date_str(ui->ShipDate->text(), &d))
        return false;
    brix::ui::showRefusal(this, QStringLiteral("The ship date \"%1\" is not a date: type it as mm/dd/yyyy, or clear it.")
                                    .arg(ui->ShipDate->text().trimmed()),
                          ui->ShipDate);
    return true;
}

namespace {

// The columns of the working tables a lab request keeps to a width, by list (0 schedules, 1 lab codes,
// 2 containers).
struct ListColumn {
    int list;
    const char* table;
    const char* column;
    const char* what;
    int width;
};
// Each column's width is the item type's constant, so the check matches what the request's lists
// can store.
constexpr ListColumn kListColumns[] = {
    {0, "ZELLASR_SCHED_tmp", "lab_sched", "Lab schedule", TAsrScheduleItem::kLabSchedWidth},
    {0, "ZELLASR_SCHED_tmp", "Description", "Lab schedule description", TAsrScheduleItem::kDescriptionWidth},
    {1, "ZELLASR_LABCODE_tmp", "labcode", "Lab code", TAsrLabCodeItem::kLabCodeWidth},
    {1, "ZELLASR_LABCODE_tmp", "adddel", "Lab code add/delete", TAsrLabCodeItem::kAddDelWidth},
    {1, "ZELLASR_LABCODE_tmp", "Description", "Lab code description", TAsrLabCodeItem::kDescriptionWidth},
    {2, "ZELLASR_CONTAINER_tmp", "container", "Container", TAsrContainerItem::kContainerWidth},
    {2, "ZELLASR_CONTAINER_tmp", "bcount", "Container count", TAsrContainerItem::kBCountWidth},
};

// The entries of `c` under request `asr` longer than the request holds: their rowid and trimmed text.
brix::db::RowSet overWide(const Connection& db, const ListColumn& c, int asr)
{
    // Only a trimmed length over the width counts; for example, with width 10, " ABCDEFGHIJK " (11
    // characters once trimmed) is listed. The table name passes through checkedTable, and the
    // column comes from kListColumns.
    return db.select(QStringLiteral("SELECT rowid AS rid, trim(%1) AS text FROM %2 WHERE ASRIndex = :asr AND length(trim(%1)) > :width "
                                    "ORDER BY rowid")
                         .arg(QLatin1String(c.column), db.checkedTable(QLatin1String(c.table))),
                     {{QStringLiteral("asr"), asr}, {QStringLiteral("width"), c.width}});
}

QString tooLong(const ListColumn& c, const QString& text, const char* outcome)
{
    // For example: Lab code "ABCDEFGHIJK" is longer than the 10 characters a lab request holds for
    // it (it has 11), so it was not taken.
    return QStringLiteral("%1 \"%2\" is longer than the %3 characters a lab request holds for it (it has %4), %5.")
        .arg(QLatin1String(c.what), text)
        .arg(c.width)
        .arg(text.size())
        .arg(QLatin1String(outcome));
}

}  // namespace

bool TZellAsrForm::listEntryRefused()
{
    const Connection db = open_local_db();
    for (const ListColumn& c : kListColumns) {
        // Stops at the first over-long entry, in kListColumns order, and reports only that one.
        const brix::db::RowSet over = overWide(db, c, ASRIndex);
        if (over.isEmpty())
            continue;
        MessageBox::error(this, tooLong(c, over.text(0, QStringLiteral("text")), "so the request cannot store it")
                                    + QStringLiteral("\nShorten it in the list and pick it again, or pick another."));
        return true;
    }
    return false;
}

// Unlike listEntryRefused, this removes every over-long entry of the list just picked, in one
// transaction, and reports them all together after the commit.
void TZellAsrForm::dropRefusedPicks(int which)
{
    QStringList refused;
    const Connection db = open_local_db();
    brix::db::Transaction tr(db);
    for (const ListColumn& c : kListColumns) {
        if (c.list != which)
            continue;
        const brix::db::RowSet over = overWide(db, c, ASRIndex);
        for (int i = 0; i < over.count(); ++i) {
            refused << tooLong(c, over.text(i, QStringLiteral("text")), "so it was not taken");
            db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = :r").arg(db.checkedTable(QLatin1String(c.table))),
                    {{QStringLiteral("r"), over.value(i, QStringLiteral("rid"))}});
        }
    }
    tr.commit();
    if (!refused.isEmpty())
        MessageBox::error(this, refused.join(QLatin1Char('\n')) + QStringLiteral("\nShorten it in the list and pick it again, or pick another."));
}

bool TZellAsrForm::saveform()
{
    // Both checks come before fill_record, so a refused save leaves the record as it was.
    if (shipDateRefused() || listEntryRefused())
        return false;
    fill_record();
    bool stored = false;
    QString why;
    // A save is one step: a new request with its working rows moved under its index (a request stored
    // without them would be taken for stored, and the next Save would find no rows under its index and
    // store it with empty lists), or a stored request's header with its lists. A step the database ends
    // by itself comes back here with its reason, which the user reads once.
    try {
        const Connection db = open_local_db();
        brix::db::Transaction tr(db);
        // ASRIndex 0 means the request is not stored yet.
        if (ASRIndex == 0) {
            int index = 0;
            stored = m_template ? m_record->AddTemplateDbRec(m_owner, &index) : m_record->AddDbRec(m_owner, &index);
            if (stored) {
                // The working rows, tagged 0 while the request was new, move under the new index
                // inside the same transaction; ASRIndex is set only after the commit, so a failure
                // leaves it 0 and the next Save adds the request again.
                retagWorkingRows(0, index);
                tr.commit();
                ASRIndex = index;
            }
        } else {
            stored = m_record->UpdateDbRec(ASRIndex);
            if (stored)
                tr.commit();
        }
    } catch (const brix::db::DbError& e) {
        stored = false;
        why = e.message();
    }
    if (!stored) {
        // A sample's new request that did not go in is told in the library's own words; the editor stays
        // open on the entries, so nothing typed is lost.
        const QString failed = ASRIndex == 0 && !m_template
                                   ? QStringLiteral("asr load failed!")
                                   : QStringLiteral("The lab request could not be saved. Your changes are still in the form.");
        MessageBox::error(this, failed + (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        setform();
        return false;
    }
    // Recorded so done() accepts even if later edits are cancelled.
    m_formsaved = true;
    setModified(false);
    // Reloaded because the rows were retagged, and the grids' rid values must match the table.
    open_lists();
    setform();
    return true;
}

void TZellAsrForm::setform()
{
    if (isLoading())
        return;
    checkform();
    // Only one panel shows at a time: Save/Cancel once modified, Close otherwise.
    ui->editBtnPanel->setVisible(isModified());
    ui->CloseBtnPanel->setVisible(!isModified());
    // Enter presses the button that shows: Save once the request is changed, CLOSE otherwise.
    (isModified() ? ui->btSaveReadings : ui->btClose)->setDefault(true);
}

void TZellAsrForm::checkform()
{
    if (m_template)
        return;
    // Only tag-1 fields are reset, so ProgramProject keeps its colour.
    for (ButtonEdit* e : {ui->DUserCodeInfo, ui->dProjectInfo, ui->ShipInfo, ui->ShipDate})
        if (e->tag() == 1)
            e->setColor(palette().color(QPalette::Base));
    double d = 0;
    const QString shipDate = ui->ShipDate->text().trimmed();
    // An unreadable ship date is passed as empty, so the request check sees it as missing; the
    // lines below then mark it red on top.
    const AsrCheckResult r = check_asr_request({UserCode, DistContactEmail, DistContactphone, ProjectAccount, ShipContact,
                                                ShipContactPhone, check_date_str(shipDate, &d) ? shipDate : QString()});
    for (const AsrFinding& f : r.findings)
        if (auto* e = findChild<ButtonEdit*>(f.control))
            e->setColor(f.error ? kErrorColor : kWarningColor);
    // A ship date that is not one is marked as it is typed, not only when Save refuses it.
    if (!shipDate.isEmpty() && !check_date_str(shipDate, &d))
        ui->ShipDate->setColor(kErrorColor);
    // The status glyph and hint follow the same check result the colours came from.
    show_status_button(ui->btasr_status, r.status);
    ui->btasr_status->setShowHint(true);
    ui->btasr_status->setHint(r.messages().join(QLatin1Char('\n')));
}

void TZellAsrForm::changed()
{
    if (isLoading())
        return;
    setModified();
    setform();
}

void TZellAsrForm::btSaveReadingsClick()
{
    // Nothing to ask about while the ship date cannot be stored.
    if (shipDateRefused() || listEntryRefused())
        return;
    if (!m_template && !MessageBox::question(this, QStringLiteral("Save changes?")))
        return;
    saveform();
}

void TZellAsrForm::cancelEdit()
{
    // Nothing is reread unless the user confirms discarding.
    if (!confirmDiscard(QStringLiteral(" Cancel Changes?")))
        return;
    // A request that cannot be read back keeps the edit offered for saving.
    if (!brix::guardEntry(false, [this] {
            // Rereads the record, fills the form and clears the modified flag, so the Close panel
            // returns.
            loadform();
            return true;
        })) {
        setModified();
        setform();
    }
}

void TZellAsrForm::btCloseClick()
{
    // Only a template's new request is saved by CLOSE; every other case goes through EditWindow's
    // closeClicked.
    if (m_template && ASRIndex == 0) {
        // CLOSE adds a template's new request as it stands, as the template editor always did: stored
        // here, as Save stores it, so that a failure keeps the form open with the reason shown.
        if (!saveform()) {
            // The form stays open and marked changed, so the entries can still be saved.
            setModified();
            setform();
            return;
        }
        closeWindow(QDialog::Accepted);
        return;
    }
    closeClicked();
}

// The code passed in is not used; the result depends only on m_formsaved.
void TZellAsrForm::done(int)
{
    // A request saved while the form was open is stored whichever way the form is left.
    EditWindow::done(m_formsaved ? QDialog::Accepted : QDialog::Rejected);
}

bool TZellAsrForm::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in a read-only pick field clears all member strings of that pick, ProjectChief
    // included for the project.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == ui->DUserCodeInfo->lineEdit()) {
            UserCode.clear();
            DistContactEmail.clear();
            DistContactphone.clear();
        } else if (watched == ui->dProjectInfo->lineEdit()) {
            ProjectAccount.clear();
            ProjectName.clear();
            ProjectChief.clear();
        } else if (watched == ui->DZELLProposal->lineEdit()) {
            ZELLProposalNumber.clear();
            ZELLContactName.clear();
            ZELLContactEmail.clear();
        } else if (watched == ui->ShipInfo->lineEdit()) {
            ShipContact.clear();
            ShipContactPhone.clear();
        } else {
            return EditWindow::eventFilter(watched, event);
        }
        // The cleared pick shows its labels with empty values, for example " (Contact:  ph:)" for
        // the user code.
        showPickTexts(false);
        return true;
    }
    return EditWindow::eventFilter(watched, event);
}

namespace {

// Loads a picker library for one call; the editor stays hidden meanwhile and comes back in every case.
template <typename Fn, typename... Args>
int callPicker(QWidget* form, const char* file, const char* failure, const char* entry, Args&&... args)
{
    // hidden is declared first, so it is destroyed last: the form comes back after the library is
    // released.
    const brix::ui::HideWhileModal hidden(form);
    const brix::Library lib(QString::fromLatin1(file), QString::fromLatin1(failure));
    const Fn fn = lib.entry<Fn>(entry);
    // A missing entry gives 0, the same result as a cancelled pick.
    return fn ? fn(std::forward<Args>(args)...) : 0;
}

// One text of a pick and the width of the request field it goes to.
struct PickedText {
    const char* field;
    // A reference, valid for the pickFits call, whose braced list is built inside the calling
    // expression.
    const QString& text;
    int width;
};

// The lists hold longer texts than a request does (they serve other forms too); a text the request would
// store cut must not be taken, or the form shows one value and the request keeps another. False, with the
// field and its width named, when one does not fit.
bool pickFits(QWidget* form, std::initializer_list<PickedText> picked)
{
    for (const PickedText& p : picked) {
        // For example, width 20 and a 25-character text refuse the whole pick, naming the field
        // and "(it has 25)".
        if (p.text.size() <= p.width)
            continue;
        MessageBox::error(form, QStringLiteral("%1 \"%2\" is longer than the %3 characters a lab request holds for it (it has %4), "
                                               "so it was not taken.\nShorten it in the list, or pick another.")
                                    .arg(QLatin1String(p.field), p.text)
                                    .arg(p.width)
                                    .arg(p.text.size()));
        return false;
    }
    return true;
}

}  // namespace

void TZellAsrForm::pickUserCode()
{
    // The picker works on copies, so a cancelled or refused pick leaves the member strings
    // unchanged.
    QString code = UserCode, email = DistContactEmail, phone = DistContactphone;
    if (callPicker<get_UserCode_t>(this, "Pimbrook.dll", "Unable to Load Pimbrook.dll", "get_UserCode", code, email, phone) == 0)
        return;
    if (!pickFits(this, {{"User Code", code, Tzellasr::kUserCode},
                         {"Contact Email", email, Tzellasr::kDistContactEmail},
                         {"Contact Phone", phone, Tzellasr::kDistContactPhone}}))
        return;
    UserCode = code;
    DistContactEmail = email;
    DistContactphone = phone;
    showPickTexts(false);
}

void TZellAsrForm::pickProject()
{
    QString name, account, chief;
    // Passed as name, account, chief, the order the entry fills them.
    if (callPicker<get_ProjectInfo_15_t>(this, "NORRATH.dll", "Unable to Load NORRATH.dll", "get_ProjectInfo_15", name, account, chief) == 0)
        return;
    if (!pickFits(this, {{"Project Account", account, Tzellasr::kProjectAccount}, {"Project Name", name, Tzellasr::kProjectName}}))
        return;
    ProjectName = name;
    ProjectAccount = account;
    ProjectChief = chief;
    showPickTexts(false);
}

void TZellAsrForm::pickProposal()
{
    QString proposal, contact, email;
    if (callPicker<get_ZELLProposal_t>(this, "Ulmerby.dll", "Unable to Load Ulmerby.dll", "get_ZELLProposal", proposal, contact, email) == 0)
        return;
    if (!pickFits(this, {{"ZELL Proposal", proposal, Tzellasr::kZELLProposalNumber},
                         {"ZELL Contact Name", contact, Tzellasr::kZELLContactName},
                         {"ZELL Contact Email", email, Tzellasr::kZELLContactEmail}}))
        return;
    ZELLProposalNumber = proposal;
    ZELLContactName = contact;
    ZELLContactEmail = email;
    showPickTexts(false);
}

void TZellAsrForm::pickShipper()
{
    QString name, phone, misc;
    if (callPicker<Get_CollectedBy_t>(this, "TARVISH.dll", "Unable to Load TARVISH.dll DLL", "Get_CollectedBy", name, phone, misc) == 0)
        return;
    if (!pickFits(this, {{"Collected/Shipped by", name, Tzellasr::kShipContact},
                         {"Collected/Shipped by phone", phone, Tzellasr::kShipContactPhone}}))
        return;
    ShipContact = name;
    ShipContactPhone = phone;
    showPickTexts(false);
}

void TZellAsrForm::pickList(int which)
{
    int r = 0;
    // The picker gets the request's ASRIndex, 0 for a new request, the same tag the working rows
    // carry.
    if (which == 0)
        r = callPicker<get_LabSchedule_t>(this, "Olwen.dll", "Unable to Load Olwen.dll", "get_LabSchedule", ASRIndex);
    else if (which == 1)
        r = callPicker<get_LabCode_t>(this, "QUILLON.dll", "Unable to Load QUILLON DLL", "get_LabCode", ASRIndex);
    else
        r = callPicker<get_Bottles_t>(this, "STANNOW.dll", "Unable to Load STANNOW.dll", "get_Bottles", ASRIndex);
    if (r == 0)
        return;
    setModified();
    // Over-long picks are deleted before the reload, so they never show in the list.
    dropRefusedPicks(which);
    open_lists();
    setform();
}

void TZellAsrForm::pickProgramProject()
{
    QString picked;
    get_codes(QStringLiteral("ProgramProject"), picked);
    const QString current = ui->ProgramProject->text();
    // For example, "A1" already typed and "B2" picked give "A1,B2"; an empty field takes the pick
    // alone.
    const QString joined = current.isEmpty() ? picked : current + QLatin1Char(',') + picked;
    // The field would cut what does not fit without a word: a pick that does not fit is refused whole.
    if (joined.size() > Tzellasr::kProgramProject) {
        MessageBox::error(this, QStringLiteral("Program/Project holds at most %1 characters: \"%2\" does not fit. "
                                               "Shorten the field first.")
                                    .arg(Tzellasr::kProgramProject)
                                    .arg(joined));
        return;
    }
    ui->ProgramProject->setText(joined);
}

void TZellAsrForm::setAddDel(const QString& mark)
{
    const int row = ui->LabCodesView->currentIndex().row();
    // -1 when no lab code row is current; nothing is changed.
    if (row < 0)
        return;
    open_local_db().exec(QStringLiteral("UPDATE ZELLASR_LABCODE_tmp SET adddel = :m WHERE rowid = :r"),
                         {{QStringLiteral("m"), mark}, {QStringLiteral("r"), m_labcodes->field(row, QStringLiteral("rid"))}});
    open_lists();
    // The cursor returns to the same row number, because open_lists reset the model.
    ui->LabCodesView->setCurrentIndex(m_labcodes->index(row, 1));
    setModified();
    setform();
}

void TZellAsrForm::stepCount(int by)
{
    const int row = ui->ContainersView->currentIndex().row();
    if (row < 0)
        return;
    // An empty count reads as 0; for example, "3" stepped down gives "2", and an empty count
    // stepped up gives "1".
    const int n = m_containers->field(row, QStringLiteral("bcount")).toString().trimmed().toInt() + by;
    open_local_db().exec(QStringLiteral("UPDATE ZELLASR_CONTAINER_tmp SET bcount = :c WHERE rowid = :r"),
                         {{QStringLiteral("c"), n < 0 ? QVariant() : QVariant(QString::number(n))},
                          {QStringLiteral("r"), m_containers->field(row, QStringLiteral("rid"))}});
    open_lists();
    ui->ContainersView->setCurrentIndex(m_containers->index(row, 1));
    setModified();
    setform();
}

#include "moc_ZellAsrFormsrc.cpp"
