/*
 * Base dialog for the code searches. A derived form builds its widgets and calls wire, which
 * creates a tick-column model whose reader asks readRows for rows matching the current code
 * pattern, name pattern and favourites flag. Each filter change rewrites those members and calls
 * reopen, which reloads the model and keeps or sets a current row. The first non-spontaneous show
 * restores the saved box and page, applies the page and seeks the caller's start value. Select has
 * storeChoice keep the row before accepting.
 */
#include "codesearchsrc.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>

using brix::ui::CheckColumnModel;

namespace prendal {

namespace {
const QString kSection = QStringLiteral("ParameterSearch");
}

CodeSearchDialog::CodeSearchDialog(const brix::db::Connection& db, const QString& startValue, QWidget* parent)
    : QDialog(parent), m_db(db), m_model(nullptr), m_startValue(startValue.trimmed())
{
}

void CodeSearchDialog::wire(const Controls& controls, const QList<QPair<QString, QString>>& captions,
                            bool codeDigitsOnly, int checkColumn, int keyColumn,
                            std::function<void(const QVariant&, bool)> writer)
{
    m_ui = controls;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui.code->setValidator(new brix::ui::UpperCaseValidator(m_ui.code, codeDigitsOnly));
    m_ui.description->setValidator(new brix::ui::UpperCaseValidator(m_ui.description));

    m_model = new CheckColumnModel(checkColumn, keyColumn, this);
    m_model->setMessageParent(this);
    m_model->setWriter(std::move(writer));
    brix::ui::attachCheckColumn(m_ui.grid, m_model);
    // The reader holds no filter of its own: each reload reads the three members as they are at
    // that moment, so changing a pattern and calling reopen is how every filter takes effect.
    m_model->setReader([this] {
        return readRows({{QStringLiteral("fxd_va"), m_codePattern},
                         {QStringLiteral("fxd_nm"), m_namePattern},
                         {QStringLiteral("favorite"), favoriteParam(m_favoritesOnly)}});
    });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this, captions] {
        // Redone after every reload: a pattern matching nothing leaves zero rows and disables
        // Select until a row is listed again.
        brix::ui::arrangeColumns(m_ui.grid, m_model, captions);
        m_ui.select->setEnabled(m_model->rowCount() > 0);
    });

    prendal::arrowsMoveRow(m_ui.code, m_ui.grid);
    prendal::arrowsMoveRow(m_ui.description, m_ui.grid);
    connect(m_ui.code, &QLineEdit::textChanged, this, &CodeSearchDialog::codeChanged);
    connect(m_ui.description, &QLineEdit::textChanged, this, &CodeSearchDialog::descriptionChanged);
    connect(m_ui.pages, &QTabWidget::currentChanged, this, [this] {
        pageStep();
        focusSearch();
    });
    connect(m_ui.favorites, &QCheckBox::toggled, this, &CodeSearchDialog::favoritesStep);
    // A tick is stored at once; the list is then filtered again, after the click has been handled.
    connect(m_model, &CheckColumnModel::checkWritten, this, &CodeSearchDialog::favoritesStep, Qt::QueuedConnection);
    connect(m_ui.select, &QPushButton::clicked, this, &CodeSearchDialog::selectClick);
    connect(m_ui.cancel, &QPushButton::clicked, this, &CodeSearchDialog::cancelClick);
    connect(m_ui.grid, &QAbstractItemView::doubleClicked, this, &CodeSearchDialog::selectClick);
    // A click on a row chooses it; a click on its favourite box only ticks.
    connect(m_ui.grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != m_model->checkColumn())
            selectClick();
    });
    reopen();
}

void CodeSearchDialog::reopen()
{
    quietly([this] { m_model->reload(); });
    if (brix::ui::currentRow(m_ui.grid) < 0)
        brix::ui::goToFirstRow(m_ui.grid);
}

bool CodeSearchDialog::goToCode(const QString& code)
{
    return brix::ui::goToRow(m_ui.grid, [this, code](int row) {
        // Codes are compared whole and without case: "ab" finds the row whose fxd_va is "AB" but
        // not "ABC".
        return cellText(m_model, row, QStringLiteral("fxd_va")).compare(code, Qt::CaseInsensitive) == 0;
    });
}

void CodeSearchDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show the application itself triggers does this set-up; later or spontaneous
    // shows keep the list as the user left it.
    if (m_shown || e->spontaneous())
        return;
    m_shown = true;
    const SearchSettings settings = readSearchSettings(kSection, m_ui.pages->count());
    {
        // Signals are blocked so restoring the box and the page does not run favoritesStep and
        // pageStep each; the flag is copied and pageStep is run once below instead.
        const QSignalBlocker blockBox(m_ui.favorites);
        const QSignalBlocker blockPages(m_ui.pages);
        m_ui.favorites->setChecked(settings.showFavorites);
        m_ui.pages->setCurrentIndex(settings.page);
    }
    m_favoritesOnly = settings.showFavorites;
    pageStep();
    if (!m_startValue.isEmpty())
        goToCode(m_startValue);
    focusSearch();
}

void CodeSearchDialog::focusSearch()
{
    (m_ui.pages->currentIndex() == 0 ? m_ui.code : m_ui.description)->setFocus();
}

void CodeSearchDialog::pageStep()
{
    // Entering a page drops the description pattern and filters by the code text alone;
    // goToCodeText places the list, and an empty code or no suitable row falls back to the first
    // row.
    const QString codeText = m_ui.code->text().trimmed();
    m_namePattern = brix::db::likeContains(QString());
    m_codePattern = brix::db::likeContains(codeText);
    reopen();
    if (codeText.isEmpty() || !goToCodeText(codeText))
        brix::ui::goToFirstRow(m_ui.grid);
}

void CodeSearchDialog::codeChanged()
{
    // Only one box filters at a time: typing a code clears the description pattern, and
    // descriptionChanged does the reverse.
    m_namePattern = brix::db::likeContains(QString());
    m_codePattern = brix::db::likeContains(m_ui.code->text());
    reopen();
}

void CodeSearchDialog::descriptionChanged()
{
    m_codePattern = brix::db::likeContains(QString());
    m_namePattern = brix::db::likeContains(m_ui.description->text());
    reopen();
}

void CodeSearchDialog::favoritesStep()
{
    // The code is read before the reload, because reloading replaces the rows; afterwards the same
    // code is sought again, or the first row when it is gone, as after unticking the current row
    // with Favorites Only on.
    const int row = brix::ui::currentRow(m_ui.grid);
    const QString code = row < 0 ? QString() : cellText(m_model, row, QStringLiteral("fxd_va"));
    m_favoritesOnly = m_ui.favorites->isChecked();
    reopen();
    if (row < 0 || !goToCode(code))
        brix::ui::goToFirstRow(m_ui.grid);
}

void CodeSearchDialog::selectClick()
{
    const int row = brix::ui::currentRow(m_ui.grid);
    if (row < 0)
        return;  // nothing listed: there is nothing to choose
    // The choice is stored before favoritesStep reloads, since the reload can move or remove the
    // row at this index.
    storeChoice(row);
    favoritesStep();
    accept();
}

void CodeSearchDialog::cancelClick()
{
    favoritesStep();
    reject();
}

void CodeSearchDialog::done(int r)
{
    writeSearchSettings(kSection, {m_ui.favorites->isChecked(), m_ui.pages->currentIndex()});
    QDialog::done(r);
}

}  // namespace prendal

#include "moc_codesearchsrc.cpp"
