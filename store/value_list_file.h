#pragma once
// The value-list files (QIHAO.SI, ZQIHAO.SI, BANHAO.SI, ZUOZHE.SI): records of a key, a count
// and that many article numbers, in ascending order of key.
#include "store/byte_array.h"

#include <string>

namespace yx {

// The keys in file order, from decoded bytes; stops at the first record whose head is not
// whole (its articles may run short: the key still counts).
IntegerArray ParseValueKeys(const ByteArray &decoded);

// The keys of the zlib-coded file at path; empty when it is missing or undecodable.
IntegerArray LoadValueKeys(const std::string &path);

} // namespace yx
