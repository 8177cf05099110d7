#pragma once
// The kind of a new sample: surface water, ground water or lake.

#include <QDialog>

#include <memory>

namespace Ui {
class TMeasTypeForm;
}

class TMeasTypeForm : public QDialog {
    Q_OBJECT

public:
    explicit TMeasTypeForm(QWidget* parent = nullptr);
    ~TMeasTypeForm() override;

    // "SWQW", "GWQW" or "Eskelin" after a choice; empty otherwise.
    const QString& kind() const { return m_kind; }

private:
    void choose(const QString& kind);

    std::unique_ptr<Ui::TMeasTypeForm> ui;
    QString m_kind;
};

// Shows the chooser; true with the kind when one was chosen, false and an empty text otherwise.
bool choose_new_sample_kind(QWidget* parent, QString& kind);
