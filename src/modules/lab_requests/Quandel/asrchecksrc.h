#pragma once
// What the lab-request editor checks after every change: the shipping texts (warnings) and the user
// code, district contact and project account (errors). Never blocks saving.

#include "common/qwtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

struct AsrCheckInput {
    QString UserCode, DistContactEmail, DistContactphone, ProjectAccount;
    QString ShipContact, ShipContactPhone, ShipDate;
};

struct AsrFinding {
    QString control;  // the control the finding colours
    bool error;       // red; otherwise a warning (orange)
    QString text;
};

struct AsrCheckResult {
    StatusCodeType status = MSComplete;  // MSError, MSIncomplete or MSComplete
    QList<AsrFinding> findings;          // warnings first, then errors
    QStringList messages() const;
};

AsrCheckResult check_asr_request(const AsrCheckInput& in);
