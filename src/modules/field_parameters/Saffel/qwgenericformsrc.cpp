#include "qwgenericformsrc.h"

#include "platform/ui/messagebox.h"

#include <QGridLayout>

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

    // The remark is free text here, without a list of codes: a plain box takes the place of the frame's
    // list, which stays hidden and holds the same text, so that the frame loads, watches and saves it.
    rmk_cd = new brix::ui::ButtonEdit(ctl.gbResult);
    rmk_cd->lineEdit()->setMinimumWidth(rmk_cd->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
    rmk_cd->setMaximumWidth(rmk_cd->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")));
    auto* grid = static_cast<QGridLayout*>(ctl.gbResult->layout());
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(ctl.rmk_cd), &row, &column, &rowSpan, &columnSpan);
    ctl.rmk_cd->hide();
    ctl.rmk_cd->setObjectName(QStringLiteral("rmk_cd_frame"));
    ctl.rmk_cd->clear();
    ctl.rmk_cd->setEditText(QString());
    rmk_cd->setObjectName(QStringLiteral("rmk_cd"));
    grid->addWidget(rmk_cd, row, column, rowSpan, columnSpan);
    ctl.Label44->setBuddy(rmk_cd);
    connect(rmk_cd, &brix::ui::ButtonEdit::textChanged, this, [this](const QString& text) {
        if (ctl.rmk_cd->currentText() != text)
            ctl.rmk_cd->setEditText(text);
    });
    connect(ctl.rmk_cd, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (rmk_cd->text() != text)
            rmk_cd->setText(text);
    });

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
        rmk_cd->setText(QStringLiteral("M"));
    else if (answer == kNo)
        rmk_cd->setText(QStringLiteral("U"));
    else
        rmk_cd->setText(QString());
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
    rmk_cd->setText(row.text(0, QStringLiteral("rmk_cd")).trimmed());
}

void Tqw_slsnfform::setFinalValue(const QString& text)
{
    showAnswer(text);
}

QString Tqw_slsnfform::finalValue() const
{
    return fld_va->currentText();
}

#include "moc_qwgenericformsrc.cpp"
