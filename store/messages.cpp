/*
 * Builds the store's GBK message texts. The fixed ones are converted once, on first call, into
 * function statics whose references stay valid for the whole run.
 */
#include "store/messages.h"

#include "platform/gbk_codec.h"

namespace yx {

const std::string &MsgOpenDataFailed()
{
    static const std::string text = Gbk("打开数据文件错误，系统不能继续运行。");
    return text;
}

const std::string &MsgOpenPageImagesFailed()
{
    static const std::string text = Gbk("打开版图数据文件错误，您将不能浏览版图。");
    return text;
}

const std::string &MsgOpenIllustrationsFailed()
{
    static const std::string text = Gbk("打开插图数据文件错误，您将不能浏览插图。");
    return text;
}

const std::string &MsgReadDataFailed()
{
    static const std::string text = Gbk("读数据文件错误！");
    return text;
}

std::string MsgOpenFileFailed(const std::string &path)
{
    // The path is converted from UTF-8 to GBK so that the whole text has one encoding.
    return Gbk("打开数据文件 ") + GbkFromUtf8(path) + Gbk(" 错误。");
}

} // namespace yx
