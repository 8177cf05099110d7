#pragma once
// Camvet: field meters.
using show_field_meters_t = int (*)();
