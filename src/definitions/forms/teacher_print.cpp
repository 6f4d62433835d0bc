#include "definitions/forms/teacher_print.h"

#include "definitions/teacher_list.h"
#include "platform/ui/messages.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace definitions::forms {

void previewTeacherList(QWidget* parent)
{
    QString error;
    auto report = TeacherListReport::prepare(&error);
    if (!report || !report->renderer().run(&error)) {
        platform::ui::notice(parent, error);
        return;
    }
    const platform::report::Document& doc = report->renderer().document();
    QDialog view(parent);
    view.setObjectName(QStringLiteral("ogretmenlisGte_onizleme"));
    view.setWindowTitle(QStringLiteral("Öğretmen Listesi"));
    auto* l = new QVBoxLayout(&view);
    auto* area = new QScrollArea(&view);
    auto* pages = new QWidget(area);
    auto* pl = new QVBoxLayout(pages);
    const double width = 800;
    const QSizeF paper = doc.paperSize();
    const double height = paper.width() > 0 ? width * paper.height() / paper.width() : width * 1.414;
    for (int p = 0; p < doc.pageCount(); ++p) {
        QImage img(int(width), int(height), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.setRenderHint(QPainter::Antialiasing);
        doc.paintPage(painter, p, QRectF(0, 0, width, height));
        painter.end();
        auto* page = new QLabel(pages);
        page->setPixmap(QPixmap::fromImage(img));
        pl->addWidget(page);
    }
    area->setWidget(pages);
    l->addWidget(area, 1);
    auto* close = new QPushButton(QStringLiteral("Kapat"), &view);
    close->setObjectName(QStringLiteral("kapat"));
    QObject::connect(close, &QPushButton::clicked, &view, &QDialog::reject);
    l->addWidget(close);
    view.resize(int(width) + 60, 700);
    view.exec();
}

}  // namespace definitions::forms
