#pragma once
// A small lake-sample header: the site, start date and time, and comments of a lake sample (type 5).

#include "platform/ui/editwindow.h"

#include <QString>

#include <memory>

namespace Ui {
class Tlakesampform;
}

class Tlakesampform : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit Tlakesampform(QWidget* parent = nullptr);
    ~Tlakesampform() override;

    // A new sample (id 0), or the lake sample `qw_sample_id`: false when there is no such lake sample.
    bool loadform(int qw_sample_id);
    // True once a save went through.
    bool saved() const { return m_saved; }

private:
    void btSiteSearchClick();
    void btSaveClick();
    void markTexts();

    std::unique_ptr<Ui::Tlakesampform> ui;
    int m_sampleId = 0;
    int m_siteId = 0;
    int m_status = 0;
    bool m_saved = false;
};
