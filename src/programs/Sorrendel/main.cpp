#include "listselparmsrc.h"

#include "platform/loader/entry.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorrendel"));
    try {
        Tlistselparmform form;
        form.show();
        return app.exec();
    } catch (...) {
        brix::reportException(std::current_exception());
        return 1;
    }
}
