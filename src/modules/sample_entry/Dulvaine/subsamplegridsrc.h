#pragma once
// The grid of a subsample log: the working copy of the readings (one row per reading time) until Save,
// the editors of its cells, and a header whose long captions wrap instead of widening the grid.

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>

// One grid column: the field it shows (the readings column of the same name where there is one) and how
// the user changes it.
struct LogColumn {
    enum Kind { Check, Status, Time, Number, Text, Delete };
    LogColumn(QString f, QString c, Kind k, QString h = QString(), int width = 0)
        : field(std::move(f)), caption(std::move(c)), kind(k), hint(std::move(h)), maxLength(width)
    {
    }
    QString field;
    QString caption;
    Kind kind;
    QString hint;       // the header's tool tip
    int maxLength = 0;  // Text: what the stored column takes
};

// One reading as the grid holds it.
struct SubsampleReading {
    int ID = 0;                        // the row's own number, in the order rows were added
    QVariant yarb_er_stat_cd;          // of the reading sample; null when it has none yet
    bool use_calc_fg = true;
    QString subsamp_time;              // "hh:nn"; empty when the time is not known
    QHash<QString, QString> values;    // value columns and the remark, as texts
    qlonglong readingId = 0;           // the stored reading's key; 0 until it is saved
    qlonglong qw_subsample_id = 0;
    qlonglong readingSampleId = 0;     // the reading sample's qw_sample_id; 0 when there is none
    bool NEW_SECTION = false;          // added since the log was opened
};

class TSubsampleReadings : public QAbstractTableModel {
    Q_OBJECT

public:
    // How the TIME cells are typed: free text as a time field takes it ("14:05:30", "2:05 PM" are 14:05),
    // or hours and minutes only, as a time editor of "hh:nn" takes them.
    enum class TimeTyping { FreeText, HoursMinutes };

    TSubsampleReadings(QList<LogColumn> columns, TimeTyping timeTyping, QObject* parent = nullptr);
    TimeTyping timeTyping() const { return m_timeTyping; }

    void clear_table();
    void appendReading(SubsampleReading reading);
    void removeReading(int row);

    const QList<SubsampleReading>& readings() const { return m_rows; }
    const LogColumn& column(int c) const { return m_columns.at(c); }
    int columnOf(const QString& field) const;  // -1 when the grid has no such column
    void setCaption(const QString& field, const QString& caption);
    QString caption(const QString& field) const;

    // True when a row other than `exceptRow` has the time of day "hh:nn".
    bool hasTime(const QString& time, int exceptRow = -1) const;

    // A number typed or picked for a value cell, as the grid keeps it: trimmed, with the digits as
    // typed (a number with an exponent in its plain form), empty for an empty text, and any other text
    // trimmed but as typed, so that it can be put right (it is marked and refused on Save, never
    // turned into another number).
    static QString numberText(const QString& typed);
    // True for an empty text or a number by the system's rule.
    static bool isNumberOrEmpty(const QString& text);
    // The first value cell that holds no number, as (row, column); (-1, -1) when there is none.
    QPair<int, int> firstNonNumber() const;
    // The time of day a TIME cell's text names, by the grid's way of typing times (to the minute, on
    // day 0); false for a text that names none ("09:3", "152") or an empty one.
    bool readTime(const QString& text, double* out) const;
    // True for an empty text or a time of day.
    bool isTimeOrEmpty(const QString& text) const;
    // The first row whose time cell holds a text that is no time of day; -1 when there is none.
    int firstNonTime() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The user changed a reading (a tick, a time, a value, a remark).
    void edited();

private:
    QList<LogColumn> m_columns;
    TimeTyping m_timeTyping;
    QList<SubsampleReading> m_rows;
    int m_nextId = 1;
};

// Time cells: "hh:nn", digits alone filling in the ":" (in a grid of free-text times seconds and AM/PM may
// follow). A text that is not a time is marked while typed and kept in the cell, marked, for Save to
// refuse.
class TimeCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// Value cells: a number typed in place, or the on-screen number pad from the cell's button.
class NumberCellDelegate : public QStyledItemDelegate {
public:
    // `pad` opens the number pad on the cell of that row and column.
    NumberCellDelegate(std::function<void(int row, int column)> pad, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<void(int, int)> m_pad;
};

// Remarks: plain text up to the column's width.
class TextCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The delete column: a button in every row, pressed by a click or the space bar.
class DeleteCellDelegate : public QStyledItemDelegate {
public:
    DeleteCellDelegate(QString caption, std::function<void(int row)> remove, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QString m_caption;
    std::function<void(int)> m_remove;
};

// A horizontal header whose captions wrap at blanks onto up to three lines.
class WrappingHeader : public QHeaderView {
public:
    explicit WrappingHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
