#pragma once
// The lab-request templates: the manager (TviewTemplateASRForm) and the chooser (TSelectTemplateForm),
// one tree of templates with their requests; the name form of a template.

#include "platform/ui/editwindow.h"

#include <QDialog>

#include <memory>

class Tdm1;
class QTreeWidgetItem;
namespace Ui {
class TviewTemplateASRForm;
class Tgettemplatenameform;
}

class TviewTemplateASRForm : public QDialog {
    Q_OBJECT

public:
    explicit TviewTemplateASRForm(Tdm1* dm, QWidget* parent = nullptr) : TviewTemplateASRForm(dm, false, parent) {}
    ~TviewTemplateASRForm() override;

    // Makes the template with that id current; false (the first stays current) when there is none.
    bool locateTemplate(int template_id);
    bool locateTemplateName(const QString& name);
    // The template of the current row (of the request's template on a request row); 0 when none.
    int currentTemplateId() const;
    QString currentTemplateName() const;
    int currentAsrIndex() const;  // 0 on a template row

    int template_id = 0;  // the chooser's choice

protected:
    TviewTemplateASRForm(Tdm1* dm, bool chooser, QWidget* parent);

private:
    void refresh();
    QTreeWidgetItem* templateItem() const;
    void addTemplateClick();
    void editNameClick();
    void addAsrClick();
    void deleteTemplateClick();
    void editAsrClick();
    void deleteAsrClick();
    void selectClick();

    std::unique_ptr<Ui::TviewTemplateASRForm> ui;
    Tdm1* m_dm;
    bool m_chooser;
};

class TSelectTemplateForm : public TviewTemplateASRForm {
    Q_OBJECT

public:
    explicit TSelectTemplateForm(Tdm1* dm, QWidget* parent = nullptr) : TviewTemplateASRForm(dm, true, parent) {}
};

class Tgettemplatenameform : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit Tgettemplatenameform(QWidget* parent = nullptr);
    ~Tgettemplatenameform() override;
    QString name() const;
    void setName(const QString& name);

private:
    void okClick();
    std::unique_ptr<Ui::Tgettemplatenameform> ui;
};
