#pragma once
// Preview of the PDF that havuz_ad names: a pool file (through its cache copy) or a web link.

#include "platform/ui/form.h"

#include <QBuffer>

class QLineEdit;
class QPdfDocument;
class QPdfView;

namespace sinav::forms {

class Form_sss_pdftest : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_pdftest(QWidget* parent = nullptr);
    ~Form_sss_pdftest() override;

    QString source() const;
    int pageCount() const;
    QPdfDocument* document() const { return doc_; }

private:
    QLineEdit* source_ = nullptr;
    QPdfDocument* doc_ = nullptr;
    QPdfView* view_ = nullptr;
    QBuffer bytes_;
};

}  // namespace sinav::forms
