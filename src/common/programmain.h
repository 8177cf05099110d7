#pragma once
// How each maintenance program starts: one application object, what killed writes of its settings left
// removed, its main form centred on the screen, and a failure before the event loop shown instead of a
// silent exit.

#include "common/conndbsrc.h"
#include "common/yarbserverform.h"
#include "platform/loader/entry.h"
#include "platform/ui/editwindow.h"
#include "platform/ui/sessionend.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <exception>
#include <memory>

// `keepsServerSettings`: the program creates the national-server form as every program of the earlier
// Windows release did, for the settings it keeps; it never shows it.
template <typename MainForm>
int run_program(int argc, char** argv, const QString& name, bool keepsServerSettings)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(name);
    brix::ui::askEditWindowsAtSessionEnd();
    remove_settings_leftovers();
    try {
        MainForm form;
        std::unique_ptr<Tyarbserverform> serverForm;
        if (keepsServerSettings)
            serverForm = std::make_unique<Tyarbserverform>();
        brix::ui::centreOver(&form);
        const int code = brix::ui::runMainWindow(&form);
        serverForm.reset();
        brix::ui::endSession(&form, code);
        return code;
    } catch (...) {
        brix::reportException(std::current_exception());
        return 1;
    }
}
