/*
 * Builds the section tree from declared sections and from the section paths of articles. For each
 * article it then records that path as child indexes and joins the captions along it. A TTrieNode
 * tree grows first, keyed by name at each level so children keep the order they were first named
 * in; ToCatalogue then copies it into TCatalogueNode values, and the caption pass follows the
 * recorded indexes through those copies.
 */
#include "tools/mkdisc/lib/section_catalogue.h"

#include "platform/gbk_codec.h"

#include <memory>
#include <unordered_map>

namespace yx::mkdisc {

namespace {

// The tree while it grows: children in order of first mention, found by name in constant time.
struct TTrieNode
{
    std::string name;
    std::string text;
    IntegerArray articles;
    std::vector<std::unique_ptr<TTrieNode>> children;
    std::unordered_map<std::string, std::size_t> index;
};

// Walks (and extends) the tree along path; fills the child indexes when asked.
TTrieNode &Insert(TTrieNode &root, const std::vector<std::string> &path, IntegerArray *indexes)
{
    TTrieNode *node = &root;
    for (const std::string &name : path) {
        auto it = node->index.find(name);
        if (it == node->index.end()) {
            // A new name takes the next child position, stored in index before the child is
            // appended so both stay in step: the third new name at a level gets index 2.
            it = node->index.emplace(name, node->children.size()).first;
            node->children.push_back(std::make_unique<TTrieNode>());
            node->children.back()->name = name;
        }
        if (indexes)
            indexes->push_back(static_cast<std::int32_t>(it->second));
        node = node->children[it->second].get();
    }
    return *node;
}

TCatalogueNode ToCatalogue(const TTrieNode &trie)
{
    TCatalogueNode node;
    node.caption = trie.name;
    node.text = trie.text;
    node.articles = trie.articles;
    for (const auto &child : trie.children)
        node.children.push_back(ToCatalogue(*child));
    return node;
}

} // namespace

TSectionCatalogue BuildSectionCatalogue(const TDiscSource &source)
{
    TTrieNode root;
    // Every declared section and every article path goes in before any article is placed. The
    // subsection check below therefore sees children added by sections or articles that come later
    // in the source, not only by earlier ones.
    for (const TSourceSection &section : source.sections)
        Insert(root, section.path, nullptr).text = section.description;
    for (const TSourceArticle &article : source.articles)
        if (!article.sectionPath.empty())
            Insert(root, article.sectionPath, nullptr);

    TSectionCatalogue catalogue;
    catalogue.articlePaths.resize(source.articles.size());
    for (std::size_t a = 0; a < source.articles.size(); ++a) {
        const TSourceArticle &article = source.articles[a];
        // Articles without a section keep an empty path and, below, an empty caption string.
        if (article.sectionPath.empty())
            continue;
        TTrieNode &node = Insert(root, article.sectionPath, &catalogue.articlePaths[a]);
        if (!node.children.empty()) {
            std::string path;
            for (const std::string &name : article.sectionPath)
                path += (path.empty() ? "" : "/") + Utf8FromGbk(name);
            article.place.Fail("section \"" + path + "\" has subsections; put the article into one of them");
        }
        node.articles.push_back(static_cast<std::int32_t>(a));
    }
    for (const auto &child : root.children)
        catalogue.topLevel.push_back(ToCatalogue(*child));

    // Captions along each article's path, joined as the reader joins them for the header.
    catalogue.articleCaptions.resize(source.articles.size());
    for (std::size_t a = 0; a < source.articles.size(); ++a) {
        const std::vector<TCatalogueNode> *level = &catalogue.topLevel;
        std::string joined;
        // Each recorded index picks a child one level further down, starting at the top level. For
        // path {1, 0} the caption of top-level node 1 and the caption of its first child are
        // joined with a space.
        for (const std::int32_t index : catalogue.articlePaths[a]) {
            const TCatalogueNode &node = (*level)[static_cast<std::size_t>(index)];
            joined += (joined.empty() ? "" : " ") + StoredCaption(node);
            level = &node.children;
        }
        catalogue.articleCaptions[a] = std::move(joined);
    }
    return catalogue;
}

} // namespace yx::mkdisc
