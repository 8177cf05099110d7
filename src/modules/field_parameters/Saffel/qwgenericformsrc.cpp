#include "qwgenericformsrc.h"

#include "platform/ui/messagebox.h"

namespace {

fieldparm::FieldParmFamily sulfideSniffTest()
{
    fieldparm::FieldParmFamily f;
    f.code = QStringLiteral("slsnf");
    f.caption = QStringLiteral("Sulfide Sniff Test");
    f.readingCount = 0;
    f.hasMeter = false;
    f.hasFinalValueFrom = false;
    f.frameFinalValue = false;
    f.hasValq = false;
    f.hasUnits = false;
    f.closeStoresFinalValue = false;
    return f;
}

// The answers as the list offers them; the blank answer is a single blank, stored as such.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
const QString kBlank = QStringLiteral(" ");

}  // namespace

Tqw_slsnfform::Tqw_slsnfform(QWidget* parent) : FieldParmFrame(sulfideSniffTest(), parent)
{
    setObjectName(QStringLiteral("Tqw_slsnfform"));

    fld_va = new QComboBox(ctl.gbResult);
    fld_va->setObjectName(QStringLiteral("fld_va"));
    fld_va->addItems({kYes, kNo, kBlank});
    fld_va->setCurrentIndex(-1);
    fld_va->setMinimumContentsLength(4);
    fld_va->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    placeFinalValueControl(fld_va);
    ctl.lbrdng->setText(QStringLiteral("Sulfide &Odor"));

    // The remark is free text here: no list of codes.
    ctl.rmk_cd->clear();
    ctl.rmk_cd->setEditText(QString());

    // The answer sets the remark, also while loading; the remark's change then marks the form changed.
    // The answer counts as an edit by itself as well, so that an answer whose remark is already there
    // still shows Save.
    connect(fld_va, &QComboBox::currentTextChanged, this,
            [this] { brix::guardHandler([this] { sulf_odorPropertiesChange(); }); });
    watchChange(fld_va);
}

void Tqw_slsnfform::sulf_odorPropertiesChange()
{
    const QString answer = fld_va->currentText().trimmed();
    if (answer == kYes)
        ctl.rmk_cd->setEditText(QStringLiteral("M"));
    else if (answer == kNo)
        ctl.rmk_cd->setEditText(QStringLiteral("U"));
    else
        ctl.rmk_cd->setEditText(QString());
}

void Tqw_slsnfform::newLocationPickers()
{
    brix::ui::MessageBox::information(this, QStringLiteral("Please select Parameter/Method"));
    whileHidden([this] { select_parameter(); });
}

void Tqw_slsnfform::showAnswer(const QVariant& stored)
{
    const QString raw = stored.isNull() ? QString() : stored.toString();
    const QString answer = raw.trimmed();
    if (answer.compare(kYes, Qt::CaseInsensitive) == 0)
        fld_va->setCurrentIndex(0);
    else if (answer.compare(kNo, Qt::CaseInsensitive) == 0)
        fld_va->setCurrentIndex(1);
    else if (!raw.isEmpty() && answer.isEmpty())
        fld_va->setCurrentIndex(2);  // the blank answer, stored as a blank
    else
        fld_va->setCurrentIndex(-1);  // nothing answered (or a text the list does not hold)
}

void Tqw_slsnfform::showStoredResult(const QString& text)
{
    Q_UNUSED(text);  // the stored answer is read untrimmed in loadResult, so a blank answer stays one
}

void Tqw_slsnfform::loadResult(const brix::db::RowSet& row, bool cloning)
{
    if (cloning)
        return;  // a clone takes only the parameter and method
    showAnswer(row.value(0, QStringLiteral("fld_va")));
    // The stored remark wins over the one the answer just set.
    ctl.rmk_cd->setEditText(row.text(0, QStringLiteral("rmk_cd")).trimmed());
}

void Tqw_slsnfform::setFinalValue(const QString& text)
{
    showAnswer(text);
}

QString Tqw_slsnfform::finalValue() const
{
    return fld_va->currentText();
}
