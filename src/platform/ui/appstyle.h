#pragma once
// The application's style: the platform's own, with the overflow arrow of menu and tool bars drawn here.
//
// Qt's arrow is an image file, and the first image file a program reads makes Qt load every image-format
// plug-in and ask each whether it reads the file (a JPEG library among them): milliseconds and a third of
// a megabyte of a start whose first window, the launcher with its menu bar, shows no image at all.

#include <QProxyStyle>

namespace brix::ui {

class AppStyle : public QProxyStyle {
public:
    AppStyle();
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes AppStyle the application's style; call once the QApplication exists, before the first window.
void useAppStyle();

}  // namespace brix::ui
