#pragma once
// The command line of yunxiu-mkdisc: reads the arguments, builds the disc, prints progress and a
// summary, and turns every failure into a message and a non-zero exit code.
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

namespace yx::mkdisc {

int RunMkdisc(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
int RunMkdisc(const QStringList &arguments, std::ostream &out, std::ostream &err);

} // namespace yx::mkdisc
