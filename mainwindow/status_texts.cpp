/*
 * Formats the status-bar panel texts; the item text joins the GBK parts before PlainText, so the
 * separators go through the same conversion.
 */
#include "mainwindow/status_texts.h"

#include "app/common/text_helpers.h"
#include "platform/gbk_codec.h"

namespace yx {

QString ObjectCountText(int children)
{
    return QStringLiteral(" %1个对象").arg(children);
}

QString ListPositionText(int position, int count)
{
    return QStringLiteral("第%1篇共%2篇").arg(position).arg(count);
}

QString ListItemText(const std::string &title, const std::string &author, const std::string &section)
{
    return FromGbk(PlainText(title + "/" + author + "/" + section));
}

} // namespace yx
