// tree section|date: a catalogue tree as nested JSON. Written node by node without recursion,
// so a tree of any depth can be shown.
#include "platform/gbk_codec.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_json.h"

namespace yx::cli {

namespace {

// The node's fields, ending with the opening of its children list.
void WriteNodeHead(const TDataTreeNode &node, std::ostream &out)
{
    Json fields;
    fields["caption"] = Utf8(node.caption);
    fields["kind"] = node.kind;
    fields["level"] = node.level;
    fields["text"] = Utf8(node.text);
    fields["articles"] = node.list1;
    fields["pages"] = node.list2;
    std::string text = Dump(fields);
    text.pop_back(); // the closing brace: the children follow
    out << text << ",\"children\":[";
}

void WriteTree(const TDataTreeNode &root, std::ostream &out)
{
    const TDataTreeNode *node = &root;
    WriteNodeHead(*node, out);
    while (true) {
        if (node->firstChild) {
            node = node->firstChild.get();
            WriteNodeHead(*node, out);
            continue;
        }
        // Close this node and every ancestor that has no further sibling; never leave the root.
        while (true) {
            out << "]}";
            if (node == &root)
                return;
            if (node->nextSibling) {
                node = node->nextSibling.get();
                out << ',';
                WriteNodeHead(*node, out);
                break;
            }
            node = node->parent;
            if (!node)
                return;
        }
    }
}

} // namespace

void RunTree(const ParsedCommand &command, TDataSet &set, std::ostream &out, std::ostream &err)
{
    const std::string &which = command.arguments.at(0);
    const TDataTreeNode *root = nullptr;
    bool complete = false;
    if (which == "section") {
        root = set.sectionTree.get();
        complete = set.sectionTreeComplete;
    } else if (which == "date") {
        root = set.dateTree.get();
        complete = set.dateTreeComplete;
    } else {
        throw UsageError("tree takes section or date, not " + which);
    }
    if (!root)
        throw CommandError(std::string("no ") + which + " tree: " + (which == "section" ? files::kSectionTree : files::kDateTree)
                           + " is missing or unreadable");
    if (!complete)
        err << "yunxiu-cli: warning: the " << which << " tree file is damaged; showing what could be read\n";
    WriteTree(*root, out);
    out << '\n';
}

} // namespace yx::cli
