#include "brix7mainformsrc.h"

#include "common/conndbsrc.h"
#include "platform/loader/entry.h"
#include "platform/singleinstance.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/sessionend.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    brix::SingleInstance instance(QStringLiteral("brix7"));
    // The key derivation runs beside the making of the application object and the window.
    if (instance.acquired())
        TBrix7MainForm::startEarly();
    QApplication app(argc, argv);
    TBrix7MainForm::setUpApplication();

    if (instance.failed()) {
        // Whether another copy runs is unknown here: say what went wrong, and where.
        brix::ui::MessageBox::error(nullptr,
            QStringLiteral("BRIX 7 cannot start: the file that keeps a second copy from running could not be "
                           "opened or locked.\n\nFile: %1\nReason: %2\n\nCheck that this path is a file you may write to, "
                           "or remove what stands in its place, and start BRIX 7 again.")
                .arg(QDir::toNativeSeparators(instance.lockPath()), instance.failure()));
        return 1;
    }
    if (!instance.acquired()) {
        brix::ui::MessageBox::information(nullptr,
            QStringLiteral("BRIX 7  is already running. If it has become unresponsive, close it from the task manager, "
                           "or reboot the computer"));
        return 0;
    }
    remove_settings_leftovers();
    try {
        TBrix7MainForm form;
        const int code = brix::ui::runMainWindow(&form);
        brix::ui::endSession(&form, code);
        return code;
    } catch (...) {
        // The earlier Windows release said here that a copy was already running; this copy holds the lock, so
        // what ended it is the failure itself.
        brix::ui::MessageBox::error(nullptr, QStringLiteral("BRIX 7 stopped because of an error it could not recover from:\n\n")
                                                 + brix::exceptionText(std::current_exception()));
        return 1;
    }
}
