#include "common/OpenBrowserURLSrc.h"

#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {

bool openable(const QUrl& u)
{
    if (!u.isValid())
        return false;
    const QString scheme = u.scheme();  // QUrl keeps schemes in lower case
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !u.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !u.path().isEmpty();
    return false;
}

}  // namespace

int open_url(const QString& url)
{
    const QString text = url.trimmed();
    QUrl u(text, QUrl::StrictMode);
    if (!text.isEmpty() && u.isValid() && u.scheme().isEmpty())
        u = QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
    if (!openable(u)) {
        brix::ui::MessageBox::warning(
            QApplication::activeWindow(),
            QStringLiteral("Only web (http, https) and e-mail (mailto) addresses can be opened:\n%1").arg(text));
        return 0;
    }
    // The browser is whatever the desktop has registered for the scheme, in place of the browser
    // command of the registry; the address is handed over as one argument, never parsed by a shell.
    return QDesktopServices::openUrl(u) ? 1 : 0;
}
