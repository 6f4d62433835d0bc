#pragma once
// The student card: everything the register keeps about one student, read-only, with the
// photo and the buttons that open the popups of each area. After a popup closes the card
// reads the area it changed again from cur_ogrenci (aktifform tells which).

#include "platform/ui/form.h"

#include <QList>
#include <QMap>
#include <functional>

class QLabel;
class QLineEdit;

namespace students::forms {

class Form_00_ogrenci_sor3 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_ogrenci_sor3(QWidget* parent = nullptr);

    void activate() override;
    // "Öğrenci Fotoğrafı (140x160 ideal boyut)" and the double click on the photo.
    void choosePhoto();
    // Test hook: returns the chosen file instead of the file dialog.
    static void setPhotoPicker(std::function<QString(QWidget*)> picker);
    // The photo file dialog ("Öğrenci resmi", jpg, gif and PNG), or the test's picker.
    static QString pickPhoto(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Area { Student, Parents, Other, User, AreaCount };
    QLineEdit* box(Area area, const QString& column);
    QWidget* row(Area area, const QStringList& columns);
    QWidget* buildStudent();
    QWidget* buildParents();
    QWidget* buildOther();
    void readArea(Area area);
    void readPhoto();
    void openPopup(const QString& form, const QString& mode, bool needsFlag, bool setSqlYer);

    qint64 rec_ = 0;
    int row_ = -1;
    QMap<QString, QLineEdit*> boxes_[AreaCount];
    QList<QLabel*> userLabels_;
    QLineEdit* password_ = nullptr;
    QLabel* photo_ = nullptr;
};

}  // namespace students::forms
