#include "WLFormSrc.h"

#include "ui_WLFormSrc.h"

#include "WLchecksrc.h"
#include "WLreadingssrc.h"
#include "addlevelformsrc.h"
#include "wldateedit.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Prendal.h"
#include "common/entries/Zandrick.h"
#include "common/getcodesrc.h"
#include "common/loadnumpadutilssrc.h"
#include "common/looklistfunctionsrc.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/text/numtext.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttoncolumn.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QDateTime>
#include <QStyledItemDelegate>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <utility>

using brix::ui::ButtonEdit;
using brix::ui::MessageBox;

namespace {

const QString kWellHeader = QStringLiteral("WELLHEADER");
const QString kPrendal = QStringLiteral("Prendal.dll");
const QString kPrendalFailure = QStringLiteral("Unable to Load Prendal DLL");

// Site statuses under which no level is recorded.
bool noLevelStatus(const QString& code)
{
    return !code.isEmpty() && QStringLiteral("CDFNOW").contains(code.at(0));
}

QString readingTime(const WLReading& r)
{
    return r.DTW_TIME ? time_to_str(*r.DTW_TIME) : QString();
}

// A reading as the messages name it: "reading 2 (09:10)", its time left out while it has none.
QString readingName(int row, const QString& time)
{
    return QStringLiteral("reading %1").arg(row + 1) + (time.isEmpty() ? QString() : QStringLiteral(" (") + time + QLatin1Char(')'));
}

QColor red()
{
    return QColor(brix::ui::winColor(brix::ui::colors::Red));
}

// A reading whose hold or cut cannot be stored has no depths to show: those it holds are from before.
bool tapeOk(const WLReading& r)
{
    return TWLForm::readingNumberOk(r.DTW_HOLD) && TWLForm::readingNumberOk(r.DTW_CUT);
}

// Marks the editor of a hold or cut red while what is typed could not be stored.
void markTapeEditor(QLineEdit* e)
{
    const QColor plain = e->palette().color(QPalette::Base);
    QObject::connect(e, &QLineEdit::textChanged, e, [e, plain](const QString& text) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, TWLForm::readingNumberOk(text) ? plain : red());
        e->setPalette(p);
    });
}

// Calls `entry` of a picker library with the sheet hidden; 0 (nothing chosen) when the library lacks it.
template <typename Fn, typename... A>
int callPicker(QWidget* sheet, const QString& library, const QString& failure, const char* entry, A&&... args)
{
    const brix::ui::HideWhileModal hidden(sheet);
    const brix::Library lib(library, failure);
    const auto fn = lib.entry<Fn>(entry);
    return fn ? fn(std::forward<A>(args)...) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Readings grid

WLReadingsModel::WLReadingsModel(TWLForm& form, WLReadingsTable& table)
    : QAbstractTableModel(&form), m_form(form), m_table(table)
{
}

int WLReadingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.count();
}

int WLReadingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_locked ? int(Delete) : int(ColumnCount));
}

QVariant WLReadingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Use: return QStringLiteral("In use");
    case Time: return QStringLiteral("TIME");
    case Hold: return QStringLiteral("HOLD");
    case Cut: return QStringLiteral("CUT");
    case FromMP: return QStringLiteral("DTW from MP");
    case FromLSD: return QStringLiteral("DTW from LSD");
    case FromMSL: return QStringLiteral("Altitude abv MSL");
    case Delete: return QString();
    default: return QVariant();
    }
}

QVariant WLReadingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.count())
        return QVariant();
    const WLReading& r = m_table.at(index.row());
    if (index.column() == Use && role == Qt::CheckStateRole)
        return r.use ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::BackgroundRole && index.column() >= FromMP && index.column() <= FromMSL)
        return QColor(brix::ui::winColor(brix::ui::colors::LightBlue));
    if (role == Qt::BackgroundRole && (index.column() == Hold || index.column() == Cut)
        && !TWLForm::readingNumberOk(index.column() == Hold ? r.DTW_HOLD : r.DTW_CUT))
        return red();
    if (role == Qt::ToolTipRole && index.column() == Delete)
        return QStringLiteral("Delete this reading (Space, Enter or Delete on this cell)");
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case Time: return readingTime(r);
    case Hold: return r.DTW_HOLD;
    case Cut: return r.DTW_CUT;
    case FromMP: return tapeOk(r) ? r.DTW_FRM_MP : QString();
    case FromLSD: return tapeOk(r) ? r.DTW_FRM_LSD : QString();
    case FromMSL: return tapeOk(r) ? r.DTW_FRM_MSL : QString();
    case Delete: return role == Qt::DisplayRole ? QStringLiteral("Delete") : QVariant();
    default: return QVariant();
    }
}

Qt::ItemFlags WLReadingsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_locked)
        return f;
    if (index.column() == Use)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == Time || index.column() == Hold || index.column() == Cut)
        f |= Qt::ItemIsEditable;
    return f;
}

bool WLReadingsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (m_locked || !index.isValid() || index.row() >= m_table.count())
        return false;
    WLReading r = m_table.at(index.row());
    if (index.column() == Use && role == Qt::CheckStateRole) {
        const bool ticked = value.toInt() == Qt::Checked;
        if (ticked && m_form.calculateOK) {
            m_form.readingTicked(r.wl_index);
        } else {
            r.use = ticked;
            m_table.update(r);
            m_form.readingEdited(false);
        }
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString().trimmed();
    switch (index.column()) {
    case Time: {
        double t = 0;
        if (!text.isEmpty() && !check_masked_time(text, &t))
            return false;  // the cell keeps its time
        if (text.isEmpty())
            r.DTW_TIME.reset();
        else
            r.DTW_TIME = r.DTW_TIME ? combine_date_time(*r.DTW_TIME, t) : t;
        m_table.update(r);
        m_form.readingEdited(false);
        return true;
    }
    case Hold:
    case Cut: {
        // One that is no number, or longer than the reading keeps, is refused: the reading keeps its hold,
        // its cut and the depths worked out from them (the grid says so and opens the cell again).
        if (!TWLForm::readingNumberOk(text))
            return false;
        (index.column() == Hold ? r.DTW_HOLD : r.DTW_CUT) = text;
        m_table.update(r);
        m_form.readingEdited(true);
        return true;
    }
    default:
        return false;
    }
}

// The time and hold cells edit in a field with a button: the time picker, the number pad.
class WLReadingDelegate : public QStyledItemDelegate {
public:
    WLReadingDelegate(TWLForm* form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) {}

    // The time and hold cells are as wide as their editor (the text and its button), so that what is
    // typed there stays readable.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() == WLReadingsModel::Time || index.column() == WLReadingsModel::Hold) {
            const QFontMetrics fm(option.font);
            size.setWidth(std::max(size.width(), fm.horizontalAdvance(QStringLiteral("00:00 ...")) + 4 * fm.averageCharWidth()));
        }
        return size;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool time = index.column() == WLReadingsModel::Time;
        if (index.column() == WLReadingsModel::Cut) {
            auto* cut = new QLineEdit(parent);
            markTapeEditor(cut);
            return cut;
        }
        if (!time && index.column() != WLReadingsModel::Hold)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* e = new ButtonEdit(parent);
        if (!time)
            markTapeEditor(e->lineEdit());
        e->addButton(QStringLiteral("..."), QIcon(), time ? QStringLiteral("Pick the time") : QStringLiteral("Number pad"));
        if (time) {
            e->setAutoFillBackground(true);
            typeTimeOfDay(e);
        }
        auto* self = const_cast<WLReadingDelegate*>(this);
        connect(e, &ButtonEdit::buttonClicked, e, [self, e, time](int) {
            brix::guardHandler([&] {
                bool picked = false;
                if (time) {
                    double t = 0;
                    if (!check_masked_time(e->text(), &t))
                        t = time_only(brix::text::toTDateTime(QDateTime::currentDateTime()));
                    picked = call_picktime(QCursor::pos(), t);
                    if (picked)
                        e->setText(time_to_str(t));
                } else {
                    QString v = e->text().trimmed();
                    picked = call_numberpad(v);
                    if (picked)
                        e->setText(v.trimmed());
                }
                if (picked) {
                    emit self->commitData(e);
                    // The recomputation redraws the grid and so releases (hides) the editor itself.
                    if (e->isVisible())
                        emit self->closeEditor(e);
                }
            });
        });
        return e;
    }
    // Enter stores the cell and goes on to the same cell of the next reading, the focus staying in the
    // grid: the next value typed belongs to the grid, never to the remarks below it. Storing a hold or
    // cut recomputes the sheet and resets the grid, which would otherwise leave no cell current and
    // let the focus fall to the next field.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        auto* view = qobject_cast<QAbstractItemView*>(parent());
        if (editor && view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter)
                && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
                const QModelIndex at = view->currentIndex();
                const QPointer<QWidget> open(editor);
                emit commitData(editor);
                if (open && open->isVisible())
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (at.isValid() && view->model()) {
                    const int row = std::min(at.row() + 1, view->model()->rowCount() - 1);
                    if (row >= 0)
                        view->setCurrentIndex(view->model()->index(row, at.column()));
                }
                view->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<ButtonEdit*>(editor))
            e->setText(index.data(Qt::EditRole).toString());
        else if (auto* l = qobject_cast<QLineEdit*>(editor))
            l->setText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (auto* e = qobject_cast<ButtonEdit*>(editor))
            text = e->text();
        else if (auto* l = qobject_cast<QLineEdit*>(editor))
            text = l->text();
        else
            return QStyledItemDelegate::setModelData(editor, model, index);
        // Named before the commit, which redraws the grid: the reading as it stands, with its time.
        const int row = index.row(), column = index.column();
        const QString reading = readingName(row, index.siblingAtColumn(WLReadingsModel::Time).data().toString());
        QString problem, kept;
        if (column == WLReadingsModel::Time) {
            problem = timeItemProblem(QStringLiteral("TIME of ") + reading, text);
            kept = QStringLiteral("The reading keeps its time.");
        } else if (column == WLReadingsModel::Hold || column == WLReadingsModel::Cut) {
            const bool hold = column == WLReadingsModel::Hold;
            problem = numberItemProblem({(hold ? QStringLiteral("HOLD of ") : QStringLiteral("CUT of ")) + reading, text,
                                         kWLTapeCapacity, false, false});
            kept = hold ? QStringLiteral("The reading keeps its hold and its depths.")
                        : QStringLiteral("The reading keeps its cut and its depths.");
        }
        if (model->setData(index, text, Qt::EditRole) || problem.isEmpty() || !m_form)
            return;
        // Say so rather than drop the typed text unseen. A refused time opens again on the time the reading
        // keeps; a refused hold or cut on the text typed, so that a slip is put right rather than typed anew
        // (Escape gives the reading's own back).
        m_form->refuseReadingCell(row, column, problem + QStringLiteral("\n\n") + kept,
                                  column == WLReadingsModel::Time ? QString() : text);
    }

private:
    QPointer<TWLForm> m_form;
};

// ---------------------------------------------------------------------------------------------------
// Creation

TWLForm::TWLForm(THARVBaseDM& dm, formsavemodetype mode, QWidget* parent)
    : EditWindow(parent), formsavemode(mode), ui(std::make_unique<Ui::TWLForm>()), m_dm(dm)
{
    ui->setupUi(this);
    // The sheet closes through CLOSE (or Cancel of a new level) only: no close box, and Escape or a close
    // request of the window system (Alt+F4) changes nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setClosesOnlyThroughButtons();

    m_readings = new WLReadingsModel(*this, m_dm.dxt1);
    ui->WLGrid->setModel(m_readings);
    ui->WLGrid->setItemDelegate(new WLReadingDelegate(this, ui->WLGrid));
    // Drawn as the button it is, as the lists' row buttons are.
    ui->WLGrid->setItemDelegateForColumn(WLReadingsModel::Delete, new brix::ui::ButtonColumnDelegate(QStringLiteral("Delete"), ui->WLGrid));
    ui->WLGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->WLGrid->setWordWrap(false);
    ui->WLGrid->horizontalHeader()->setMinimumSectionSize(fontMetrics().averageCharWidth() * 9);
    ui->WLGrid->verticalHeader()->hide();
    ui->WLGrid->horizontalHeader()->setStretchLastSection(true);
    ui->WLGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->WLGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->WLGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                | QAbstractItemView::SelectedClicked);
    ui->WLGrid->setMinimumHeight(ui->WLGrid->verticalHeader()->defaultSectionSize() * 4
                                 + ui->WLGrid->horizontalHeader()->sizeHint().height() + 4);

    ui->C1->setReadOnly(true);
    ui->C1->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the site"));
    // The coded items show long descriptions: wide enough for them, the whole text as a tooltip.
    int descriptionWidth = fontMetrics().averageCharWidth() * 40;
    try {
        for (const HarvCode& c : m_dm.codes().rows())
            descriptionWidth = std::max(descriptionWidth, fontMetrics().horizontalAdvance(c.label) + 12);
    } catch (const brix::db::DbError& e) {
        qCWarning(brix::log::modules) << "site-inventory codes not read:" << e.message();
    }
    descriptionWidth = std::min(descriptionWidth, fontMetrics().averageCharWidth() * 80);
    for (ButtonEdit* f : {ui->C238, ui->C239, ui->C243, ui->C245, ui->C244, ui->C247, ui->C276, ui->C858, ui->c402}) {
        f->setReadOnly(true);
        f->lineEdit()->setMinimumWidth(descriptionWidth);
        connect(f, &ButtonEdit::textChanged, f, [f](const QString& t) { f->lineEdit()->setToolTip(t); });
        f->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose from the list (Delete empties it)"));
        f->lineEdit()->installEventFilter(this);
    }
    const int numberWidth = fontMetrics().averageCharWidth() * 12;
    for (ButtonEdit* f : {ui->mpnt_height_va, ui->alt_va, ui->C83, ui->C28, ui->C79}) {
        f->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Number pad"));
        f->lineEdit()->setMinimumWidth(numberWidth);
    }
    for (QLineEdit* e : {ui->C241, ui->C237, ui->C242})
        e->setMinimumWidth(numberWidth);
    for (ButtonEdit* f : {ui->gw_casing_mat, ui->gw_well_type, ui->gw_pri_use}) {
        f->lineEdit()->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
        f->lineEdit()->setMaxLength(30);
        f->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Pick from the quick list"));
    }
    // Every number typed stays as typed: one the item cannot hold is marked at once and Save names it,
    // rather than keys being dropped or the text emptied or cut on the way to the record.
    const auto caption = [](QWidget* field) { return brix::ui::fieldCaption(field); };
    const THARVBASECLASS& cap = m_dm.WaterLevel;
    m_numberFields = {
        {ui->mpnt_height_va->lineEdit(), QStringLiteral("C323"), caption(ui->mpnt_height_va), cap.C323.capacity, false, false, {}},
        {ui->alt_va->lineEdit(), QStringLiteral("C16"), caption(ui->alt_va), cap.C16.capacity, false, false, {}},
        {ui->C83->lineEdit(), QStringLiteral("C83"), caption(ui->C83), cap.C83.capacity, false, false, {}},
        {ui->C28->lineEdit(), QStringLiteral("C28"), caption(ui->C28), cap.C28.capacity, true, false, {}},
        {ui->C79->lineEdit(), QStringLiteral("C79"), caption(ui->C79), cap.C79.capacity, false, false, {}},
        {ui->C248, QStringLiteral("C248"), caption(ui->C248), cap.C248.capacity, false, true, {}}};
    for (NumberField& f : m_numberFields) {
        f.plainColor = f.edit->palette().color(QPalette::Base);
        connect(f.edit, &QLineEdit::textChanged, this, [this, e = f.edit] { markNumber(e); });
    }
    ui->C1->lineEdit()->installEventFilter(this);
    ui->SiteName->installEventFilter(this);
    ui->C235->lineEdit()->installEventFilter(this);
    ui->C267->installEventFilter(this);
    ui->WLGrid->installEventFilter(this);
    // Shown values, not entries: set apart and left out of Tab.
    for (QLineEdit* e : {ui->SiteName, ui->C709, ui->C241, ui->C237, ui->C242})
        e->setFocusPolicy(Qt::ClickFocus);
    for (QWidget* p : {ui->WL_C241, ui->WL_C237, ui->WL_C242, ui->Panel_MPSequence, ui->Panel_ALTDATUM})
        setPanelVisible(p, false);

    {
        const Loading loading(*this);
        const brix::IniFile ini(settings_file_name());
        ui->C247->setText(ini.readString(kWellHeader, QStringLiteral("C247")));
        ui->C858->setText(ini.readString(kWellHeader, QStringLiteral("C858")));
        if (formsavemode == wlAdd)
            ui->C267->setPlainText(QStringLiteral("NOTES:\n"));
    }
    wire();
    connect(this, &EditWindow::modifiedChanged, this, [this] { showButtons(); });
    showButtons();
    connect(this, &QDialog::finished, this, [this] { writeDefaults(); });
}

TWLForm::~TWLForm() = default;

void TWLForm::writeDefaults()
{
    try {
        const brix::IniFile ini(settings_file_name());
        ini.writeString(kWellHeader, QStringLiteral("C247"), ui->C247->text().trimmed());
        ini.writeString(kWellHeader, QStringLiteral("C858"), ui->C858->text());
    } catch (...) {
        qCWarning(brix::log::modules) << "water-level defaults not written:" << brix::log::currentExceptionText();
    }
}

void TWLForm::wire()
{
    const auto guarded = [this](auto fn) { return [this, fn] { brix::guardHandler([this, fn] { (this->*fn)(); }); }; };
    connect(ui->btSaveReadings, &QPushButton::clicked, this, guarded(&TWLForm::btSaveReadingsClick));
    setCancelButton(ui->btcancel);
    setCloseButton(ui->btClose);
    connect(ui->btnewWLRec, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { addreading(false); }); });
    connect(ui->WLGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!m_locked && i.column() != WLReadingsModel::Delete && i.column() != WLReadingsModel::Use)
            brix::guardHandler([this] { addreading(true); });
    });
    connect(ui->WLGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (!m_locked && i.column() == WLReadingsModel::Delete && i.row() < m_dm.dxt1.count())
            deleteReading(m_dm.dxt1.at(i.row()).wl_index);
    });

    connect(ui->C1, &ButtonEdit::buttonClicked, this, [this](int) { brix::guardHandler([this] { siteChoice(); }); });
    connect(ui->C238, &ButtonEdit::buttonClicked, this, [this](int) { brix::guardHandler([this] { siteStatusSearch(); }); });
    const QList<std::tuple<ButtonEdit*, QString, QString>> searches = {
        {ui->C239, QStringLiteral("Method of Measurement (C239)"), QStringLiteral("239")},
        {ui->C244, QStringLiteral("Source of WL Data (C244)"), QStringLiteral("244")},
        {ui->C276, QStringLiteral("Water Level Accuracy (C276)"), QStringLiteral("276")},
        {ui->C858, QStringLiteral("Record Ready for Web (C858)"), QStringLiteral("858")},
        {ui->C243, QStringLiteral("WATER LEVEL TYPE (C243)"), QStringLiteral("243")},
        {ui->C245, QStringLiteral("Altitude DATUM (C245)"), QStringLiteral("245")}};
    for (const auto& [field, caption, item] : searches)
        connect(field, &ButtonEdit::buttonClicked, this, [this, f = field, c = caption, it = item](int) {
            brix::guardHandler([&] { codeSearch(f, c, it); });
        });
    connect(ui->C247, &ButtonEdit::buttonClicked, this, [this](int) { brix::guardHandler([this] { agencySearch(); }); });
    connect(ui->c402, &ButtonEdit::buttonClicked, this, [this](int) { brix::guardHandler([this] { timeDatumSearch(); }); });
    for (ButtonEdit* f : {ui->mpnt_height_va, ui->alt_va, ui->C83, ui->C28, ui->C79})
        connect(f, &ButtonEdit::buttonClicked, this, [this, f](int) { brix::guardHandler([&] { numberPad(f); }); });
    for (ButtonEdit* f : {ui->gw_casing_mat, ui->gw_well_type, ui->gw_pri_use})
        connect(f, &ButtonEdit::buttonClicked, this, [this, f](int) { brix::guardHandler([&] { quickList(f); }); });

    // Changes.
    for (ButtonEdit* f : {ui->C1, ui->C245, ui->C276, ui->C244, ui->C247, ui->C858, ui->C239, ui->C83, ui->C28, ui->C79,
                          ui->gw_casing_mat, ui->gw_well_type, ui->gw_pri_use, static_cast<ButtonEdit*>(ui->C235)})
        connect(f, &ButtonEdit::textChanged, this, [this] { markChanged(); });
    for (QLineEdit* f : {ui->SiteName, ui->FieldId, ui->C248, ui->C246, ui->C249})
        connect(f, &QLineEdit::textChanged, this, [this] { markChanged(); });
    // At most 255 characters, as the column and the batch card keep.
    brix::ui::limitPlainText(ui->C267, 255);
    connect(ui->C267, &QPlainTextEdit::textChanged, this, [this] { markChanged(); });
    for (ButtonEdit* f : {ui->C243, ui->c402, ui->C238})
        connect(f, &ButtonEdit::textChanged, this, [this] { brix::guardHandler([this] { recalcOnCodeChange(); }); });
    for (ButtonEdit* f : {ui->mpnt_height_va, ui->alt_va})
        connect(f, &ButtonEdit::textChanged, this, [this] { brix::guardHandler([this] { recalcOnHeights(); }); });
}

void TWLForm::setPanelVisible(QWidget* panel, bool visible)
{
    // Hiding the whole row of its form, label included, so that no gap is left.
    for (QWidget* p = panel->parentWidget(); p; p = p->parentWidget())
        if (auto* form = qobject_cast<QFormLayout*>(p->layout())) {
            int row = -1;
            QFormLayout::ItemRole role;
            form->getWidgetPosition(panel, &row, &role);
            if (row >= 0) {
                form->setRowVisible(row, visible);
                return;
            }
        }
    panel->setVisible(visible);
}

// ---------------------------------------------------------------------------------------------------
// Load, show, read back

bool TWLForm::readStoredLevel(int n)
{
    // The level is read into an empty record and readings, and those shown are put back unless the whole
    // level was read: a read that fails halfway must not leave the sheet over a half-empty record, which
    // a save would then store without its readings.
    THARVBASECLASS shown;
    WLReadingsTable shownReadings;
    std::swap(shown, m_dm.WaterLevel);
    std::swap(shownReadings, m_dm.dxt1);
    const auto putBack = [&] {
        std::swap(shown, m_dm.WaterLevel);
        std::swap(shownReadings, m_dm.dxt1);
    };
    bool read = false;
    try {
        read = m_dm.levelExists(n) && m_dm.LoadHARV(n);
    } catch (...) {
        putBack();
        throw;
    }
    if (!read)
        putBack();
    return read;
}

bool TWLForm::editWL(int n)
{
    if (!readStoredLevel(n))
        return false;
    WLSAMPLEINDEX = n;
    calculateOK = false;
    {
        const Loading loading(*this);
        calculateOK = true;
        try {
            m_dm.calculate_wellinfo();
        } catch (const WLConvertError& e) {
            qCWarning(brix::log::modules) << "stored reading is no number:" << e.message();
        }
        record2form();
        // The numbers as stored, whole: the record keeps only as many characters as its items hold.
        for (const NumberField& f : std::as_const(m_numberFields))
            if (const auto it = m_dm.storedNumbers.constFind(f.column); it != m_dm.storedNumbers.cend())
                f.edit->setText(*it);
        calculateOK = true;
    }
    setModified(false);
    refreshform();
    return true;
}

bool TWLForm::viewWL(int n)
{
    lockView();
    return editWL(n);
}

void TWLForm::lockView()
{
    m_locked = true;
    formsavemode = wlReadOnly;
    setWindowTitle(windowTitle() + QStringLiteral("   (READ ONLY!)"));
    for (ButtonEdit* f : findChildren<ButtonEdit*>()) {
        f->setEnabled(false);
        for (int i = 0; i < f->buttonCount(); ++i)
            f->setButtonVisible(i, false);
    }
    for (QLineEdit* e : {ui->FieldId, ui->C248, ui->C246, ui->C249})
        e->setReadOnly(true);
    ui->C267->setReadOnly(true);
    m_readings->setLocked(true);
    m_readings->reset();
    ui->WLGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->btnewWLRec->hide();
}

void TWLForm::record2form()
{
    const bool wasOK = calculateOK;
    const Loading loading(*this);
    calculateOK = false;
    const THARVBASECLASS& w = m_dm.WaterLevel;
    site_id = w.site_ID;
    ui->C1->setText(w.C1);
    ui->FieldId->setText(w.FieldID);
    ui->SiteName->setText(w.sitename);
    ui->alt_va->setText(w.C16);
    ui->mpnt_height_va->setText(w.C323);
    ui->C83->setText(w.C83);
    ui->C79->setText(w.C79);
    ui->C28->setText(w.C28);
    ui->C235->setText(w.C235);
    ui->C238->setText(w.C238);
    ui->C239->setText(w.C239);
    ui->C243->setText(w.C243);
    ui->C244->setText(w.C244);
    ui->C245->setText(w.C245);
    ui->C246->setText(w.C246);
    ui->C247->setText(w.C247);
    ui->C248->setText(w.C248);
    ui->C249->setText(w.C249);
    ui->C276->setText(w.C276);
    ui->gw_casing_mat->setText(w.gw_casing_mat.trimmed());
    ui->gw_well_type->setText(w.gw_well_type.trimmed());
    ui->gw_pri_use->setText(w.gw_pri_use.trimmed());
    try {
        m_dm.calculate_wellinfo();
    } catch (const WLConvertError& e) {
        qCWarning(brix::log::modules) << "reading is no number:" << e.message();
    }
    m_readings->reset();
    ui->c402->setText(w.c402);
    showReadingInUse(false);
    ui->C858->setText(w.C858);
    ui->C267->setPlainText(trimtrailing(w.C267));
    calculateOK = wasOK;
}

void TWLForm::form2record()
{
    THARVBASECLASS& w = m_dm.WaterLevel;
    w.site_ID = site_id;
    w.C1 = ui->C1->text();
    w.FieldID = ui->FieldId->text();
    w.C235 = ui->C235->text();
    w.C83 = ui->C83->text().trimmed();
    w.C16 = ui->alt_va->text().trimmed();
    w.C323 = ui->mpnt_height_va->text().trimmed();
    w.C238 = ui->C238->text();
    w.C239 = ui->C239->text();
    w.C243 = ui->C243->text();
    w.C244 = ui->C244->text();
    w.C245 = ui->C245->text();
    w.C246 = ui->C246->text();
    w.C247 = ui->C247->text();
    w.C248 = ui->C248->text();
    w.C249 = ui->C249->text();
    w.C276 = ui->C276->text();
    w.C79 = ui->C79->text().trimmed();
    w.gw_casing_mat = ui->gw_casing_mat->text().trimmed();
    w.gw_well_type = ui->gw_well_type->text().trimmed();
    w.gw_pri_use = ui->gw_pri_use->text().trimmed();
    m_dm.calculate_wellinfo();  // a hold or cut that is no number ends here (WLConvertError)
    m_readings->reset();
    // The level's values are those of the reading in use.
    const int inUse = m_dm.dxt1.inUse();
    if (inUse >= 0 && m_dm.dxt1.at(inUse).DTW_TIME)
        ui->C709->setText(time_to_str(*m_dm.dxt1.at(inUse).DTW_TIME));
    if (!ui->C709->text().trimmed().isEmpty())
        w.C709 = ui->C709->text().trimmed();
    w.c402 = ui->c402->text().trimmed();
    if (inUse >= 0) {
        const WLReading& r = m_dm.dxt1.at(inUse);
        w.C241 = r.DTW_FRM_MP.trimmed();
        w.C242 = r.DTW_FRM_MSL.trimmed();
        w.C237 = r.DTW_FRM_LSD.trimmed();
    } else {
        w.C241 = ui->C241->text().trimmed();
        w.C242 = ui->C242->text().trimmed();
        w.C237 = ui->C237->text().trimmed();
    }
    w.C858 = ui->C858->text();
    w.C267 = trimtrailing(ui->C267->toPlainText());
    // The depth is kept in its plain number form; a text that is no number stays as typed (the save
    // check refuses it) rather than being emptied.
    const QString depthText = ui->C28->text().trimmed();
    double depth = 0;
    w.C28 = brix::text::parseFloat(depthText, &depth) ? brix::text::formatGeneral(depth) : depthText;
}

QString TWLForm::trimtrailing(const QString& text)
{
    int end = text.size();
    while (end > 0 && (text.at(end - 1) == QLatin1Char('\r') || text.at(end - 1) == QLatin1Char('\n')
                       || text.at(end - 1) == QLatin1Char(' ')))
        --end;
    return text.left(end);
}

void TWLForm::clearlevelitems()
{
    const Loading loading(*this);
    for (QLineEdit* e : {ui->C241, ui->C237, ui->C242})
        e->clear();
    for (QWidget* p : {ui->WL_C241, ui->WL_C237, ui->WL_C242})
        setPanelVisible(p, false);
}

void TWLForm::clearsiteitems()
{
    for (ButtonEdit* f : {ui->C238, ui->C239, ui->C244, ui->C247, ui->C276, ui->C858, ui->C243, ui->C245,
                          ui->mpnt_height_va, ui->alt_va})
        f->setText(QString());
    ui->C248->clear();
    ui->C267->clear();
    clearlevelitems();
}

void TWLForm::showReadingInUse(bool clearWithout)
{
    const Loading loading(*this);
    const int inUse = m_dm.dxt1.inUse();
    if (inUse >= 0) {
        const WLReading& r = m_dm.dxt1.at(inUse);
        if (r.DTW_TIME)
            ui->C709->setText(time_to_str(*r.DTW_TIME));
        const bool ok = tapeOk(r);
        ui->C241->setText(ok ? r.DTW_FRM_MP.trimmed() : QString());
        ui->C242->setText(ok ? r.DTW_FRM_MSL.trimmed() : QString());
        ui->C237->setText(ok ? r.DTW_FRM_LSD.trimmed() : QString());
    } else if (clearWithout) {
        for (QLineEdit* e : {ui->C241, ui->C242, ui->C237, ui->C709})
            e->clear();
    }
}

// Save and Cancel while something is changed, CLOSE alone while nothing is. A new sheet shows all three
// until its first change: it can be filled and saved, given up, or left as it came.
void TWLForm::showButtons()
{
    const bool fresh = formsavemode == wlAdd && !isModified();
    ui->editBtnPanel->setVisible(isModified() || fresh);
    ui->CloseBtnPanel->setVisible(!isModified());
    ui->btSaveReadings->setDefault(isModified());
    ui->btClose->setDefault(!isModified());
}

void TWLForm::refreshform()
{
    if (isLoading())
        return;
    showButtons();

    showReadingInUse(true);

    const QString status = m_dm.GETHARVPARAMVAL(QStringLiteral("238"), ui->C238->text());
    if (noLevelStatus(status))
        clearlevelitems();
    if (status.isEmpty())
        return;
    const QString type = ui->C243->text();
    struct Panels {
        bool mp, datum, c237, c241, c242;
    };
    std::optional<Panels> show;
    if (type == QStringLiteral("Water Level referenced to Land Surface Datum (LSD)").toUpper())
        show = Panels{false, false, true, false, false};
    else if (type == QStringLiteral("Water Level referenced to Vertical Datum (Alt abv MSL)").toUpper())
        show = Panels{false, true, false, false, true};
    else if (type == QStringLiteral("Water Level referenced to Measuring Point (MP)").toUpper())
        show = Panels{true, false, false, true, false};
    if (!show)
        return;
    setPanelVisible(ui->Panel_MPSequence, show->mp);
    setPanelVisible(ui->Panel_ALTDATUM, show->datum);
    // A status without a level keeps the level panels hidden whatever the type.
    const bool levels = !noLevelStatus(status);
    setPanelVisible(ui->WL_C237, show->c237 && levels);
    setPanelVisible(ui->WL_C241, show->c241 && levels);
    setPanelVisible(ui->WL_C242, show->c242 && levels);
}

// ---------------------------------------------------------------------------------------------------
// Change handling

void TWLForm::markChanged()
{
    if (isLoading() || calculating || m_locked)
        return;
    setModified();
    refreshform();
}

bool TWLForm::recompute()
{
    QList<QString> typed;
    for (const NumberField& f : std::as_const(m_numberFields))
        typed << f.edit->text();
    bool worked = true;
    try {
        form2record();
        m_dm.calculate_wellinfo();
        record2form();
    } catch (const WLConvertError&) {
        // A hold or cut that is no number (only a stored one: the grid refuses one typed): the
        // recomputation ends there, the readings from it on keeping their depths.
        worked = false;
    }
    m_readings->reset();
    const Loading loading(*this);
    for (int i = 0; i < m_numberFields.size(); ++i)
        if (m_numberFields.at(i).edit->text() != typed.at(i))
            m_numberFields.at(i).edit->setText(typed.at(i));
    return worked;
}

void TWLForm::showReadingNotANumber()
{
    for (int i = 0; i < m_dm.dxt1.count(); ++i) {
        const WLReading& r = m_dm.dxt1.at(i);
        double v = 0;
        const QString hold = r.DTW_HOLD.trimmed(), cut = r.DTW_CUT.trimmed();
        const bool holdBad = !brix::text::parseFloat(hold, &v);
        const bool cutBad = !cut.isEmpty() && !brix::text::parseFloat(cut, &v);
        // As the computation reads them: a reading without a hold is passed by.
        if (hold.isEmpty() || (!holdBad && !cutBad))
            continue;
        const int column = holdBad ? WLReadingsModel::Hold : WLReadingsModel::Cut;
        const QString text = holdBad ? r.DTW_HOLD : r.DTW_CUT;
        // Named once: the sheet does not stop every key typed into a height for the same reading.
        const QString which = QStringLiteral("%1|%2|%3").arg(r.wl_index).arg(column).arg(text);
        if (which == m_notANumberShown)
            return;
        m_notANumberShown = which;
        const QString problem = numberItemProblem({(holdBad ? QStringLiteral("HOLD of ") : QStringLiteral("CUT of "))
                                                       + readingName(i, readingTime(r)),
                                                   text, kWLTapeCapacity, false, false});
        refuseReadingCell(i, column,
                          problem + QStringLiteral("\n\nThe depths of this reading and of the readings after it are not "
                                                   "worked out again until it is a number."),
                          QString());
        return;
    }
}

void TWLForm::refuseReadingCell(int row, int column, const QString& message, const QString& typed)
{
    ++m_refusalsPending;
    // Shown once the grid has closed the cell, not from inside its commit; OK brings the user back to this
    // cell of this reading, whatever cell Enter went on to, so that the correction typed next replaces the
    // refused text here and never lands in another reading.
    QTimer::singleShot(0, this, [this, row, column, message, typed] {
        const QModelIndex cell = m_readings->index(row, column);
        brix::ui::showRefusal(this, message, ui->WLGrid, cell, brix::ui::MsgKind::Warning);
        --m_refusalsPending;
        if (typed.isNull() || !cell.isValid())
            return;
        QWidget* open = ui->WLGrid->indexWidget(cell);
        auto* edit = qobject_cast<QLineEdit*>(open);
        if (auto* b = qobject_cast<ButtonEdit*>(open))
            edit = b->lineEdit();
        if (edit) {
            edit->setText(typed);
            edit->selectAll();
        }
    });
}

void TWLForm::markNumber(QLineEdit* field)
{
    for (const NumberField& f : std::as_const(m_numberFields))
        if (f.edit == field) {
            const bool ok = numberItemProblem({f.label, f.edit->text(), f.capacity, f.plain, f.digits}).isEmpty();
            QPalette p = f.edit->palette();
            p.setColor(QPalette::Base, ok ? f.plainColor : red());
            f.edit->setPalette(p);
        }
}

bool TWLForm::readingNumberOk(const QString& text)
{
    return numberItemProblem({QString(), text, kWLTapeCapacity, false, false}).isEmpty();
}

QList<WLNumberItem> TWLForm::numberItems() const
{
    QList<WLNumberItem> items;
    for (const NumberField& f : m_numberFields) {
        // A number field with buttons is named as a whole; its edit has no name of its own.
        const QWidget* named = f.edit->objectName().isEmpty() ? f.edit->parentWidget() : f.edit;
        items.append({f.label, f.edit->text(), f.capacity, f.plain, f.digits, {named->objectName()}});
    }
    for (int i = 0; i < m_dm.dxt1.count(); ++i) {
        const WLReading& r = m_dm.dxt1.at(i);
        const QString which = readingName(i, readingTime(r));
        items.append({QStringLiteral("HOLD of ") + which, r.DTW_HOLD, kWLTapeCapacity, false, false,
                      {QString(), i, WLReadingsModel::Hold}});
        items.append({QStringLiteral("CUT of ") + which, r.DTW_CUT, kWLTapeCapacity, false, false,
                      {QString(), i, WLReadingsModel::Cut}});
    }
    return items;
}

void TWLForm::recalcOnCodeChange()
{
    if (isLoading() || calculating || m_locked)
        return;
    calculating = true;
    recompute();
    calculating = false;
    setModified();
    refreshform();
}

void TWLForm::recalcOnHeights()
{
    if (!calculateOK || isLoading() || m_locked) {
        markChanged();
        return;
    }
    calculateOK = false;
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{calculateOK};
    const bool worked = recompute();
    calculateOK = true;
    setModified();
    refreshform();
    if (!worked)
        showReadingNotANumber();
}

void TWLForm::readingEdited(bool heightsOrTape)
{
    if (heightsOrTape && calculateOK) {
        recalcOnHeights();
        return;
    }
    m_readings->reset();
    setModified();
    refreshform();
}

void TWLForm::readingTicked(int wl_index)
{
    calculateOK = false;
    m_dm.dxt1.setOnlyInUse(wl_index);
    calculateOK = true;
    m_readings->reset();
    const int row = m_dm.dxt1.indexOf(wl_index);
    if (row >= 0)
        ui->WLGrid->setCurrentIndex(m_readings->index(row, WLReadingsModel::Use));
    setModified();
    refreshform();
}

void TWLForm::deleteReading(int wl_index)
{
    const int row = m_dm.dxt1.indexOf(wl_index);
    m_dm.dxt1.remove(wl_index);
    m_readings->reset();
    // The grid stays on the reading that took the deleted one's place (the one before, for the last), as
    // a list does after a delete: the keys go on in the grid.
    if (const int left = m_dm.dxt1.count(); row >= 0 && left > 0)
        ui->WLGrid->setCurrentIndex(m_readings->index(std::min(row, left - 1), WLReadingsModel::Delete));
    setModified();
    refreshform();
}

bool TWLForm::eventFilter(QObject* o, QEvent* e)
{
    if (m_locked)
        return EditWindow::eventFilter(o, e);
    if (o == ui->C267 && e->type() == QEvent::FocusIn) {
        // Reached by Tab, the remarks go on where they end (after "NOTES:" on a new sheet), as a memo does.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            ui->C267->moveCursor(QTextCursor::End);
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == ui->WLGrid && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // The delete button of a reading from the keyboard, as a list's row buttons answer: Space, Enter
            // or Delete on its cell presses it (Enter there is the button's, not the sheet's Save or CLOSE).
            const QModelIndex at = ui->WLGrid->currentIndex();
            const bool press = k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
                               || k->key() == Qt::Key_Delete;
            if (press && at.isValid() && at.column() == WLReadingsModel::Delete && at.row() < m_dm.dxt1.count()) {
                deleteReading(m_dm.dxt1.at(at.row()).wl_index);
                return true;
            }
        }
        if (o == ui->C267 && k->text().contains(QLatin1Char('*'))) {
            // "*" separates the items of the batch cards.
            MessageBox::information(this, QStringLiteral("The * key is not allowed in comments!"));
            return true;
        }
        // Delete empties a coded item, and the date as a whole: Clear's key.
        if (k->key() == Qt::Key_Delete)
            for (ButtonEdit* f : {ui->C243, ui->C245, ui->C276, ui->C244, ui->C247, ui->C858, ui->c402, ui->C238, ui->C239,
                                  static_cast<ButtonEdit*>(ui->C235)})
                if (o == f->lineEdit()) {
                    f->setText(QString());
                    return true;
                }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == ui->C1->lineEdit() || o == ui->SiteName) {
            brix::guardHandler([this] { siteChoice(); });
            return true;
        }
        if (o == ui->C235->lineEdit()) {
            if (MessageBox::question(this, QStringLiteral(" Set the Water Level Date and time to the current system time? ")))
                ui->C235->setToday();
            return true;
        }
    }
    return EditWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------------
// Searches and pickers

void TWLForm::codeSearch(ButtonEdit* field, const QString& caption, const QString& item)
{
    QString code = item;
    const int result = callPicker<Harv_parametersearch_full_t>(this, kPrendal, kPrendalFailure, "Harv_parametersearch_full",
                                                               caption, field->text(), code);
    if (result != 0)
        field->setText(code);
}

void TWLForm::siteStatusSearch()
{
    QString label = QStringLiteral("238");
    const int result = callPicker<Harv_parametersearch_full_t>(this, kPrendal, kPrendalFailure, "Harv_parametersearch_full",
                                                               QStringLiteral("Site Status for Water-Level (C238)"),
                                                               ui->C238->text(), label);
    if (result == 0)
        return;
    const QString code = m_dm.GETHARVPARAMVAL(QStringLiteral("238"), label);
    if (code.isEmpty())
        return;
    if (noLevelStatus(code)) {
        const QString q = QStringLiteral("\n C238 Code :\"") + label + QStringLiteral("\" cannot have well level values!\n")
            + QStringLiteral("Selecting this value will delete any existing well level data!\n")
            + QStringLiteral("Select this code and Delete Water Level Data ?");
        if (!MessageBox::question(this, q))
            return;
        {
            const Loading loading(*this);
            ui->C238->setText(label);
        }
        clearlevelitems();
        recalcOnCodeChange();
        return;
    }
    ui->C238->setText(label);
}

void TWLForm::agencySearch()
{
    QString agency = ui->C247->text().trimmed();
    const int result = callPicker<agencysearch_full_t>(this, kPrendal, kPrendalFailure, "agencysearch_full",
                                                       QStringLiteral("Agency Code"), agency);
    if (result != 0)
        ui->C247->setText(agency.trimmed());
}

void TWLForm::timeDatumSearch()
{
    QString code;
    const int result =
        callPicker<samp_cd_srch_full_t>(this, kPrendal, kPrendalFailure, "samp_cd_srch_full", QStringLiteral("tz_cd"), code);
    if (result == 0)
        return;
    QString name;
    if (get_name_from_code(QStringLiteral("tz_cd"), code, name))
        ui->c402->setText(name);
}

void TWLForm::siteChoice()
{
    int key = site_id;
    QString first, station = ui->C1->text();
    const int result = callPicker<sitesearch_full_t>(this, QStringLiteral("Zandrick.dll"),
                                                     QStringLiteral("Unable to Load sitesrch DLL"), "sitesearch_full",
                                                     first, station, &key);
    if (result == 0)
        return;
    // The level takes the chosen site only once the site was read: a read that fails leaves it on the
    // site the sheet shows.
    const brix::db::RowSet site = m_dm.siteQuery(key);
    site_id = key;
    if (site.isEmpty()) {
        clearsiteitems();
        return;
    }
    const auto col = [&site](const char* name) { return site.text(0, QLatin1String(name)); };
    ui->C1->setText(QStringLiteral("(") + col("agency_cd") + QStringLiteral(")") + col("site_no"));
    // The record keeps the name too: the sheet takes it from there whenever a code change redraws it.
    m_dm.WaterLevel.sitename = col("station_nm");
    ui->SiteName->setText(col("station_nm"));
    ui->FieldId->setText(col("FieldID"));
    ui->alt_va->setText(col("alt_va"));
    ui->mpnt_height_va->setText(col("mpnt_height_va"));
    ui->C243->setText(col("C243"));
    ui->C245->setText(col("alt_datum_cd"));
    ui->C28->setText(col("well_depth_va").trimmed());
    ui->C79->setText(col("C79"));
    ui->C238->setText(col("C238"));
    ui->C239->setText(col("C239"));
    ui->C276->setText(col("C276"));
    ui->C244->setText(col("C244"));
    ui->C247->setText(col("C247"));
    ui->gw_pri_use->setText(col("gw_pri_use").trimmed());
    ui->gw_well_type->setText(col("gw_well_type").trimmed());
    ui->gw_casing_mat->setText(col("gw_casing_mat").trimmed());
}

void TWLForm::numberPad(ButtonEdit* field)
{
    QString value = field->text();
    if (call_numberpad(value))
        field->setText(value);
}

void TWLForm::quickList(ButtonEdit* field)
{
    QString codes;
    {
        const brix::ui::HideWhileModal hidden(this);
        get_codes(field->objectName(), codes);
    }
    if (codes.isEmpty())
        return;
    field->setText(field->text().isEmpty() ? codes : field->text() + QLatin1Char(',') + codes);
}

// ---------------------------------------------------------------------------------------------------
// Readings

void TWLForm::addreading(bool fromGrid)
{
    TakenReading taken;
    {
        TaddLevelform dialog(this);
        if (!dialog.addwaterlevel(ui->mpnt_height_va->text(), ui->alt_va->text(), &taken))
            return;
    }
    // The level's key (0 before its first save): every reading gets it again when the level is stored.
    const int n = fromGrid && ui->WLGrid->currentIndex().isValid() && ui->WLGrid->currentIndex().row() < m_dm.dxt1.count()
        ? m_dm.dxt1.at(ui->WLGrid->currentIndex().row()).wl_index
        : WLSAMPLEINDEX;
    m_dm.WaterLevel.C323 = ui->mpnt_height_va->text();
    m_dm.WaterLevel.C16 = ui->alt_va->text();
    bool worked = true;
    try {
        addReadingAndLimit(m_dm.dxt1, m_dm.WaterLevel, n, ui->C235->text(), taken, !fromGrid);
    } catch (const WLConvertError&) {
        worked = false;  // another reading's hold or cut is no number (a stored one)
    }
    m_readings->reset();
    setModified();
    refreshform();
    if (!worked)
        showReadingNotANumber();
}

// ---------------------------------------------------------------------------------------------------
// Save, cancel, close

bool TWLForm::checkwaterlevel()
{
    WLSheetValues v;
    v.C1 = ui->C1->text();
    v.C238 = ui->C238->text();
    v.C239 = ui->C239->text();
    v.C243 = ui->C243->text();
    v.alt_va = ui->alt_va->text();
    v.C248 = ui->C248->text();
    v.C245 = ui->C245->text();
    v.C276 = ui->C276->text();
    v.C244 = ui->C244->text();
    v.C247 = ui->C247->text();
    v.C858 = ui->C858->text();
    v.C235 = ui->C235->text();
    v.c402 = ui->c402->text();
    v.readings = m_dm.dxt1.count();
    v.numbers = numberItems();
    // Every typed item of the sheet is named after its card item (C246, C267, ...).
    static const QRegularExpression cardItem(QStringLiteral("^[Cc][0-9]+$"));
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (cardItem.match(e->objectName()).hasMatch() && !e->isReadOnly())
            v.cardTexts.append({e->objectName().toUpper(), e->text()});
    for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>())
        if (cardItem.match(e->objectName()).hasMatch())
            v.cardTexts.append({e->objectName().toUpper(), e->toPlainText()});
    bool c402Invalid = false;
    QList<WLPlace> places;
    const QStringList findings = checkwaterlevel_findings(
        v, m_dm.codes(), [](const QString& name, QString& code) { return get_code_from_name(QStringLiteral("tz_cd"), name, code); },
        &c402Invalid, &places);
    if (c402Invalid) {
        const Loading loading(*this);
        ui->c402->setText(QString());
    }
    if (findings.isEmpty())
        return true;
    MessageBox::information(this, checkwaterlevel_message(findings));
    // OK leaves the user where the first finding is put right, its text selected for typing over.
    if (const WLPlace first = places.value(0); first.row >= 0) {
        brix::ui::goToCell(ui->WLGrid, m_readings->index(first.row, first.column));
    } else if (!first.field.isEmpty()) {
        for (QWidget* w : findChildren<QWidget*>())
            if (w->objectName().compare(first.field, Qt::CaseInsensitive) == 0) {
                brix::ui::goToField(w);
                break;
            }
    }
    return false;
}

bool TWLForm::savewaterlevel()
{
    form2record();  // a hold or cut that is no number stops the save here (WLConvertError)
    QString why;
    if (store_waterlevel(m_dm, formsavemode, WLSAMPLEINDEX, &why))
        return true;
    MessageBox::error(this, QStringLiteral("The water level was not saved. Your entries are kept.\n\n") + why);
    return false;
}

void TWLForm::btSaveReadingsClick()
{
    // A cell refused as it closed (Save clicked away from it) is named first; nothing is saved meanwhile.
    if (m_refusalsPending > 0)
        return;
    struct Refresh {
        TWLForm* f;
        ~Refresh() { f->refreshform(); }
    } refresh{this};
    if (checkwaterlevel() && savewaterlevel()) {
        MessageBox::information(this, QStringLiteral("Level saved to database!"));
        setModified(false);
    }
}

QString TWLForm::discardQuestion() const
{
    return formsavemode == wlAdd ? QStringLiteral("Cancel Level?") : EditWindow::discardQuestion();
}

void TWLForm::cancelEdit()
{
    brix::guardHandler([this] {
        if (formsavemode == wlAdd) {
            // A new level is given up as a whole, typed into or not.
            if (MessageBox::question(this, discardQuestion()))
                closeWindow(QDialog::Rejected);
            return;
        }
        if (formsavemode == wlEdit && confirmDiscard()) {
            QString why = QStringLiteral("The water level is no longer in the database.");
            bool read = false;
            try {
                read = editWL(WLSAMPLEINDEX);
            } catch (const brix::db::DbError& e) {
                qCWarning(brix::log::modules) << "stored water level not read back:" << e.message();
                why = e.message();
            }
            if (!read) {
                // The entries were not given up: the sheet still holds them and asks before they go.
                setModified();
                MessageBox::error(this, QStringLiteral("The stored water level could not be read. Nothing on the sheet "
                                                       "was changed; your entries are kept.\n\n")
                                            + why);
            }
            refreshform();
        }
    });
}

#include "moc_WLFormSrc.cpp"
