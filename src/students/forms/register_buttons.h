#pragma once
// The register's print, export and hand-off buttons, a plain grid of rows that the user
// looks at and closes, and the preview of a shipped layout as the register's buttons do it.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QWidget;

namespace students::forms {

class Form_00_ogrenci_ana;

// The buttons under the detail panel (list prints, documents, "Tüm Data Excel",
// "Muhasebe İşlemleri").
QWidget* makeRegisterButtons(Form_00_ogrenci_ana* form, QWidget* parent);

// Previews the layout over the named result set with these variables; false when it could
// not be opened or laid out (the message is shown).
bool previewLayout(QWidget* parent, const QString& layout, const QString& cursorName,
                   const QList<QPair<QString, QVariant>>& variables = {}, const QString& title = {});

// The result set named "sil_goster" in a plain grid under `title`, until the user closes it.
inline const QString kShownRows = QStringLiteral("sil_goster");
void showRows(QWidget* parent, const QString& title);

}  // namespace students::forms
