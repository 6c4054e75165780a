/*
 * Converts between GBK bytes and Unicode with Qt's string converters; the UTF-8 variants pass
 * through a QString in between.
 */
#include "platform/gbk_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace yx {

QString FromGbk(std::string_view gbk)
{
    // A decoder per call: QStringDecoder keeps state between calls and is not thread-safe.
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

std::string ToGbk(const QString &text)
{
    // As in FromGbk, a new Stateless encoder per call carries nothing over from earlier texts.
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string Utf8FromGbk(std::string_view gbk)
{
    // toStdString gives the UTF-8 bytes of the decoded text.
    return FromGbk(gbk).toStdString();
}

std::string GbkFromUtf8(std::string_view utf8)
{
    return ToGbk(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

} // namespace yx
