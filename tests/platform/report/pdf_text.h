#pragma once
// Reads a PDF's text back with pdftotext (poppler-utils); pages are split on form feeds.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testutil {

inline QString pdfText(const QString& path, bool layout = false)
{
    QProcess p;
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << path << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QStringList pdfPages(const QString& path, bool layout = false)
{
    QStringList pages = pdfText(path, layout).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Non-empty lines of a page, trimmed.
inline QStringList lines(const QString& page)
{
    QStringList out;
    for (const QString& l : page.split(u'\n'))
        if (!l.trimmed().isEmpty()) out << l.trimmed();
    return out;
}

}  // namespace testutil
