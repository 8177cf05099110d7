#pragma once
// The family chooser of a new lot: one of the valid lot families by name.

#include <QDialog>

#include <memory>

namespace Ui {
class Tsel_typeform;
}

class Tsel_typeform : public QDialog {
    Q_OBJECT

public:
    explicit Tsel_typeform(QWidget* parent = nullptr);
    ~Tsel_typeform() override;

    // Shows `code`'s family as chosen (a blank code shows none).
    void setFamily(const QString& code);
    // The chosen family's code (valid after the chooser was accepted).
    const QString& family() const { return lotnum_fam_cd; }

    // Shows the chooser modally; true with the chosen code in *code when the user confirms, else the
    // notice " no code selected :" and false (*code untouched).
    bool choose(QString* code);

private slots:
    void btSelectClick();

private:
    std::unique_ptr<Ui::Tsel_typeform> ui;
    QString lotnum_fam_cd;
};

// The chooser, opened with no family chosen over `parent`, which is hidden while the chooser is up
// (Tsel_typeform::choose).
bool select_lot_family(QString* code, QWidget* parent = nullptr);
