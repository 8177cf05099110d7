#pragma once
// For tests linked with the launcher's forms (brix7_app): the launcher as the program shows it, once its
// start-up has connected to the database.

#include "brix7mainformsrc.h"

#include <QtTest>

namespace brixtest {

struct ShownLauncher {
    TBrix7MainForm form;
    ShownLauncher()
    {
        form.show();
        if (!QTest::qWaitFor([this] { return form.startupFinished(); }, 20000))
            qWarning("the launcher's start-up did not end");
    }
};

}  // namespace brixtest
