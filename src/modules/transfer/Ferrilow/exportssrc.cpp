// The national-server transfer of a water-quality batch.

#include "loginboxformsrc.h"
#include "yarbxfersrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Ferrilow.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

BRIX_ENTRY int XFERQWBATCH2Yarb(int /*unused*/, const QString& batchdir)
{
    return brix::guardEntry(0, [&] {
        const QString sampleFile = local_batch_file(batchdir, QStringLiteral("qwsample"));
        const QString resultFile = local_batch_file(batchdir, QStringLiteral("qwresult"));
        QWidget* parent = QApplication::activeWindow();

        QString server, user, password, speed;
        {
            Tloginbox box(parent);
            brix::ui::centreOver(&box, parent);
            if (box.exec() != QDialog::Accepted)
                return 0;
            server = box.server();
            user = box.userId();
            password = box.password();
            speed = box.speed();
        }
        const XferTimeouts t = timeouts_for_speed(speed);

        // The port and the file of known server keys are settings beside the login box's, so that a server
        // behind a forwarded port and a key kept with the program work without code.
        const brix::IniFile ini(settings_file_name());
        bool portOk = false;
        int port = ini.readString(Tloginbox::settingsSection(), QStringLiteral("YarbPort"), QStringLiteral("22"))
                       .trimmed().toInt(&portOk);
        if (!portOk || port <= 0 || port > 65535)
            port = 22;
        const QString knownHosts = yarb_known_hosts_path();

        int result = 0;
        brix::ui::JobOptions options;
        options.title = QStringLiteral("Upload to YARB");
        options.firstStep = QStringLiteral("Connecting to %1").arg(server);
        const brix::ui::JobResult run = brix::ui::runJob(parent, options, [&](brix::ui::JobContext& job) {
            XferContext cx;
            cx.job = &job;
            cx.port = port;
            cx.knownHostsFile = knownHosts;
            result = run_remote_load(cx, server, user, password, sampleFile, resultFile, t.uploadConnect, t.shellIdle);
        });
        if (!run.ok) {
            brix::ui::MessageBox::error(parent, run.error);
            return 0;
        }
        // 2: an earlier upload's load report was fetched and nothing of this batch was left to send; the
        // caller reads that report back and tells the user.
        if (result != 1)
            return 0;
        brix::ui::MessageBox::information(parent, QStringLiteral("File successfully submitted to Fendle"));
        return -1;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&XFERQWBATCH2Yarb), XFERQWBATCH2Yarb_t>);
