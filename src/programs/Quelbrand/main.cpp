#include "mainformsrc.h"

#include "common/yarbserverform.h"
#include "platform/loader/entry.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        Tmainform form;
        // Created as every program of the system does, for the national-server settings it keeps;
        // this program never shows it.
        Tyarbserverform yarbserverform;
        form.show();
        return app.exec();
    } catch (...) {
        brix::reportException(std::current_exception());
        return 1;
    }
}
