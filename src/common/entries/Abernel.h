#pragma once
// Abernel: the database upgrade.
#include "platform/loader/entry.h"

// Brings the database at local_db_path() up to the schema this build knows, making the default
// database first when the default path names no file. Non-zero when the database is up to date.
using update_db_t = int (*)();
