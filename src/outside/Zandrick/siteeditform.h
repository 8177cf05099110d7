#pragma once
// One site of `sitefile` and its water-level defaults (`gw_lvl_default`), added or edited.

#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <QColor>

#include <memory>

namespace Ui {
class Tsiteeditform;
}

class QComboBox;
class QLineEdit;

class Tsiteeditform : public brix::ui::EditWindow {
    Q_OBJECT

public:
    // siteId 0 adds a new site; otherwise the site is loaded for editing.
    Tsiteeditform(const brix::db::Connection& db, int siteId, QWidget* parent = nullptr);
    ~Tsiteeditform() override;

    // The key of the site as saved (the new key after an add).
    int siteId() const { return m_siteId; }

private slots:
    void btSaveClick();

private:
    void loadAgencies();
    void loadSite();
    bool checkForm();
    void saveSite();  // throws DbError; the caller keeps the form open
    QString agencyText() const;
    // Every entry of the form: changed while they differ from the loaded ones (an edit typed back is none).
    QStringList entries() const;
    // The number entries (altitude, measuring-point height, well depth, casing diameter) with their
    // captions; why `field`'s text cannot be stored, empty when it can.
    QList<QLineEdit*> numberFields() const;
    QString numberProblem(QLineEdit* field) const;
    void markNumber(QLineEdit* field);
    // The water-level sheet finds a coded item by its description exactly as the code list spells it:
    // each coded default is picked from its list, or typed and then stored in the list's spelling.
    void loadCodeLists();
    // The width `field` needs for a text `textWidth` pixels wide to show whole in its edit.
    static int wholeTextWidth(const QComboBox* field, int textWidth);
    bool takeListSpelling();

    // A coded default: the sitefile or gw_lvl_default column, its field and its item of the code list.
    struct CodedField {
        QString column;
        QComboBox* field;
        QString item;
    };

    std::unique_ptr<Ui::Tsiteeditform> ui;
    brix::db::Connection m_db;
    int m_siteId;
    QList<QPair<QString, QLineEdit*>> m_defaults;  // gw_lvl_default column -> field
    QList<CodedField> m_coded;                     // the defaults picked from the code lists
    QStringList m_loaded;                          // entries() as loaded
    QColor m_plain;                                // a number entry's colour while it holds a number
};
