// The two entries of a lot-number entry library. Every member is built from these sources; QEL_FAMILY
// names the lot family the member serves.

#include "addlotformsrc.h"
#include "lotfamilies.h"

#include "common/entries/qel.h"
#include "platform/loader/entry.h"
#include "windowsrc.h"

#include <QApplication>

#include <stdexcept>
#include <type_traits>

#ifndef QEL_FAMILY
#error "QEL_FAMILY names the lot family of the library being built"
#endif

namespace {

const qel::LotFamily& memberFamily()
{
    const qel::LotFamily* family = qel::findLotFamily(QStringLiteral(QEL_FAMILY));
    if (!family)
        throw std::logic_error("this library was built for a lot family it does not know");
    return *family;
}

// Shows the prepared form modally over the caller's window; true when it closed with CLOSE.
bool run(qel::Taddlotform& form, QWidget* parent)
{
    reflists::placeWindow(&form, parent);
    return form.exec() == QDialog::Accepted;
}

}  // namespace

BRIX_ENTRY int edit_lot_num(int lotnum_index_va)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        qel::Taddlotform form(memberFamily(), parent);
        form.editLotItem(lotnum_index_va);
        return run(form, parent) ? -1 : 0;
    });
}

BRIX_ENTRY int add_lot_num(int* lotnum_index_va)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        qel::Taddlotform form(memberFamily(), parent);
        form.addLotItem();
        if (!run(form, parent))
            return 0;
        if (lotnum_index_va)
            *lotnum_index_va = form.lotIndex();
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&edit_lot_num), edit_lot_num_t>);
static_assert(std::is_same_v<decltype(&add_lot_num), add_lot_num_t>);
