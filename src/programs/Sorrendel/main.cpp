#include "listselparmsrc.h"

#include "platform/loader/entry.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorrendel"));
    try {
        Tlistselparmform form;
        brix::ui::centreOver(&form);
        form.show();
        return app.exec();
    } catch (...) {
        brix::reportException(std::current_exception());
        return 1;
    }
}
