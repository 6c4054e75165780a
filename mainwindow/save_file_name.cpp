/*
 * Joins the zero-padded issue, first page key and file number with ".TXT". The widths are minima,
 * so issue 12345 keeps all five digits.
 */
#include "mainwindow/save_file_name.h"

namespace yx {

QString DefaultSaveFileName(const TArticleRecord &record, const TZhaiYaoContent &content)
{
    const QLatin1Char zero('0');
    const QString page =
        content.pages.empty() ? QStringLiteral("00") : QStringLiteral("%1").arg(content.pages.front(), 2, 10, zero);
    return QStringLiteral("%1").arg(record.issue, 4, 10, zero) + page +
           QStringLiteral("%1").arg(record.fileNumber, 2, 10, zero) + QStringLiteral(".TXT");
}

} // namespace yx
