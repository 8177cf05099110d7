#pragma once
// A splash window that shows a picture and, below it, a one-line status bar, while the program works
// on something long.
//
// It lives on the GUI thread, since a Qt window cannot live on another: every change (showing it, a new
// picture, a new status text) repaints it at once and lets pending paint events through, so it stays
// painted between the caller's updates although the caller's work blocks the thread.

#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>

class QStatusBar;
class QWidget;

class TVkThreadedSplashscreen : public QObject {
    Q_OBJECT

public:
    explicit TVkThreadedSplashscreen(QObject* owner = nullptr);
    ~TVkThreadedSplashscreen() override;  // hides the window first when it is up

    // Nothing when visible. Position, centring, stay-on-top and status bar are taken now: changing
    // them while the window is up takes effect at the next Show.
    void Show();
    void Hide();
    // Shown in the status bar; ignored unless UseStatusbar is set and the window is up.
    void ShowStatusMessage(const QString& msg);

    int Left() const { return FLeft; }
    void setLeft(int v) { FLeft = v; }
    int Top() const { return FTop; }
    void setTop(int v) { FTop = v; }
    // Centre the window on the work area of the screen (instead of Left, Top).
    bool Center() const { return FCenter; }
    void setCenter(bool v) { FCenter = v; }
    bool Topmost() const { return FTopmost; }
    void setTopmost(bool v) { FTopmost = v; }
    bool UseStatusbar() const { return FUseStatusbar; }
    void setUseStatusbar(bool v) { FUseStatusbar = v; }
    // The picture; a copy is kept. While visible the window shows the new picture at once.
    const QPixmap& Image() const { return FImage; }
    void setImage(const QPixmap& image);
    bool Visible() const { return FVisible; }
    void setVisible(bool v);

    // The splash window while it is up, else nullptr; its status bar and the text it shows.
    QWidget* window() const;
    QStatusBar* statusBar() const;
    QString statusMessage() const;

private:
    void createWindow();
    void showPicture();
    void keepPainted();

    QPixmap FImage;
    std::unique_ptr<QWidget> FWnd;
    QStatusBar* FStatusbar = nullptr;
    bool FVisible = false;
    int FLeft = 0;
    int FTop = 0;
    bool FCenter = false;
    bool FTopmost = false;
    bool FUseStatusbar = false;
    // The last status text, shown again when the window comes back.
    QString FStatusMessage;
};
