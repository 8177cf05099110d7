/*
 * Implements the helpers the two batch-file forms share. Long steps run on the job runner, and a
 * failed job comes back as a thrown std::runtime_error. The folder chooser is reached through an
 * entry point loaded from a library, and settings are written one key at a time so one failure
 * does not stop the rest. send checks that every attachment exists before any job starts. It
 * carries an SMTP refusal out of the job by hand and turns each kind of refusal into advice naming
 * the settings to check.
 */
#include "batchfilessrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Yelverton.h"
#include "platform/ini/inifile.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/net/smtp.h"
#include "platform/text/tdatetime.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace batchfiles {

void runStep(QWidget* parent, const QString& title, const QString& firstStep,
             const std::function<void(brix::ui::JobContext&)>& work)
{
    // The runner reports its outcome only after the work has finished; only the error text from
    // the result reaches the exception.
    const brix::ui::JobResult r = brix::ui::runJob(parent, brix::ui::JobOptions{title, firstStep, false}, work);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

std::optional<QString> chooseFolder(const QString& key, const QString& current)
{
    QString path = current;
    int rc = 0;
    {
        // The library object lives only inside this block. The entry point taken from it is called
        // here and is never used once the block ends.
        const brix::Library lib(QStringLiteral("Yelverton.dll"), QStringLiteral("Unable to Load Yelverton DLL"));
        const auto fn = lib.entry<get_path_t>("get_path");
        // A missing get_path entry is handled the same way as cancelling the chooser: the caller
        // gets nothing.
        if (!fn)
            return std::nullopt;
        rc = fn(key, path);
    }
    // A zero return from get_path is read as "nothing chosen"; any other value means `path` now
    // holds the choice.
    if (rc == 0)
        return std::nullopt;
    // Keeps everything up to and including the last '/': "C:/data/run.txt" gives "C:/data/". A
    // path without any '/' is returned whole.
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.left(slash + 1);
}

void writeSettings(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    const brix::IniFile ini(settings_file_name());
    for (const auto& [key, value] : values) {
        // Each key has its own try, so an exception on one key is logged and the loop goes on with
        // the next.
        try {
            ini.writeString(section, key, value);
        } catch (...) {
            qCWarning(brix::log::modules, "setting %s not saved: %s", qPrintable(key),
                      qPrintable(brix::log::currentExceptionText()));
        }
    }
}

QString send(QWidget* parent, const Mail& mail)
{
    const brix::IniFile ini(settings_file_name());
    brix::net::MailMessage msg;
    msg.senderName = mail.senderName;
    msg.senderAddress = brix::net::senderFromSettings(ini, mail.section);
    msg.recipients = brix::net::splitRecipients(mail.recipients);
    const double now = brix::text::toTDateTime(QDateTime::currentDateTime());
    msg.subject = mail.subject + QStringLiteral(" - Generated ") + date_time_to_str(now, now);
    msg.body = mail.body;
    msg.attachments = mail.files;
    const brix::net::SmtpRelay relay = brix::net::relayFromSettings(ini, mail.section);
    // The missing-file check and the job share this try. A std::runtime_error from either of them
    // ends in the std::exception handler below.
    try {
        // The files are the message's whole point: without one of them nothing is sent.
        for (const QString& file : mail.files)
            if (!QFileInfo(file).isFile())
                throw std::runtime_error(QStringLiteral("The batch file %1 is missing.").arg(file).toStdString());
        // The job runner hands a failure on as its text alone: what the relay said is kept here.
        std::optional<brix::net::SmtpError> refused;
        // SmtpError is caught inside the work so the runner does not reduce it to text. Any other
        // exception from sendMail still goes through the runner and comes back from runStep as a
        // std::runtime_error.
        runStep(parent, mail.jobTitle, QStringLiteral("Sending the e-mail"), [&](brix::ui::JobContext&) {
            try {
                brix::net::sendMail(relay, msg);
            } catch (const brix::net::SmtpError& e) {
                refused = e;
            }
        });
        // Rethrowing the stored copy after the runner returns gives the handler below the error's
        // cause() as well as its message.
        if (refused)
            throw *refused;
    } catch (const brix::net::SmtpError& e) {
        const QString settings = QDir::toNativeSeparators(settings_file_name());
        // Each cause adds its own advice to the relay's message. Cause::Message leaves the switch
        // and returns the message alone.
        switch (e.cause()) {
        case brix::net::SmtpError::Cause::Unreachable:
            return e.message()
                   + QStringLiteral("\n\nWhat to check: the mail relay %1, port %2, as SMTPHost and SMTPPort name it in the "
                                    "[%3] section of %4, and that this computer reaches the agency's network (cable, "
                                    "wireless or VPN connected).")
                         .arg(relay.host)
                         .arg(relay.port)
                         .arg(mail.section, settings);
        case brix::net::SmtpError::Cause::Refused:
            return e.message()
                   + QStringLiteral("\n\nWhat to check: that SMTPHost and SMTPPort in the [%1] section of %2 name the "
                                    "agency's mail relay, and that this computer is on the agency's network: the relay "
                                    "takes mail only from inside it. When its answer says it is busy, send again later.")
                         .arg(mail.section, settings);
        case brix::net::SmtpError::Cause::RefusedSender:
            return e.message()
                   + QStringLiteral("\n\nWhat to check: the sender address, SMTPSender in the [%1] section of %2, which "
                                    "the relay must accept.")
                         .arg(mail.section, settings);
        case brix::net::SmtpError::Cause::RefusedRecipient:
            return e.message()
                   + QStringLiteral("\n\nWhat to check: that address in the recipient list, spelled as a full address; "
                                    "addresses are separated by commas.");
        case brix::net::SmtpError::Cause::RefusedMessage:
            return e.message()
                   + QStringLiteral("\n\nWhat to check: the relay's answer says why; whoever runs the agency's mail "
                                    "relay can tell what it accepts.");
        case brix::net::SmtpError::Cause::Message:
            break;
        }
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // Reached only when no exception occurred. An empty text tells the caller the relay took the
    // mail.
    return QString();
}

}  // namespace batchfiles
