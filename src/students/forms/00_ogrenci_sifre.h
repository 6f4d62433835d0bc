#pragma once
// The field-group popup: one group of columns of one student row (aktifform says which),
// or the labels of the user-defined fields ("xbilgi"). A mode without a page closes at once
// and stores nothing.

#include "platform/ui/form.h"

#include <QMap>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace students::forms {

class Form_00_ogrenci_sifre : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_ogrenci_sifre(QWidget* parent = nullptr);

    int exec() override;
    QString mode() const { return mode_; }
    // "Kaydet" of the page in force.
    void save();
    // Values of the page's boxes by column.
    QMap<QString, QString> values() const;

private:
    void showMode(const QString& mode);
    QWidget* buildPage();
    void saveLabels();

    QString mode_;
    int row_ = -1;
    QVBoxLayout* root_ = nullptr;
    QWidget* page_ = nullptr;
    QPushButton* save_ = nullptr;
    QMap<QString, std::function<QString()>> getters_;
    QList<std::function<QString()>> labelGetters_;
};

}  // namespace students::forms
