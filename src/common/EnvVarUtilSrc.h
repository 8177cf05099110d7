#pragma once
// The process environment.

#include <QString>

// The value of the environment variable `name`; empty when it is absent or empty.
QString get_env_var(const QString& name);
