/*
 * Appends blocks of content markup to one string. Paragraphs end with a line feed, while line
 * blocks and unruled tables are enclosed by their marker byte, with line feeds only between lines.
 */
#include "tools/mkdisc/lib/content_writer.h"

namespace yx::mkdisc {

void TContentWriter::AddParagraph(const std::string &text)
{
    if (text.empty())
        return;
    m_text += text;
    m_text += kParagraphEnd;
}

void TContentWriter::AddLines(TLineBlockKind kind, const std::vector<std::string> &lines)
{
    // The kind's value is itself the opening and closing byte; an empty list gives just the two
    // markers.
    const char marker = static_cast<char>(kind);
    m_text += marker;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_text += kParagraphEnd;
        m_text += lines[i];
    }
    m_text += marker;
}

void TContentWriter::AddUnruledTable(const std::vector<std::string> &lines)
{
    m_text += kUnruledTableMarker;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_text += kParagraphEnd;
        m_text += lines[i].empty() ? std::string(" ") : lines[i];
    }
    m_text += kUnruledTableMarker;
}

void TContentWriter::AddReference(char marker, int illustrationNumber)
{
    m_text += marker;
    m_text += std::to_string(illustrationNumber);
    m_text += marker;
}

} // namespace yx::mkdisc
