/*
 * Checks a lab request for blank texts. A missing shipping contact, contact phone or ship date
 * becomes a warning. A missing user code, district email or district phone becomes an error, and
 * so does a blank or too-short project account. Each finding names the control it colours, and the
 * status folds all findings into error, incomplete or complete.
 */
#include "asrchecksrc.h"

QStringList AsrCheckResult::messages() const
{
    QStringList out;
    for (const AsrFinding& f : findings)
        out << f.text;
    return out;
}

AsrCheckResult check_asr_request(const AsrCheckInput& in)
{
    AsrCheckResult r;
    auto add = [&r](const char* control, bool error, const char* text) {
        r.findings << AsrFinding{QLatin1String(control), error, QLatin1String(text)};
    };
    if (in.ShipContact.trimmed().isEmpty())
        add("ShipInfo", false, "ASR WARNING: Missing Shipping Contact Information");
    if (in.ShipContactPhone.trimmed().isEmpty())
        add("ShipInfo", false, "ASR WARNING: Missing Shipping Contact Phone Number");
    if (in.ShipDate.trimmed().isEmpty())
        add("ShipDate", false, "ASR WARNING: Missing Ship Date");
    // Read before any error is added, so this is true only when a shipping warning was found.
    const bool warned = !r.findings.isEmpty();
    if (in.UserCode.trimmed().isEmpty())
        add("DUserCodeInfo", true, "ASR ERROR: Missing User Code");
    if (in.DistContactEmail.trimmed().isEmpty())
        add("DUserCodeInfo", true, "ASR ERROR: Missing District Contact Email");
    if (in.DistContactphone.trimmed().isEmpty())
        add("DUserCodeInfo", true, "ASR ERROR: Missing District Contact Phone Number");
    const QString account = in.ProjectAccount.trimmed();
    // The account is trimmed before it is measured, so a 14-character account gets the "invalid"
    // error while 15 or more passes; its content is not checked.
    if (account.isEmpty())
        add("dProjectInfo", true, "ASR ERROR: Missing Project Account Number");
    else if (account.size() < 15)
        add("dProjectInfo", true, "ASR ERROR: Project Account appears to be invalid");
    // Errors are always appended after every warning, so the last finding is an error exactly when
    // any error was added. For example, a missing ship date alone gives warned true and erred
    // false, which yields MSIncomplete.
    const bool erred = !r.findings.isEmpty() && r.findings.last().error;
    r.status = erred ? MSError : (warned ? MSIncomplete : MSComplete);
    return r;
}
