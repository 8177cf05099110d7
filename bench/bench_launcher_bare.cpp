// bench_launcher's yardstick: a bare window of nine buttons, linked to Qt Widgets alone, shown the way
// the launcher is; prints the monotonic time once it shows.

#include "benchlaunchready.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 9; ++i)
        layout->addWidget(new QPushButton(QStringLiteral("BUTTON %1").arg(i + 1)));
    window.show();
    QApplication::processEvents();
    benchlaunch::printReady(window.isVisible());
    return window.isVisible() ? 0 : 1;
}
