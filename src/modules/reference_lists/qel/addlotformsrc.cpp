#include "addlotformsrc.h"

#include "ui_addlotformsrc.h"

#include "common/OpenBrowserURLSrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::MessageBox;

namespace qel {
namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kLightYellow = qRgb(255, 255, 128);
constexpr QRgb kLightGreen = qRgb(159, 255, 159);
constexpr QRgb kLightRed = qRgb(255, 166, 166);
constexpr QRgb kRed = qRgb(255, 0, 0);

const QString kOtherItem = QStringLiteral("Other");

void paint(QWidget* field, QRgb color)
{
    if (auto* date = qobject_cast<LotDateEdit*>(field)) {
        date->setColor(QColor(color));
        return;
    }
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QColor(color));
    p.setColor(QPalette::Button, QColor(color));
    field->setPalette(p);
}

QString fieldText(const QLineEdit* e)
{
    return e->text().trimmed();
}

bool fiveDigits(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{5}$"));
    return re.match(text).hasMatch();
}

QString blankToEmpty(const RowSet& rows, const QString& column)
{
    return rows.text(0, column).trimmed();
}

}  // namespace

Taddlotform::Taddlotform(const LotFamily& family, QWidget* parent)
    : QDialog(parent), ui(new Ui::Taddlotform), m_family(family)
{
    ui->setupUi(this);
    setObjectName(QLatin1String(family.formClass));
    setWindowTitle(QLatin1String(family.caption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ui->lbl_lotnum_ty_nm->setText(QLatin1String(family.typeLabel));
    ui->lbl_lotnum_std_va->setText(QLatin1String(family.valueLabel));
    ui->lbl_lotnum_std_va->setVisible(hasValueField());
    ui->lotnum_std_va->setVisible(hasValueField());
    ui->lbl_lotnum_prep_dt->setText(QLatin1String(family.prepDateLabel));
    ui->lbl_lotnum_exp_dt->setText(QLatin1String(family.expDateLabel));
    for (QWidget* w : {static_cast<QWidget*>(ui->lotnum_yarb_id_no), static_cast<QWidget*>(ui->lbl_lotnum_yarb_id_no),
                       static_cast<QWidget*>(ui->Zell_ID), static_cast<QWidget*>(ui->lbl_Zell_ID),
                       static_cast<QWidget*>(ui->parm_cd), static_cast<QWidget*>(ui->lbl_parm_cd),
                       static_cast<QWidget*>(ui->meth_cd), static_cast<QWidget*>(ui->lbl_meth_cd)})
        w->setVisible(family.nationalFields);
    ui->PyarbI_info->setVisible(family.notePanel);
    addLinks();

    // National lot numbers and parameter codes are five digits; a shorter text is refused on save.
    const QRegularExpression digits(QStringLiteral("[0-9]{0,5}"));
    ui->lotnum_yarb_id_no->setValidator(new QRegularExpressionValidator(digits, ui->lotnum_yarb_id_no));
    ui->parm_cd->setValidator(new QRegularExpressionValidator(digits, ui->parm_cd));

    connect(ui->lotnum_ty_nm, &QComboBox::currentIndexChanged, this, &Taddlotform::lotnum_ty_nmChange);
    connectField(ui->lotnum_ser_no, kWhite);
    connectField(ui->lotnum_desc, kWhite);
    connectField(ui->Zell_ID, kWhite);
    connectField(ui->lotnum_std_va, kWhite);
    connectField(ui->lotnum_yarb_id_no, kLightYellow);
    connectField(ui->parm_cd, kLightYellow);
    connectField(ui->meth_cd, kLightYellow);
    connectField(ui->lotnum_prep_dt, kLightGreen);
    connectField(ui->lotnum_exp_dt, kLightRed);
    connect(ui->btSave, &QPushButton::clicked, this, &Taddlotform::btSaveClick);
    connect(ui->btcancel, &QPushButton::clicked, this, &Taddlotform::btcancelClick);
    connect(ui->btClose, &QPushButton::clicked, this, &Taddlotform::btCloseClick);

    formloading = true;
    fillTypeList();
    clearlot();
    formloading = false;
    datachanged = false;
    setbuttons();
}

Taddlotform::~Taddlotform()
{
    delete ui;
}

void Taddlotform::connectField(QWidget* field, QRgb color)
{
    auto changed = [this, field, color] { formchange(field, color); };
    if (auto* e = qobject_cast<QLineEdit*>(field))
        connect(e, &QLineEdit::textChanged, this, changed);
    else if (auto* d = qobject_cast<LotDateEdit*>(field))
        connect(d, &LotDateEdit::textChanged, this, changed);
}

void Taddlotform::addLinks()
{
    auto* grid = ui->linksLayout;
    for (int i = 0; i < m_family.linkCount; ++i) {
        const LotLink& link = m_family.links[i];
        if (link.label && *link.label) {
            auto* caption = new QLabel(QLatin1String(link.label), ui->PyarbI_info);
            caption->setObjectName(QStringLiteral("lblLinkCaption%1").arg(i + 1));
            grid->addWidget(caption, i, 0);
        }
        const QString url = linkCaption(link.topic);
        auto* label = new QLabel(ui->PyarbI_info);
        label->setObjectName(QStringLiteral("lblLink%1").arg(i + 1));
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
        label->setToolTip(url);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &QLabel::linkActivated, this, [](const QString& address) { open_url(address.trimmed()); });
        grid->addWidget(label, i, 1);
    }
}

void Taddlotform::fillTypeList()
{
    QStringList names;
    if (m_family.typeList == TypeListRule::TypesThenOther) {
        if (load_lotnum_types(QLatin1String(m_family.code), &names))
            names << kOtherItem;
        else
            names.clear();
    } else {
        load_lotnum_types(QLatin1String(m_family.code), &names);
        if (names.isEmpty()) {
            try {
                const RowSet rows = open_local_db().select(
                    QStringLiteral("SELECT lotnum_fam_nm FROM lotnum_fam_cd "
                                   "WHERE lotnum_fam_cd = :fam AND CAST(lotnum_fam_vld_fg AS REAL) <> 0"),
                    {{QStringLiteral("fam"), QLatin1String(m_family.code)}});
                for (int r = 0; r < rows.count(); ++r)
                    names << rows.value(r, 0).toString().trimmed();
            } catch (const std::exception&) {
            }
        }
    }
    ui->lotnum_ty_nm->clear();
    ui->lotnum_ty_nm->addItems(names);
    ui->lotnum_ty_nm->setCurrentIndex(-1);
}

void Taddlotform::clearlot()
{
    ui->lotnum_prep_dt->clear();
    ui->lotnum_exp_dt->clear();
    ui->lotnum_ser_no->clear();
    ui->lotnum_yarb_id_no->clear();
}

void Taddlotform::addLotItem()
{
    formloading = true;
    formmode = newItem;
    clearlot();
    formloading = false;
}

void Taddlotform::editLotItem(int index)
{
    loadlot(index);
}

void Taddlotform::loadlot(int index)
{
    formloading = true;
    clearlot();
    lotnum_index_va = index;
    RowSet rows;
    try {
        rows = open_local_db().select(QStringLiteral("SELECT * FROM LU_LotNumber WHERE lotnum_index_va = :id"),
                                      {{QStringLiteral("id"), index}});
    } catch (...) {
        brix::reportException(std::current_exception());
    }
    if (!rows.isEmpty()) {
        // A type that is no longer offered (made invalid since) still shows, so a save keeps it.
        const QString type = blankToEmpty(rows, QStringLiteral("lotnum_ty_nm"));
        int item = ui->lotnum_ty_nm->findText(type, Qt::MatchFixedString);
        if (item < 0 && !type.isEmpty()) {
            ui->lotnum_ty_nm->addItem(type);
            item = ui->lotnum_ty_nm->count() - 1;
        }
        ui->lotnum_ty_nm->setCurrentIndex(item);
        lotnum_ty_cd = blankToEmpty(rows, QStringLiteral("lotnum_ty_cd"));
        ui->lotnum_ser_no->setText(blankToEmpty(rows, QStringLiteral("lotnum_ser_no")));
        ui->Zell_ID->setText(blankToEmpty(rows, QStringLiteral("Zell_ID")));
        ui->lotnum_yarb_id_no->setText(blankToEmpty(rows, QStringLiteral("lotnum_yarb_id_no")));
        if (hasValueField())
            ui->lotnum_std_va->setText(blankToEmpty(rows, QStringLiteral("lotnum_std_va")));
        ui->lotnum_desc->setText(blankToEmpty(rows, QStringLiteral("lotnum_desc")));
        ui->parm_cd->setText(blankToEmpty(rows, QStringLiteral("parm_cd")));
        ui->meth_cd->setText(blankToEmpty(rows, QStringLiteral("meth_cd")));
        ui->lotnum_prep_dt->setStored(rows.text(0, QStringLiteral("lotnum_prep_dt")));
        ui->lotnum_exp_dt->setStored(rows.text(0, QStringLiteral("lotnum_exp_dt")));
    } else {
        ui->lotnum_ty_nm->setCurrentIndex(-1);
        lotnum_ty_cd.clear();
        for (QLineEdit* e : {ui->Zell_ID, ui->lotnum_std_va, ui->lotnum_desc, ui->parm_cd, ui->meth_cd})
            e->clear();
    }
    formmode = editItem;
    datachanged = false;
    formloading = false;
    setbuttons();
}

void Taddlotform::lotnum_ty_nmChange()
{
    if (formloading)
        return;
    datachanged = true;
    m_mayClose = false;
    load_type_defaults();
    setbuttons();
}

void Taddlotform::load_type_defaults()
{
    // Names are looked up among the types of this library's own family.
    const QString name = ui->lotnum_ty_nm->currentText().trimmed();
    RowSet rows;
    try {
        rows = open_local_db().select(
            QStringLiteral("SELECT lotnum_ty_cd, lotnum_ty_desc, lotnum_std_va, Zell_ID, parm_cd, meth_cd "
                           "FROM lotnum_ty_cd WHERE lotnum_ty_nm = :name AND lotnum_fam_cd = :fam"),
            {{QStringLiteral("name"), name}, {QStringLiteral("fam"), QLatin1String(m_family.code)}});
    } catch (...) {
        brix::reportException(std::current_exception());
        return;
    }
    if (rows.isEmpty()) {
        lotnum_ty_cd = QLatin1String(m_family.otherTypeCode);
        return;
    }
    lotnum_ty_cd = blankToEmpty(rows, QStringLiteral("lotnum_ty_cd"));
    if (hasValueField())
        ui->lotnum_std_va->setText(blankToEmpty(rows, QStringLiteral("lotnum_std_va")));
    ui->lotnum_desc->setText(blankToEmpty(rows, QStringLiteral("lotnum_ty_desc")));
    ui->Zell_ID->setText(blankToEmpty(rows, QStringLiteral("Zell_ID")));
    ui->parm_cd->setText(blankToEmpty(rows, QStringLiteral("parm_cd")));
    ui->meth_cd->setText(blankToEmpty(rows, QStringLiteral("meth_cd")));
}

void Taddlotform::formchange(QWidget* field, QRgb color)
{
    if (formloading)
        return;
    datachanged = true;
    // Changes not yet saved: the form may go only by Save, Cancel or CLOSE again.
    m_mayClose = false;
    setbuttons();
    paint(field, color);
}

void Taddlotform::setbuttons()
{
    if (formloading)
        return;
    ui->editBtnPanel->setVisible(datachanged);
    ui->CloseBtnPanel->setVisible(!datachanged);
}

QString Taddlotform::checklot()
{
    paint(ui->lotnum_ty_nm, kWhite);
    paint(ui->lotnum_desc, kWhite);
    paint(ui->lotnum_exp_dt, kLightRed);
    QString msg;
    if (fieldText(ui->lotnum_desc).isEmpty()) {
        msg = QStringLiteral(" ERROR - \"Description\" cannot be blank.");
        paint(ui->lotnum_desc, kRed);
    }
    if (ui->lotnum_ty_nm->currentText().trimmed().isEmpty()) {
        msg += QStringLiteral(" ERROR - \"%1\" cannot be blank, please choose an option.").arg(QLatin1String(m_family.typeLabel));
        paint(ui->lotnum_ty_nm, kRed);
    }
    // Texts the fields' masks stand for: what would not fit the national system is not stored.
    if (m_family.nationalFields) {
        const struct {
            QLineEdit* field;
            const char* label;
        } codes[] = {{ui->lotnum_yarb_id_no, "Yarb-I Lot Number"}, {ui->parm_cd, "Yarb parameter Code"}};
        for (const auto& c : codes) {
            const QString t = fieldText(c.field);
            if (!t.isEmpty() && !fiveDigits(t)) {
                msg += QStringLiteral(" ERROR - \"%1\" must be five digits.").arg(QLatin1String(c.label));
                paint(c.field, kRed);
            }
        }
    }
    for (LotDateEdit* d : {ui->lotnum_prep_dt, ui->lotnum_exp_dt}) {
        QVariant unused;
        if (!d->storedValue(&unused)) {
            const QString label = d == ui->lotnum_prep_dt ? ui->lbl_lotnum_prep_dt->text() : ui->lbl_lotnum_exp_dt->text();
            msg += QStringLiteral(" ERROR - \"%1\" is not a date (mm/dd/yyyy).").arg(label);
            paint(d, kRed);
        }
    }
    return msg;
}

bool Taddlotform::savelot()
{
    const QString typeName = ui->lotnum_ty_nm->currentText().trimmed();
    QVariant prep, exp;
    ui->lotnum_prep_dt->storedValue(&prep);
    ui->lotnum_exp_dt->storedValue(&exp);

    QString family = QLatin1String(m_family.code);
    if (m_family.alwaysOther || typeName == kOtherItem)
        family = QStringLiteral("OTHER");

    Params p{{QStringLiteral("lotnum_ty_nm"), typeName},
             {QStringLiteral("lotnum_fam_cd"), family},
             {QStringLiteral("lotnum_ty_cd"), lotnum_ty_cd.trimmed()},
             {QStringLiteral("lotnum_ser_no"), fieldText(ui->lotnum_ser_no)},
             {QStringLiteral("Zell_ID"), fieldText(ui->Zell_ID)},
             {QStringLiteral("lotnum_yarb_id_no"), fieldText(ui->lotnum_yarb_id_no)},
             {QStringLiteral("lotnum_desc"), fieldText(ui->lotnum_desc)},
             {QStringLiteral("parm_cd"), fieldText(ui->parm_cd)},
             {QStringLiteral("meth_cd"), fieldText(ui->meth_cd)},
             {QStringLiteral("lotnum_prep_dt"), prep},
             {QStringLiteral("lotnum_exp_dt"), exp}};
    if (m_family.value == ValueRule::Field)
        p.insert(QStringLiteral("lotnum_std_va"), fieldText(ui->lotnum_std_va));
    else if (m_family.value == ValueRule::Dash)
        p.insert(QStringLiteral("lotnum_std_va"), QStringLiteral("-"));

    try {
        const Connection db = open_local_db();
        brix::db::Transaction tx(db);
        bool found = false;
        if (formmode == editItem)
            found = db.scalar(QStringLiteral("SELECT count(*) FROM LU_LotNumber WHERE lotnum_index_va = :id"),
                              {{QStringLiteral("id"), lotnum_index_va}})
                        .toInt()
                    > 0;
        const QStringList columns = p.keys();
        int index = lotnum_index_va;
        if (found) {
            QStringList sets;
            for (const QString& c : columns)
                sets << QStringLiteral("%1 = :%1").arg(c);
            Params q = p;
            q.insert(QStringLiteral("lotnum_index_va"), lotnum_index_va);
            db.exec(QStringLiteral("UPDATE LU_LotNumber SET %1 WHERE lotnum_index_va = :lotnum_index_va")
                        .arg(sets.join(QStringLiteral(", "))),
                    q);
        } else {
            // A lot that comes into the list is one the user wants to find again: a favourite.
            Params q = p;
            q.insert(QStringLiteral("favorite"), -1);
            QStringList names = q.keys(), values;
            for (const QString& c : names)
                values << QLatin1Char(':') + c;
            db.exec(QStringLiteral("INSERT INTO LU_LotNumber (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                    q);
            index = int(db.lastInsertId());
        }
        tx.commit();
        lotnum_index_va = index;
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
        return false;
    }
    formmode = editItem;
    datachanged = false;
    setbuttons();
    return true;
}

void Taddlotform::btSaveClick()
{
    const QString msg = checklot();
    if (!msg.isEmpty()) {
        MessageBox::error(this, msg);
        return;
    }
    if (savelot())
        m_mayClose = true;
}

void Taddlotform::btcancelClick()
{
    if (formmode == newItem) {
        datachanged = false;
        m_mayClose = true;
        reject();
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("Cancel Changes?")))
        return;
    datachanged = false;
    loadlot(lotnum_index_va);
    setbuttons();
}

void Taddlotform::btCloseClick()
{
    m_mayClose = true;
    accept();
}

void Taddlotform::reject()
{
    if (!m_mayClose)
        return;
    QDialog::reject();
}

bool Taddlotform::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        m_mayClose = false;
    return QDialog::event(e);
}

void Taddlotform::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

}  // namespace qel
