#pragma once
// The value pickers the search form's buttons open: a list picker for issues, running issues,
// pages and authors, and a tree picker for sections. Until they arrive each answers as a
// cancelled dialog (2), so the button handlers around them stay as they will be.
#include "search/condition_format.h"
#include "search/search_list.h"
#include "store/byte_array.h"

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace yx {

struct TDataTreeNode;

inline constexpr int kPickerConfirmed = 1;
inline constexpr int kPickerCancelled = 2;

// values and logic hold the picked list on entry and, when confirmed (1), on return.
// allowedOperators: bit set of the logic values offered (1 并且, 2 或者, 4 与非, 8 区间).
inline int SelectFromList(QWidget * /*parent*/, const TValueTable & /*table*/, IntegerArray & /*values*/,
                          TLogicList & /*logic*/, const QString & /*caption*/, int /*allowedOperators*/)
{
    return kPickerCancelled;
}

inline int SelectFromTree(QWidget * /*parent*/, const TDataTreeNode * /*sectionTree*/,
                          std::vector<std::string> & /*values*/, TLogicList & /*logic*/,
                          const QString & /*caption*/, bool /*fullPath*/)
{
    return kPickerCancelled;
}

} // namespace yx
