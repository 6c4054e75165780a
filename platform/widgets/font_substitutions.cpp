/*
 * Registers fallback families in QFont's table. The SimSun and SimHei name families go to Noto
 * Serif CJK SC and Noto Sans CJK SC, each with WenQuanYi Zen Hei second, and Times New Roman goes
 * to Liberation Serif.
 */
#include "platform/widgets/font_substitutions.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace yx {

void InstallFontSubstitutions()
{
    const QStringList serif = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList sans = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList times = {QStringLiteral("Liberation Serif")};
    // The names are UTF-8 source text, hence fromUtf8.
    for (const char *name : {"宋体", "SimSun", "新宋体", "NSimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(name), serif);
    for (const char *name : {"黑体", "SimHei"})
        QFont::insertSubstitutions(QString::fromUtf8(name), sans);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), times);
}

} // namespace yx
