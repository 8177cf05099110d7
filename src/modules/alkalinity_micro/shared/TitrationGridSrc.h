#pragma once
// The table editor of both titration windows: one row per reading, the pH and the titrant typed in the
// grid or on the number pad, the keys that walk a titration in the order of the work at the bench
// (start pH, Enter, first titrant, Enter; then for every addition the titrant, Enter, the pH, Enter), a
// delete button in every row. Rows are numbered from 0 by their position (fld_index); a deleted row
// closes the gap. The focused pH or titrant cell is open for typing; Escape takes back what was typed
// in it and closes it, and a grid with no cell open lets Tab go to the window's next control.

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QTableView;

namespace titration {

struct TitrationRow {
    std::optional<double> ph;
    std::optional<double> vol;
    QString dph;   // differences shown for the row (inflection-point window only)
    QString dv;
    QString dphdv;
};

// The memory table of the window (dxt1).
class TitrationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColPh = 0, ColVol = 1, ColDph = 2, ColDv = 3, ColSlope = 4 };

    // `withDifferences`: the three read-only difference columns follow pH and titrant.
    explicit TitrationModel(bool withDifferences, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int deleteColumn() const { return m_withDifferences ? 5 : 2; }
    bool isValueColumn(int column) const { return column == ColPh || column == ColVol; }

    const QList<TitrationRow>& rows() const { return m_rows; }
    const TitrationRow& row(int r) const { return m_rows.at(r); }
    void clear();
    void appendRow(const TitrationRow& row = TitrationRow());
    void removeRowAt(int r);
    void setValue(int r, int column, std::optional<double> value);
    void setDifferences(int r, const QString& dph, const QString& dv, const QString& dphdv);
    void setTitrantHeader(const QString& vol, const QString& dv, const QString& slope);

    // The trimmed text of a pH or titrant as the memory table gives it (general number form), empty
    // for no value.
    static QString valueText(const std::optional<double>& v);
    // A typed text as a value: empty, or a text that is not a number, gives none.
    static std::optional<double> parseValue(const QString& text);

private:
    bool m_withDifferences;
    QList<TitrationRow> m_rows;
    QString m_volHeader = QStringLiteral("Vol acid");
    QString m_dvHeader = QStringLiteral("\u0394Vol acid");
    QString m_slopeHeader = QStringLiteral("\u0394pH / \u0394Vol acid");
};

// Opens a line edit with the number-pad button on a pH or titrant; paints the delete buttons.
class TitrationDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void numberPadRequested(QWidget* editor);
    void editorCreated(QWidget* editor);
    // The text of an open cell was changed away from the reading the table holds (typed, pasted).
    void entryTyped();
};

class TitrationGrid : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool refreshOnTab = true;             // Tab and Right refresh before acting as Enter
        bool refreshAfterFirstAppend = false; // Enter on the first titrant refreshes after the new row
    };

    TitrationGrid(QTableView* view, TitrationModel* model, Options options, QObject* parent = nullptr);

    // The window's refresh of its working table (and whatever it draws from it).
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    QTableView* view() const { return m_view; }
    TitrationModel* model() const { return m_model; }

    // A change typed but not yet taken into the table is taken (posted). A typed text that is no number
    // is not: it stays in the cell, the user is told which reading, and the result is false.
    bool post();
    // Focus on the cell of row `r` (pH or titrant column), open for typing.
    void focusCell(int r, int column);
    // The column being edited last: "ph_va" or "vol_va".
    QString colName() const { return m_colName; }

    // The key handling of a pH or titrant cell being edited; true when the key was taken.
    bool editKey(int key);
    // Escape in a cell: what was typed in it since it was last taken goes, and the cell closes; the grid
    // keeps the focus on it (a key typed or F2 opens it again).
    void takeBackEdit();
    // The number pad on the cell of the focused row in `column`.
    void editCellWithNumberpad(int column);
    // Asks, then deletes row `r`; the working table is not refreshed.
    void deleteRowAsked(int r);

signals:
    // The user changed the table: typed into a cell, set a reading on the number pad, emptied one with
    // Delete or deleted a row. The window's own filling and refreshing of the table do not count.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter(int column, int cur);
    void leaveBackwards();
    void refresh();
    QWidget* openEditor() const;
    void fitWidthToHeaders();

    QTableView* m_view;
    TitrationModel* m_model;
    TitrationDelegate* m_delegate;
    Options m_options;
    std::function<void()> m_refresh;
    QString m_colName = QStringLiteral("ph_va");
};

}  // namespace titration
