#pragma once
// The behaviour the code-table search and the fixed-value search share: a list with a favourite tick
// per row, a code page and a description page, "Favorites Only", and the two settings of
// [ParameterSearch] read when the form shows and written when it closes, whatever the button.

#include "prendalutilsrc.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace prendal {

class CodeSearchDialog : public QDialog {
    Q_OBJECT

public:
    brix::ui::CheckColumnModel* model() const { return m_model; }

protected:
    struct Controls {
        QTabWidget* pages;
        QLineEdit* code;
        QLineEdit* description;
        QCheckBox* favorites;
        QTableView* grid;
        QPushButton* select;
        QPushButton* cancel;
    };

    // `startValue`: the caller's current code, made current once the list is first shown.
    CodeSearchDialog(const brix::db::Connection& db, const QString& startValue, QWidget* parent);

    // Connects the controls and reads the list (every row). Call once, from the derived constructor.
    // `captions`: the columns shown (column -> caption); `codeDigitsOnly`: the code box takes digits only;
    // `checkColumn`, `keyColumn`: where readRows puts `favorite` and the row key; `writer` stores a tick.
    void wire(const Controls& controls, const QList<QPair<QString, QString>>& captions, bool codeDigitsOnly,
              int checkColumn, int keyColumn, std::function<void(const QVariant&, bool)> writer);

    // The rows for the patterns (bound as :fxd_va and :fxd_nm) and :favorite. Columns: at least
    // `fxd_va`, `fxd_nm`, `favorite` and the key of the favourite writer.
    virtual brix::db::RowSet readRows(const brix::db::Params& filters) const = 0;
    // Where the page step puts the list for the code text; false when no row suits it.
    virtual bool goToCodeText(const QString& codeText) = 0;
    // Keeps the chosen row's values (Select).
    virtual void storeChoice(int row) = 0;

    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_model;
    Controls m_ui{};

protected:
    void showEvent(QShowEvent* e) override;

public slots:
    void done(int r) override;

private:
    void reopen();
    void pageStep();
    void codeChanged();
    void descriptionChanged();
    void favoritesStep();
    void selectClick();
    void cancelClick();
    bool goToCode(const QString& code);
    void focusSearch();

    QString m_startValue;
    QString m_codePattern = QStringLiteral("%%");
    QString m_namePattern = QStringLiteral("%%");
    bool m_favoritesOnly = false;
    bool m_shown = false;
};

}  // namespace prendal
