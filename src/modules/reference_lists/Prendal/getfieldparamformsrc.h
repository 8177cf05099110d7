#pragma once
// The picker over every parameter family: parameters of the dictionary, each with all of its methods
// (valid or not), searched by code or description and narrowed to one family.

#include "prendalutilsrc.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tgetfieldparamform;
}

class Tgetfieldparamform : public QDialog {
    Q_OBJECT

public:
    explicit Tgetfieldparamform(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~Tgetfieldparamform() override;

    // Fills the family box ("ALL" and the families of the dictionary) and lists every parameter.
    void setform_type();
    // The codes of the exclusion list (codes separated by commas) are not offered.
    void loadform(const QString& exclusions);
    // Makes the parameter current, and its method when it has it (else its first method).
    void goToPair(const QString& parm_cd, const QString& meth_cd);
    // Puts a code into the code search (the list then shows the codes containing it).
    void setCodeSearch(const QString& code);

    // After Select: the chosen parameter and one of its methods (empty when it has none).
    const QString& parm_cd() const { return m_parm_cd; }
    const QString& meth_cd() const { return m_meth_cd; }

    brix::ui::CheckColumnModel* qparm() const { return m_qparm; }
    brix::ui::CheckColumnModel* qmeth() const { return m_qmeth; }

private:
    void reopen(const QString& parm_cd);
    void openMethods(const QString& meth_cd);
    void codeChanged();
    void descriptionChanged();
    void family_change();
    void btSelectClick();
    QString currentParm() const;

    std::unique_ptr<Ui::Tgetfieldparamform> ui;
    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_qparm;
    brix::ui::CheckColumnModel* m_qmeth;
    QString exclude_params;
    QString m_codePattern = QStringLiteral("%%");
    QString m_namePattern = QStringLiteral("%%");
    QString m_family;  // empty: every family
    QString m_methodsOf;
    QString m_parm_cd;
    QString m_meth_cd;
};
