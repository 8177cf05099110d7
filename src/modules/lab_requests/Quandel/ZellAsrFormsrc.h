#pragma once
// The lab-request editor: one request of a sample (TZellAsrForm) or of a template (TTemplateZellAsrForm,
// without the shipping part and the check). The form edits a record its opener owns; the three lists are
// edited in the working tables, which the list pickers rewrite.

#include "platform/ui/editwindow.h"

#include <memory>

class AsrRowsModel;
class Tzellasr;
class QLineEdit;
namespace Ui {
class TZellAsrForm;
}

class TZellAsrForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    TZellAsrForm(Tzellasr* record, QWidget* parent = nullptr);
    ~TZellAsrForm() override;

    // The request being edited; 0 for a new one until its first Save stores it.
    int ASRIndex = 0;
    // Whom a new request belongs to: the sample id (decimal) or, in the template editor, the template name.
    void setOwner(const QString& owner) { m_owner = owner; }

    // Centres the editor over `parent` at the width its fields ask for, whatever its lists hold.
    void placeOver(QWidget* parent);
    // Shares the width of the three lists among them by what their usual rows need.
    void shareListsWidth();

    void open_lists();
    void fill_form();
    void fill_record();
    void loadform();
    // True when the request was stored; a failure is shown and the form stays changed.
    // Says why and gives the field the focus when the ship date typed is not a date.
    bool shipDateRefused();
    // Says why when an entry of the picked lists is longer than a lab request holds for it (a list row
    // stored so by the earlier Windows release), so that it is never stored cut.
    bool listEntryRefused();
    // Takes out of the working table of list `which` (0 schedules, 1 lab codes, 2 containers) every entry
    // just picked that is longer than a lab request holds for it, and says which, once: a refused pick is
    // not listed, so neither the next list or Save brings the refusal back nor is it stored.
    void dropRefusedPicks(int which);
    bool saveform();
    void setform();
    void checkform();

    bool isTemplateEditor() const { return m_template; }
    bool formsaved() const { return m_formsaved; }

protected:
    TZellAsrForm(Tzellasr* record, bool templateEditor, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Cancel goes back to the stored request and keeps the form open.
    void cancelEdit() override;
    // Callers read OK as "the request is stored" (and, from the template editor's CLOSE, "add it as it
    // stands"), whichever way the form is left.
    void done(int result) override;

private:
    void changed();
    void showPickTexts(bool loaded);
    void btSaveReadingsClick();
    void btCloseClick();
    void pickUserCode();
    void pickProject();
    void pickProposal();
    void pickShipper();
    void pickList(int which);
    void pickProgramProject();
    void setAddDel(const QString& mark);
    void stepCount(int by);
    void retagWorkingRows(int from, int to);

    std::unique_ptr<Ui::TZellAsrForm> ui;
    Tzellasr* m_record;
    bool m_template;
    QString m_owner;
    bool m_formsaved = false;
    QString UserCode, DistContactEmail, DistContactphone;
    QString ProjectAccount, ProjectName, ProjectChief;
    QString ZELLProposalNumber, ZELLContactName, ZELLContactEmail;
    QString ShipContact, ShipContactPhone;
    AsrRowsModel* m_schedules;
    AsrRowsModel* m_labcodes;
    AsrRowsModel* m_containers;
};

class TTemplateZellAsrForm : public TZellAsrForm {
    Q_OBJECT

public:
    TTemplateZellAsrForm(Tzellasr* record, QWidget* parent = nullptr) : TZellAsrForm(record, true, parent) {}
};
