/*
 * Keeps at most one splash in g_splash: show_splash renders a hidden TSplashForm into a picture
 * and hands it to a TVkThreadedSplashscreen, update_splash rebuilds the form from g_design with a
 * new bar position and swaps picture and message, and hide_splash deletes it.
 */
#include "common/SplashScreenU.h"

#include "ui_SplashScreenU.h"

#include "common/VkThreadedSplashscreenU.h"

#include <QApplication>
#include <QStyle>

#include <cmath>

namespace {

// The unit's one splash, and the design it was shown with (update_splash draws the same form).
TVkThreadedSplashscreen* g_splash = nullptr;
TSplashDesign g_design;

}  // namespace

TSplashForm::TSplashForm(const TSplashDesign& design, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TSplashForm>())
{
    ui->setupUi(this);
    setWindowTitle(design.caption.isEmpty() ? QApplication::applicationName() : design.caption);
    ui->Label3->setText(design.label);
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DriveHDIcon)
                                                           : QApplication::windowIcon();
    ui->Image1->setPixmap(icon.pixmap(48, 48));
}

TSplashForm::~TSplashForm() = default;

void TSplashForm::setFraction(double fraction)
{
    // Example: 0.456 gives 45.6, shown as 46; 1.2 gives 120, bounded to 100; NaN gives 0.
    const double pct = std::isfinite(fraction) ? fraction * 100.0 : 0.0;
    ui->synchPct->setValue(int(std::lround(qBound(0.0, pct, 100.0))));
}

int TSplashForm::synchPct() const
{
    return ui->synchPct->value();
}

QPixmap TSplashForm::picture()
{
    // Polished and sized first so that a form that was never shown is laid out before grab()
    // paints it.
    ensurePolished();
    adjustSize();
    return grab();
}

void show_splash(const TSplashDesign& design)
{
    if (g_splash)
        return;
    try {
        g_design = design;
        TSplashForm form(design);
        g_splash = new TVkThreadedSplashscreen(nullptr);
        // With setCenter(true) createWindow centres the window and does not use these.
        g_splash->setLeft(form.x());
        g_splash->setTop(form.y());
        g_splash->setCenter(true);  // the form is designed to open in the middle of the screen
        g_splash->setImage(form.picture());
        g_splash->setUseStatusbar(true);
        g_splash->Show();
    } catch (...) {
        // A throw deletes the half-built splash, so g_splash is null again and a later show_splash
        // can try again.
        delete g_splash;
        g_splash = nullptr;
        throw;
    }
}

void update_splash(const QString& msg, double fraction)
{
    if (!g_splash)
        return;
    // A fresh form each time, built from the design of the first show, with only the bar changed.
    TSplashForm form(g_design);
    form.setFraction(fraction);
    g_splash->setImage(form.picture());
    g_splash->ShowStatusMessage(msg);
}

void hide_splash()
{
    delete g_splash;
    g_splash = nullptr;
}

TVkThreadedSplashscreen* current_splash()
{
    return g_splash;
}

#include "moc_SplashScreenU.cpp"
