#pragma once
// One ground-water level visit in memory: the site, the site-inventory items of the measurement (named
// "C" + item number, as the columns of gw_level and the controls of the note sheet) and a few details of
// the well. A plain record without database access; numbers, dates and times are held as text.
//
// The coded items C238, C239, C243, C244, C245, C276 and C858 hold the description of their code, and
// c402 the name of the time zone; the data module turns them into the stored codes and back.

#include <QString>

// A text of at most N characters: a longer value keeps its first N, as the record's fixed-size fields of
// the earlier Windows release did.
template <int N>
class HarvText {
public:
    static constexpr int capacity = N;
    HarvText() = default;
    HarvText(const QString& s) : m_text(s.left(N)) {}  // NOLINT: assigned like a string
    HarvText& operator=(const QString& s)
    {
        m_text = s.left(N);
        return *this;
    }
    operator const QString&() const { return m_text; }  // NOLINT
    const QString& text() const { return m_text; }
    QString trimmed() const { return m_text.trimmed(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    int size() const { return m_text.size(); }
    void clear() { m_text.clear(); }
    friend bool operator==(const HarvText& a, const QString& b) { return a.m_text == b; }

private:
    QString m_text;
};

class THARVBASECLASS {
public:
    THARVBASECLASS();

    int LevelUsed = 1;          // set by ClearRec; read by nothing of the editor
    HarvText<5> Agency;         // the editor's data module leaves it empty (the agency is inside C1)
    HarvText<25> C1;            // station: "(" agency ") " site number
    HarvText<100> sitename;
    int site_ID = 0;            // sitefile key
    HarvText<20> FieldID;
    HarvText<10> C16;           // altitude of land surface
    HarvText<10> C28;           // well depth
    HarvText<10> C79;           // diameter of casing
    HarvText<10> C83;           // depth to top of open interval
    HarvText<10> C235;          // date of the level, "mm/dd/yyyy"
    HarvText<150> C238;         // site status (description)
    HarvText<20> C249;          // tape / level identifier
    HarvText<60> C239;          // method of measurement (description)
    HarvText<150> C243;         // water-level type (description)
    HarvText<150> C244;         // source of the data (description)
    HarvText<150> C245;         // altitude datum (description)
    HarvText<5> C246;           // person making the measurement
    HarvText<5> C247;           // measuring agency (code)
    HarvText<15> C248;          // measuring-point sequence number
    HarvText<25> C276;          // accuracy (description)
    HarvText<10> C241;          // ft below the measuring point (reading in use)
    HarvText<10> C242;          // ft above mean sea level (reading in use)
    HarvText<10> C237;          // ft below land surface (reading in use)
    HarvText<10> C323;          // height of the measuring point
    HarvText<20> C709;          // time of the level, "hh:mm"
    HarvText<40> C858;          // record ready for web (description)
    HarvText<255> C267;         // remarks
    HarvText<25> c402;          // time datum: the name of the tz_cd row, not its code
    HarvText<30> gw_casing_mat;
    HarvText<30> gw_well_type;
    HarvText<30> gw_pri_use;

    // Empties the items a load sets again from the level (not Agency, site_ID, C28, C235, C243, C244,
    // C245, C246, C247, C248, C276, C241, C242, C237) and sets LevelUsed to 1.
    void ClearRec();

    // Gallons for `numberOfPurges` casing volumes: 0.0408 x diameter (C79, inches)^2 x depth (C28, feet);
    // a depth or diameter that is no number counts 0. Empty when `numberOfPurges` is no number.
    QString calculate_purge_Volume(const QString& numberOfPurges) const;
};
