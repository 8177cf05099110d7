// The upload pump: the upload form on the control centre's sample list.

#include "datapumpformsrc.h"

#include "common/entries/Harrodel.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

namespace {

int showForm(const std::function<void(Tdatapumpform&)>& load)
{
    Tdatapumpform form(nullptr);
    load(form);
    brix::ui::centreOver(&form, QApplication::activeWindow());
    brix::ui::runModal(form);
    return -1;
}

}  // namespace

// -1 always: the caller re-reads its list, since the transfer statuses may have changed.
BRIX_ENTRY int qwupload(double start_dt, double end_dt, const QString& sql)
{
    return brix::guardEntry(-1, [&] {
        return showForm([&](Tdatapumpform& f) { f.loadform(start_dt, end_dt, sql); });
    });
}

BRIX_ENTRY int qwupload_bydatetime(const QString& sql, double start_dt, double end_dt)
{
    return brix::guardEntry(-1, [&] {
        return showForm([&](Tdatapumpform& f) { f.loadformByPosition(sql, start_dt, end_dt); });
    });
}

static_assert(std::is_same_v<decltype(&qwupload), qwupload_t>);
static_assert(std::is_same_v<decltype(&qwupload_bydatetime), qwupload_bydatetime_t>);
