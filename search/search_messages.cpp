/*
 * Builds each user message once, converting it to GBK on the first call and returning that string
 * afterwards.
 */
#include "search/search_messages.h"

#include "platform/gbk_codec.h"

namespace yx {

const std::string &DictionaryMissingMessage()
{
    static const std::string text = Gbk("重要文件打开错误，无法继续全文检索");
    return text;
}

const std::string &NothingFoundMessage()
{
    static const std::string text = Gbk("没有符合检索条件的文章！");
    return text;
}

} // namespace yx
