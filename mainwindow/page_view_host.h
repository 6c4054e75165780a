#pragma once
// The control the printed-page tab shows its page documents in.
class QMenu;
class QWidget;

namespace yx {

// A page-document view inside parent with popup as its context menu; null when it cannot be made.
QWidget *CreatePageView(QWidget *parent, QMenu *popup);

} // namespace yx
