#pragma once
// The store never shows anything: a reader hands back the messages (GBK texts) that the caller
// shows to the user through the message box, in order.
#include <string>
#include <vector>

namespace yx {

using Messages = std::vector<std::string>;

// The texts the store reports (GBK).
const std::string &MsgOpenDataFailed();         // a required data file cannot be opened
const std::string &MsgOpenPageImagesFailed();   // BANTU.IDX missing or unopenable
const std::string &MsgOpenIllustrationsFailed(); // TUBIAO.IDX/CNT missing or unopenable
const std::string &MsgReadDataFailed();         // an article body cannot be read
// A page-image content file exists but cannot be opened; path is the file's full path (UTF-8).
std::string MsgOpenFileFailed(const std::string &path);

} // namespace yx
