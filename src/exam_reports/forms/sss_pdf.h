#pragma once
// The exam PDF pool: its files, upload, replace, preview and "Seç".

#include "platform/ui/form.h"

#include <functional>

class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sinav::forms {

class Form_sss_pdf : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_pdf(QWidget* parent = nullptr);

    void upload();
    void replace();
    void pick();
    void preview();
    bool uploadEnabled() const;

private:
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPushButton* upload_ = nullptr;
};

// The file-open dialog of the pool (prompt as its label); tests replace it.
using PdfChooser = std::function<QString(QWidget* parent, const QString& prompt)>;
void setPdfChooser(PdfChooser chooser);

}  // namespace sinav::forms
