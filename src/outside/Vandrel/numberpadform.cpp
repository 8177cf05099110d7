#include "numberpadform.h"

#include "ui_numberpadform.h"

#include "platform/text/numtext.h"
#include "platform/ui/colors.h"
#include "platform/ui/windowkit.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString kTntc = QStringLiteral("TNTC");

bool isCountText(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^\\d+$"));
    return t == kTntc || re.match(t).hasMatch();
}

}  // namespace

TNumberPadForm::TNumberPadForm(Kind kind, const QString& start, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TNumberPadForm>()), m_kind(kind)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    const bool count = kind == Kind::Count;
    setObjectName(count ? QStringLiteral("BugNumberPad") : QStringLiteral("NumberPad"));
    setWindowTitle(count ? QStringLiteral("Colony Count") : QStringLiteral("Number Pad"));
    ui->btnPoint->setVisible(!count);
    ui->btnMinus->setVisible(!count);
    ui->btnTNTC->setVisible(count);

    const QList<QPushButton*> digits{ui->btn0, ui->btn1, ui->btn2, ui->btn3, ui->btn4,
                                     ui->btn5, ui->btn6, ui->btn7, ui->btn8, ui->btn9};
    for (int i = 0; i < digits.size(); ++i)
        connect(digits[i], &QPushButton::clicked, this, [this, i] { digit(QChar(u'0' + i)); });
    connect(ui->btnPoint, &QPushButton::clicked, this, &TNumberPadForm::point);
    connect(ui->btnMinus, &QPushButton::clicked, this, &TNumberPadForm::minus);
    connect(ui->btnTNTC, &QPushButton::clicked, this, &TNumberPadForm::tntc);
    connect(ui->btnBack, &QPushButton::clicked, this, &TNumberPadForm::back);
    connect(ui->btnClear, &QPushButton::clicked, this, &TNumberPadForm::clear);
    connect(ui->btnOK, &QPushButton::clicked, this, &TNumberPadForm::ok);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TNumberPadForm::reject);

    QString t = start.trimmed();
    if (count && t.compare(kTntc, Qt::CaseInsensitive) == 0)
        t = kTntc;
    // The field's value opens selected, as a line edit's text is when Tab enters it: typing a new
    // value replaces it rather than running on from its last digit.
    m_selected = !t.isEmpty();
    setText(t);
    ui->display->installEventFilter(this);
    brix::ui::centreOver(this, parent);
}

TNumberPadForm::~TNumberPadForm() = default;

QString TNumberPadForm::value() const
{
    QString t = ui->display->text();
    if (m_kind == Kind::Number && t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

bool TNumberPadForm::acceptable(const QString& t) const
{
    if (t.isEmpty())
        return true;  // a cleared field
    // The number the pad hands back is one the fields take: the system's one rule ("12." is handed back
    // as "12").
    return m_kind == Kind::Count ? isCountText(t) : brix::text::isNumberOrBlank(t);
}

QString TNumberPadForm::base() const
{
    return m_selected ? QString() : ui->display->text();
}

void TNumberPadForm::keepText()
{
    m_selected = false;
    setText(ui->display->text());
}

void TNumberPadForm::setText(const QString& t)
{
    if (t.isEmpty())
        m_selected = false;
    ui->display->setText(t);
    if (m_selected)
        ui->display->selectAll();
    else
        ui->display->end(false);
    const bool ok = acceptable(t);
    ui->btnOK->setEnabled(ok);
    QPalette p = ui->display->palette();
    p.setColor(QPalette::Base, ok ? palette().color(QPalette::Base) : QColor(brix::ui::winColor(brix::ui::colors::Red)));
    ui->display->setPalette(p);
}

void TNumberPadForm::comma()
{
    // A comma is no decimal point anywhere in the system: it shows as typed, marked, and OK waits until
    // it is taken back, rather than being read as a point or dropped unseen.
    if (m_kind != Kind::Number)
        return;
    QString t = base();
    m_selected = false;
    if (t.size() >= maxLength())
        return setText(t);
    setText(t + QLatin1Char(','));
}

void TNumberPadForm::digit(QChar d)
{
    QString t = base();
    m_selected = false;
    if (t == kTntc)
        t.clear();
    if (t == QLatin1String("0"))
        t.clear();
    else if (t == QLatin1String("-0"))
        t = QStringLiteral("-");
    if (t.size() >= maxLength())
        return setText(t);
    setText(t + d);
}

void TNumberPadForm::point()
{
    if (m_kind != Kind::Number)
        return;
    QString t = base();
    m_selected = false;
    if (t.contains(QLatin1Char('.')) || t.size() + 2 > maxLength())
        return setText(t);
    if (t.isEmpty() || t == QLatin1String("-"))
        t += QLatin1Char('0');
    setText(t + QLatin1Char('.'));
}

void TNumberPadForm::minus()
{
    if (m_kind != Kind::Number)
        return;
    // Over a selected value it starts a negative one, as a typed "-" does in a line edit; on a value
    // being edited it turns the sign.
    QString t = base();
    m_selected = false;
    if (t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    else if (t.size() < maxLength())
        t.prepend(QLatin1Char('-'));
    setText(t);
}

void TNumberPadForm::tntc()
{
    if (m_kind != Kind::Count)
        return;
    m_selected = false;
    setText(kTntc);
}

void TNumberPadForm::back()
{
    QString t = base();
    // A selected text, and "TNTC", go as a whole.
    if (t == kTntc)
        t.clear();
    else
        t.chop(1);
    m_selected = false;
    setText(t);
}

void TNumberPadForm::clear()
{
    m_selected = false;
    setText(QString());
}

void TNumberPadForm::ok()
{
    if (acceptable(ui->display->text()))
        accept();
}

void TNumberPadForm::keyPressEvent(QKeyEvent* e)
{
    const QString k = e->text();
    if (k.size() == 1 && k.at(0).isDigit() && k.at(0).unicode() < 128)
        digit(k.at(0));
    else if (k == QLatin1String("."))
        point();
    else if (k == QLatin1String(","))
        comma();
    else if (k == QLatin1String("-"))
        minus();
    else if (e->key() == Qt::Key_Backspace)
        back();
    else if (e->key() == Qt::Key_End || e->key() == Qt::Key_Right || e->key() == Qt::Key_Left || e->key() == Qt::Key_Home)
        keepText();
    else if (e->key() == Qt::Key_Delete)
        clear();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        ok();
    else if (m_kind == Kind::Count && (e->key() == Qt::Key_T))
        tntc();
    else
        QDialog::keyPressEvent(e);  // Escape cancels
}

bool TNumberPadForm::event(QEvent* e)
{
    const bool done = QDialog::event(e);
    // A line edit without the focus drops its selection once its window is activated (the display
    // never takes the focus, the keys go to the pad): the selection is shown again after that.
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { setText(ui->display->text()); });
    return done;
}

bool TNumberPadForm::eventFilter(QObject* watched, QEvent* e)
{
    // A touch on the display keeps its value for editing from its end; the display takes no cursor or
    // selection of its own, so the keys always work on what it shows.
    if (watched == ui->display) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            keepText();
            return true;
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

#include "moc_numberpadform.cpp"
