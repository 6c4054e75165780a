/*
 * Converts GBK disc text to UTF-8 JSON strings and hit ranges to [x, y] pairs, and dumps values
 * compactly.
 */
#include "tools/cli/cli_json.h"

#include "platform/gbk_codec.h"

namespace yx::cli {

std::string Utf8(std::string_view gbk)
{
    return Utf8FromGbk(gbk);
}

Json Utf8List(const std::vector<std::string> &gbk)
{
    Json list = Json::array();
    for (const std::string &s : gbk)
        list.push_back(Utf8(s));
    return list;
}

Json HitList(const TPointList &hits)
{
    Json list = Json::array();
    for (const HighlightRange &h : hits)
        list.push_back(Json::array({h.x, h.y}));
    return list;
}

Json HitLists(const std::vector<TPointList> &hits)
{
    Json list = Json::array();
    for (const TPointList &h : hits)
        list.push_back(HitList(h));
    return list;
}

std::string Dump(const Json &value)
{
    // An indent of -1 gives compact output. ensure_ascii false keeps non-ASCII text as is. The
    // replace handler puts U+FFFD in place of invalid UTF-8 rather than throwing.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace yx::cli
