/*
 * Implements the frame shared by both titration windows. `buildFrame` must run before the window
 * is shown, because it creates the model and grid that `showEvent`, `clearTable` and every menu
 * handler use. It also ties the grid's refresh and edit signals to the window and wires the menu
 * actions and CLOSE button to their handlers. DONE posts the grid's pending edit before
 * `finishTable` and the accepted close. IMPORT asks the library entry for a path, reads the file
 * into the model while the window counts as loading, and then lets the window react through
 * `tableImported` and `refreshTable`.
 */
#include "TitrationWindowSrc.h"

#include "common/entries/Yelverton.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"

#include <QAbstractButton>
#include <QLayout>
#include <QMenuBar>
#include <QTableView>

namespace titration {

TitrationWindow::TitrationWindow(QWidget* parent, Qt::WindowFlags flags) : EditWindow(parent, flags)
{
    // A titration is often typed with a stray Escape or two: the table goes only through its buttons.
    setClosesOnlyThroughButtons();
}

void TitrationWindow::buildFrame(const Frame& frame, QTableView* view, QAbstractButton* closeButton)
{
    m_frame = frame;
    m_dxt1 = new TitrationModel(frame.withDifferences, this);
    m_dxt1->setObjectName(QStringLiteral("dxt1"));
    m_grid = new TitrationGrid(view, m_dxt1, frame.grid, this);
    // The grid has no refresh of its own; every refresh it triggers reaches the derived window's
    // `refreshTable` through this lambda.
    m_grid->setRefresh([this] { refreshTable(); });
    // `setModified` is reached only through this signal and after CLEAR, so the window filling or
    // refreshing the table never marks it changed.
    connect(m_grid, &TitrationGrid::edited, this, [this] { setModified(); });

    auto* menu = new QMenuBar(this);
    if (frame.cancelMenu) {
        QMenu* closeMenu = menu->addMenu(QStringLiteral("&CLOSE"));
        QAction* done = closeMenu->addAction(QStringLiteral("&DONE"));
        done->setObjectName(QStringLiteral("DONE1"));
        QAction* cancel = closeMenu->addAction(QStringLiteral("C&ANCEL AND CLOSE"));
        cancel->setObjectName(QStringLiteral("CANCELANDCLOSE1"));
        connect(done, &QAction::triggered, this, [this] { doneClick(); });
        connect(cancel, &QAction::triggered, this, &TitrationWindow::cancelClicked);
    }
    QMenu* tools = menu->addMenu(QStringLiteral("&TOOLS"));
    QAction* actImport = tools->addAction(QStringLiteral("&IMPORT"));
    actImport->setObjectName(QStringLiteral("IMPORT1"));
    QAction* clear = tools->addAction(QStringLiteral("C&LEAR"));
    clear->setObjectName(QStringLiteral("CLEAR1"));
    layout()->setMenuBar(menu);

    connect(closeButton, &QAbstractButton::clicked, this, [this] { doneClick(); });
    // IMPORT and CLEAR run inside `guardHandler` here, while `doneClick` and `cancelEdit` wrap
    // their own bodies.
    connect(actImport, &QAction::triggered, this, [this] { brix::guardHandler([this] { importClick(); }); });
    connect(clear, &QAction::triggered, this, [this] { brix::guardHandler([this] { clearClick(); }); });
}

void TitrationWindow::clearTable(int columns)
{
    m_dxt1->clear();
    TitrationRow first;
    // The emptied table keeps one row whose titrant is 0, ready for the start pH.
    first.vol = 0.0;
    m_dxt1->appendRow(first);
    // A hidden window gets no focus here; `showEvent` later focuses row 0's pH instead.
    if (isVisible())
        m_grid->focusCell(0, TitrationModel::ColVol);
    // `QStringList(columns)` makes `columns` empty texts, so the working table is reset to that
    // width.
    m_sgalk = WorkingTable{QStringList(columns)};
}

void TitrationWindow::showEvent(QShowEvent* event)
{
    EditWindow::showEvent(event);
    // Every show puts the focus on row 0's pH, the first reading taken at the bench.
    m_grid->focusCell(0, TitrationModel::ColPh);
}

void TitrationWindow::doneClick()
{
    brix::guardHandler([this] {
        // What is typed last counts, and a deleted row is gone: the table is taken as it shows.
        if (!m_grid->post())
            return;
        finishTable();
        // Reached only after `post` succeeded, so `finishTable` sees the last typed value.
        closeWindow(QDialog::Accepted);
    });
}

void TitrationWindow::cancelEdit()
{
    brix::guardHandler([this] {
        // The question is asked even when nothing changed; declining keeps the window open.
        if (brix::ui::MessageBox::question(this, discardQuestion()))
            closeWindow(QDialog::Rejected);
    });
}

void TitrationWindow::clearClick()
{
    if (!brix::ui::MessageBox::question(this, m_frame.clearQuestion))
        return;
    // `setModified` follows `clearform` because the window's own emptying does not count as a user
    // change.
    clearform();
    setModified();
}

void TitrationWindow::importClick()
{
    QString path;
    bool chosen = false;
    {
        // The braces end the library object's life before the file is read.
        brix::Library lib(QStringLiteral("Yelverton.dll"), QStringLiteral("Unable to Load Yelverton DLL"));
        // A library without the entry is no choice; the entry itself lets no failure out.
        if (auto getPath = lib.entry<get_path_t>("get_path"))
            chosen = getPath(m_frame.importKey, path) != 0;
    }
    if (chosen) {
        QString text;
        QString error;
        bool read = false;
        {
            // `Loading` covers `clearform`, the emptying and the appends, so none of them marks
            // the table changed.
            const Loading loading(*this);
            clearform();
            // `clearform` leaves its first row with titrant 0, so the model is emptied again and
            // the import starts with no rows.
            m_dxt1->clear();
            read = brix::text::readCp1252File(path, &text, &error);
            if (read) {
                for (const ImportedReading& reading : read_titration_import(text)) {
                    TitrationRow row;
                    row.ph = reading.ph;
                    row.vol = reading.vol;
                    m_dxt1->appendRow(row);
                }
            }
        }
        // The error is shown after the loading block ends; `tableImported` still runs on a failed
        // read, with an empty table.
        if (!read)
            brix::ui::MessageBox::error(this, error.isEmpty() ? QStringLiteral("Unable to read ") + path : error);
        tableImported();
    }
    // The focus is set even when no file was chosen. For example, with `importFocusFollowsColumn`
    // set and "vol_va" edited last, row 0's titrant gets it; an empty table gets none.
    if (m_dxt1->rowCount() > 0)
        m_grid->focusCell(0, m_frame.importFocusFollowsColumn && m_grid->colName() == QLatin1String("vol_va")
                                 ? TitrationModel::ColVol
                                 : TitrationModel::ColPh);
    // The working table is refreshed whether or not anything was imported.
    refreshTable();
}

}  // namespace titration

#include "moc_TitrationWindowSrc.cpp"
