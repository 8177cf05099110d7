#pragma once
// The water-temperature form: the field-parameter frame as it stands, for the family "wt" (five
// readings, the meter and its last check against a NIST thermometer).

#include "fieldparmframe.h"

class Tqw_wtform : public fieldparm::FieldParmFrame {
    Q_OBJECT

public:
    explicit Tqw_wtform(QWidget* parent = nullptr);
};
