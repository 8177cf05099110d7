#include "common/EnvVarUtilSrc.h"

QString get_env_var(const QString& name)
{
    // A name with "=" or a zero character can name no variable.
    if (name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QChar(0)))
        return QString();
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}
