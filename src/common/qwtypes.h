#pragma once
// Small types that the sample forms and the shared units pass between them. Both are one byte wide,
// as they travel across library entries.

#include <cstdint>

// The mode a detail form is opened in with a sample id.
enum clonemodetype : std::uint8_t {
    cedit = 0,   // edit the sample's own rows
    cadd = 1,    // a new sample: behaves as cedit and becomes cedit at the first save
    cclone = 2,  // import mode: the form shows another sample's rows to take over
};

// An entry's status, ordered from worst to best except the last: a combined status is the smallest
// value found, so an error anywhere wins over incomplete, and incomplete over complete. Stored per
// sample (yarb_er_stat_cd, zell_er_stat_cd) and per lab request (LU_ZELLASR.error_status_cd).
enum StatusCodeType : std::uint8_t {
    MSError = 0,
    MSNull = 1,
    MSIncomplete = 2,
    MSComplete = 3,
    MSUnstarted = 4,
};
