#pragma once
// The lab-request record: the header texts and the three fixed-size lists of one request (schedules,
// lab codes, containers), their packed list texts and their rows in the list tables.
//
// A plain object: its user creates it, fills it, stores it and frees it. It holds no connection; every
// method that touches the database opens the local database itself.

#include <QString>

#include <array>
#include <cassert>

struct TAsrScheduleItem {
    static constexpr int kLabSchedWidth = 10;
    static constexpr int kDescriptionWidth = 50;
    QString lab_sched;
    QString description;
};

struct TAsrLabCodeItem {
    static constexpr int kLabCodeWidth = 10;
    static constexpr int kAddDelWidth = 5;
    static constexpr int kDescriptionWidth = 50;
    QString labcode;
    QString adddel;  // "A" (add), "D" (delete) or nothing
    QString description;
};

struct TAsrContainerItem {
    static constexpr int kContainerWidth = 10;
    static constexpr int kBCountWidth = 5;
    QString container;
    QString bcount;  // number of bottles, as text
};

// A list of N slots numbered from 1. A slot is in use when its first field is not empty.
template <typename Item, int N>
class TAsrSlotList {
public:
    static constexpr int kSlots = N;
    Item& operator[](int slot)
    {
        assert(slot >= 1 && slot <= N);
        return m_items[slot - 1];
    }
    const Item& operator[](int slot) const
    {
        assert(slot >= 1 && slot <= N);
        return m_items[slot - 1];
    }
    void clear() { m_items.fill(Item{}); }

private:
    std::array<Item, N> m_items{};
};

// Field n (from 1) of one line of a packed list text: the text between the (n-1)th and the nth
// separator (character 14); empty when the line has fewer fields.
QString get_packed_field(const QString& line, int n);

// The separator of the fields of a packed list line.
inline constexpr QChar kPackedFieldSeparator = QChar(14);

class Tzellasr {
public:
    Tzellasr() = default;  // every field and slot empty

    // Widths of the header fields: a text is cut to its width when it is stored into the field.
    enum Width : int {
        kDescription = 50, kUserCode = 3, kDistContactEmail = 30, kDistContactPhone = 22, kProjectAccount = 15,
        kProjectName = 35, kZELLProposalNumber = 30, kZELLContactName = 30, kShipContact = 30,
        kShipContactPhone = 30, kShipDate = 30, kChainOfCustody = 10, kSampleSet = 10, kZELLContactEmail = 30,
        kProgramProject = 20, kZELLComments = 224, kZELLHazards = 224,
    };

    // Header fields with the widths they are cut to when stored into them.
    QString Description;         // 50
    QString UserCode;            // 3
    QString DistContactEmail;    // 30
    QString DistContactPhone;    // 22
    QString ProjectAccount;      // 15
    QString ProjectName;         // 35
    QString ZELLProposalNumber;  // 30
    QString ZELLContactName;     // 30
    QString ShipContact;         // 30
    QString ShipContactPhone;    // 30
    QString ShipDate;            // 30, "mm/dd/yyyy"
    QString ChainOfCustody;      // 10
    QString SampleSet;           // 10
    QString ZELLContactEmail;    // 30
    QString ProgramProject;      // 20
    QString ZELLComments;        // 224
    QString ZELLHazards;         // 224, column Hazards

    TAsrSlotList<TAsrScheduleItem, 12> schedules;
    TAsrSlotList<TAsrLabCodeItem, 15> labcodes;
    TAsrSlotList<TAsrContainerItem, 20> containers;

    // Replace one list by the items of a packed list text: line k fills slot k, each field cut to its
    // width; lines beyond the list's capacity are dropped. Always true.
    bool String2ScheduleList(const QString& st);
    bool String2LabCodeList(const QString& st);
    bool String2ContainerList(const QString& st);

    // Empties the request's texts (but Description, ProjectName, ChainOfCustody, SampleSet and ZELLHazards)
    // and the three working tables, then the lists. When the working tables cannot be emptied, the lists
    // keep their slots and the result is false.
    bool clear();

    // Reads the request row and its three lists. False when no row has that index (the record is left as
    // it was) or reading failed part way.
    bool LoadDBRec(int ASRINDEX);
    // Writes the header into the existing row and replaces its list rows, in one transaction: true only
    // when all of it was stored; false (nothing changed) when there is no such row or a write failed.
    // Inside a caller's transaction that the database ended (a full disk), brix::db::TransactionLost
    // says why, as for AddDbRec.
    bool UpdateDbRec(int ASRINDEX) const;
    // Stores the record as a new request of the sample, header and lists in one transaction. True when
    // all of it was stored; the new ASRIndex then goes to *newIndex. False: nothing stored. Inside a
    // caller's transaction that the database ended (a full disk), brix::db::TransactionLost says why.
    bool AddDbRec(const QString& qw_sample_id, int* newIndex = nullptr) const;
    // The same for a request of the template with that name (compared as passed); the template request
    // has no shipping texts, chain of custody or sample set. False when no template has the name.
    bool AddTemplateDbRec(const QString& templateID, int* newIndex = nullptr) const;

    // Fill one list from the rows of `tablename` that carry `asrindex`, in code order; at most the list's
    // capacity. A failing query throws brix::db::DbError.
    bool loadASRScheduleListFromTable(const QString& tablename, int asrindex);
    bool loadASRLabCodeListFromTable(const QString& tablename, int asrindex);
    bool loadASRContainerListFromTable(const QString& tablename, int asrindex);

    // One list as packed list text: a line per used slot, fields joined by character 14, an empty
    // second or third field written as one blank, every line ending in CR LF. Empty when nothing is used.
    QString ScheduleList2String() const;
    QString LabCodeList2String() const;
    QString ContainerList2String() const;

    // Duplicate guards: `row` becomes the first free slot (unchanged when the list is full); false, after
    // telling the user, when a slot already holds `code` exactly.
    bool scheduleOK(const QString& code, int& row) const;
    bool LabCodeOK(const QString& code, int& row) const;
    bool BottleOK(const QString& code, int& row) const;

    // The lists of a stored request for the printed form: emptied, then filled in the table's own order.
    // A failing query throws brix::db::DbError.
    void ClearLabSchedules() { schedules.clear(); }
    void ClearLabCodes() { labcodes.clear(); }
    void ClearContainers() { containers.clear(); }
    void LoadScheduleList(int ASRINDEX);
    void LoadLabCodeList(int ASRINDEX);
    void LoadContainerList(int ASRINDEX);

    // The display texts of the printed form; empty when no slot is used. Six schedules a line
    // ("SCHED<k>: <code>"), five lab codes a line ("Lab Code: <code>  <A/D>"), nine containers a line
    // ("<count> <container>", lines ended by LF CR); items of a line are parted by a TAB.
    QString ScheduleList2memo() const;
    QString LabCodeList2memo() const;
    QString ContainerList2memo() const;

    // Replace the rows of `tablename` (a list table of the local database) that carry `asrIndex` by the
    // used slots of one list, texts trimmed, in one transaction. False when the old rows could not be
    // removed (nothing changed then) or an item could not be stored (that item is left out). Called
    // inside a transaction of the caller's that the database ends by itself (a full disk), it throws
    // brix::db::TransactionLost: nothing of the caller's transaction is stored, and nothing may go on.
    bool SaveASRLabScheduleListtoTable(const QString& tablename, int asrIndex) const;
    bool SaveASRLabCodeListtoTable(const QString& tablename, int asrIndex) const;
    bool SaveASRContainerListtoTable(const QString& tablename, int asrIndex) const;
};
