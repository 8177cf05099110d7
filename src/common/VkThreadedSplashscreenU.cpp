/*
 * Shows a picture, with an optional status bar below it, in a frameless splash window the user can
 * drag. The settings are kept in fields and applied when Show builds the window: position or
 * centring, topmost, image, status bar and last message. setImage and ShowStatusMessage change a
 * visible window in place, Hide destroys it, and a later Show builds it afresh from the same
 * fields. Each change repaints at once and lets paint events through, because the caller keeps its
 * thread busy between updates.
 */
#include "common/VkThreadedSplashscreenU.h"

#include "platform/ui/windowkit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A frameless window that can be dragged by its picture.
class SplashWindow : public QFrame {
public:
    // Qt::Widget is the zero flag, so without topmost no hint is added.
    explicit SplashWindow(bool topmost)
        : QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | (topmost ? Qt::WindowStaysOnTopHint : Qt::Widget))
    {
        setObjectName(QStringLiteral("TVkSplashWindow"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The program hides its main form while the splash is up: the splash going must not end it.
        setAttribute(Qt::WA_QuitOnClose, false);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        setCursor(Qt::WaitCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_grab = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() & Qt::LeftButton)
            move(e->globalPosition().toPoint() - m_grab);
    }

private:
    QPoint m_grab;
};

}  // namespace

TVkThreadedSplashscreen::TVkThreadedSplashscreen(QObject* owner) : QObject(owner) {}

TVkThreadedSplashscreen::~TVkThreadedSplashscreen()
{
    if (FVisible)
        Hide();
}

QWidget* TVkThreadedSplashscreen::window() const
{
    return FWnd.get();
}

QStatusBar* TVkThreadedSplashscreen::statusBar() const
{
    return FStatusbar;
}

QString TVkThreadedSplashscreen::statusMessage() const
{
    return FStatusbar ? FStatusbar->currentMessage() : QString();
}

void TVkThreadedSplashscreen::setVisible(bool v)
{
    if (v)
        Show();
    else
        Hide();
}

void TVkThreadedSplashscreen::Show()
{
    if (FVisible)
        return;
    // Set before the window exists, so a Show reached again while createWindow processes events
    // returns at once; a throw undoes it below.
    FVisible = true;
    try {
        createWindow();
    } catch (...) {
        FVisible = false;
        FWnd.reset();
        FStatusbar = nullptr;
        throw;
    }
}

void TVkThreadedSplashscreen::Hide()
{
    // The status bar is a child of the window and is destroyed with it, so the pointer is cleared
    // along with the reset.
    FStatusbar = nullptr;
    FWnd.reset();
    FVisible = false;
}

void TVkThreadedSplashscreen::ShowStatusMessage(const QString& msg)
{
    // A message sent with no status bar or while hidden is dropped, not stored, so FStatusMessage
    // only holds one that was shown.
    if (!FUseStatusbar || !FVisible || !FStatusbar)
        return;
    FStatusMessage = msg;
    FStatusbar->showMessage(msg);
    keepPainted();
}

void TVkThreadedSplashscreen::setImage(const QPixmap& image)
{
    // Kept even while hidden, so createWindow shows it when it builds the window.
    FImage = image;
    if (FVisible)
        showPicture();
}

void TVkThreadedSplashscreen::createWindow()
{
    auto wnd = std::make_unique<SplashWindow>(FTopmost);
    auto* layout = new QVBoxLayout(wnd.get());
    // Margins equal to the frame width keep the picture and the bar inside the sunken panel
    // border.
    layout->setContentsMargins(wnd->frameWidth(), wnd->frameWidth(), wnd->frameWidth(), wnd->frameWidth());
    layout->setSpacing(0);
    auto* picture = new QLabel(wnd.get());
    picture->setObjectName(QStringLiteral("Image"));
    layout->addWidget(picture);
    if (FUseStatusbar) {
        // Owned by the window; the last shown message is put back when the window is built again.
        FStatusbar = new QStatusBar(wnd.get());
        FStatusbar->setObjectName(QStringLiteral("StatusBar"));
        FStatusbar->setSizeGripEnabled(false);
        layout->addWidget(FStatusbar);
        if (!FStatusMessage.isEmpty())
            FStatusbar->showMessage(FStatusMessage);
    }
    // Moved into FWnd before showPicture, which finds the label through FWnd.
    FWnd = std::move(wnd);
    showPicture();
    FWnd->adjustSize();
    if (FCenter)
        brix::ui::centreOver(FWnd.get());  // no parent: the middle of the screen's work area
    else
        FWnd->move(FLeft, FTop);
    FWnd->show();
    keepPainted();
}

void TVkThreadedSplashscreen::showPicture()
{
    if (!FWnd)
        return;
    auto* picture = FWnd->findChild<QLabel*>(QStringLiteral("Image"));
    picture->setPixmap(FImage);
    // Fixed to the device-independent size, so a high-DPI pixmap is not shown enlarged; a null
    // image collapses the label.
    picture->setFixedSize(FImage.isNull() ? QSize(0, 0) : FImage.deviceIndependentSize().toSize());
    FWnd->adjustSize();
    keepPainted();
}

void TVkThreadedSplashscreen::keepPainted()
{
    if (!FWnd)
        return;
    // repaint paints at once, where update would only schedule the paint.
    FWnd->repaint();
    // The caller blocks this thread between updates: let the window system's paint and expose events
    // through now. User input waits, so no handler of the caller runs in the middle of its work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

#include "moc_VkThreadedSplashscreenU.cpp"
