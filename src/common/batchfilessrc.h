#pragma once
// What the two forms that write batch files for the national database share (the data pump's sample
// batch and the water-level batch cards): the long steps on the job runner, the folder chooser, keeping
// their settings, and sending the files by e-mail.

#include "platform/ui/jobrunner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace batchfiles {

// Runs `work` on the job runner under the window title `title`; its failure is thrown on
// (std::runtime_error) with its own message.
void runStep(QWidget* parent, const QString& title, const QString& firstStep,
             const std::function<void(brix::ui::JobContext&)>& work);

// The folder chooser of the file library, opened on `current` and remembering its folder under `key`:
// the chosen folder with a trailing "/"; nothing when nothing was chosen.
std::optional<QString> chooseFolder(const QString& key, const QString& current);

// Writes each (key, value) into `section` of the host's settings file; a value that cannot be written is
// logged and the others are still written, as a form that is closing has no one left to tell.
void writeSettings(const QString& section, const QList<std::pair<QString, QString>>& values);

// One e-mail of batch files.
struct Mail {
    QString section;        // the settings section naming the relay and sender (SMTPHost, ...)
    QString jobTitle;       // the progress window's title
    QString senderName;     // shown beside the sender address
    QString subject;        // followed by " - Generated " and the date and time of the send
    QString recipients;     // as typed: comma-separated addresses
    QString body;
    QStringList files;      // attached under their own names; each must be there
};

// Sends `mail` through its relay; an empty text when the relay accepted it, else why nothing was sent.
QString send(QWidget* parent, const Mail& mail);

}  // namespace batchfiles
