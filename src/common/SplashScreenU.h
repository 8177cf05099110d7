#pragma once
// The progress window of long runs (the previous-version import, the quarterly update): a picture of
// the splash form with its progress bar, and a status line below it. One splash per program at a time.

#include <QString>
#include <QWidget>

#include <memory>

class TVkThreadedSplashscreen;

namespace Ui {
class TSplashForm;
}

// What differs between the programs' designs of the splash form.
struct TSplashDesign {
    QString caption;  // empty: the application's name
    QString label;    // Label3
};
// The previous-version import.
inline const TSplashDesign kImportSplashDesign{QStringLiteral("UPDATE BRIX7"), QStringLiteral("BRIX6 to BRIX 7 ")};
// The quarterly update.
inline const TSplashDesign kYarbSynchSplashDesign{QStringLiteral("YARB SYNCH"), QStringLiteral("SYNCHING with YARB! ")};

// The designed form whose picture the splash shows: Image1, Label3 (hourglass cursor), synchPct (0-100).
class TSplashForm : public QWidget {
    Q_OBJECT

public:
    explicit TSplashForm(const TSplashDesign& design = {}, QWidget* parent = nullptr);
    ~TSplashForm() override;

    // synchPct := fraction x 100, rounded and kept within 0 to 100 (0 for a value that is no number).
    void setFraction(double fraction);
    int synchPct() const;
    // The form as a picture.
    QPixmap picture();

private:
    std::unique_ptr<Ui::TSplashForm> ui;
};

// Shows the splash, centred on the screen with an empty status line. Nothing when one is up already:
// the first stays, with its design.
void show_splash(const TSplashDesign& design = {});
// The bar at fraction x 100 and `msg` in the status line. Nothing when no splash is up.
void update_splash(const QString& msg, double fraction);
// Closes the splash. Nothing when none is up.
void hide_splash();
// The splash that show_splash put up, or nullptr.
TVkThreadedSplashscreen* current_splash();
