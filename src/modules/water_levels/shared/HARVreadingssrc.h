#pragma once
// The tape readings of one water level while it is open (at most a few): kept in order of their time,
// a reading without a time first. Each gets a key of its own here (wl_index), never reused while the
// table lives. The depths follow from hold, cut, the measuring-point height and the land-surface
// altitude (calculate_wellinfo).

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

class THARVBASECLASS;

struct WLReading {
    int WLSAMPLEINDEX = 0;
    int wl_index = 0;
    int wl_sequ_num = 0;
    bool use = false;
    std::optional<double> DTW_TIME;  // TDateTime: the day of the level and the time of the reading
    QString DTW_HOLD, DTW_CUT;       // the tape held at the measuring point, and the cut (feet)
    QString DTW_FRM_MP, DTW_FRM_LSD, DTW_FRM_MSL;  // computed
};

class WLReadingsTable {
public:
    int count() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const WLReading& at(int i) const { return m_rows.at(i); }
    const QList<WLReading>& rows() const { return m_rows; }

    // Adds a reading under a new wl_index (returned) at its place in time order.
    int append(WLReading r);
    // Replaces the reading with r.wl_index and puts it at its place in time order; false when absent.
    bool update(const WLReading& r);
    bool remove(int wl_index);
    void clear() { m_rows.clear(); }
    int indexOf(int wl_index) const;  // -1 when absent
    // The row of the reading in use, -1 when none is.
    int inUse() const;
    // Sets `use` on the reading with that key alone (none for a key that is absent).
    void setOnlyInUse(int wl_index);

    // Direct access for a walk over the rows in order (the order is kept only by append/update).
    WLReading& operator[](int i) { return m_rows[i]; }

private:
    void place(WLReading r);
    QList<WLReading> m_rows;
    int m_nextIndex = 1;
};

// A hold or cut that is not a number: the computation stops there.
class WLConvertError : public std::runtime_error {
public:
    explicit WLConvertError(const QString& text);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// For every reading in order, numbered 1, 2 ...: with a hold, DTW_FRM_MP = hold - cut (an empty cut is
// 0), DTW_FRM_LSD = that - C323 and DTW_FRM_MSL = C16 - DTW_FRM_LSD, each in the general number form and
// empty when a part is missing or no number, and wl_sequ_num = its number; a reading without a hold
// keeps all its values (its number is skipped). A hold or cut that is no number throws WLConvertError; the readings before
// it are computed, it and those after keep their old values.
void calculate_wellinfo(WLReadingsTable& readings, const THARVBASECLASS& rec);

// Copies the computed values of the first reading into C237 (from LSD), C241 (MP) and C242 (MSL); no
// reading leaves the record as it is.
void FirstLevel2rec(const WLReadingsTable& readings, THARVBASECLASS& rec);
