/*
 * Validates a media type in one left-to-right pass over a shared position. The readers take that
 * position by reference and move it past what they accept, and the main function chains them in
 * grammar order, giving up at the first mismatch.
 */
#include "transfer/media_type.h"

namespace parlune::transfer {

namespace {

bool isTokenChar(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')) return true;
    return QStringView(u"!#$%&'*+-.^_`|~").contains(c);
}

bool isOptionalWhiteSpace(QChar c) {
    return c == u' ' || c == u'\t';
}

// Reads a token at `pos`; false when there is none.
bool readToken(QStringView text, qsizetype& pos) {
    const qsizetype start = pos;
    while (pos < text.size() && isTokenChar(text[pos])) ++pos;
    return pos > start;
}

// A backslash takes the next character with it, so the inner quote in "a\"b" does not end the
// string. Running out of text before the closing quote is a failure.
bool readQuotedString(QStringView text, qsizetype& pos) {
    if (pos >= text.size() || text[pos] != u'"') return false;
    ++pos;
    while (pos < text.size()) {
        const char16_t u = text[pos].unicode();
        if (u == u'"') {
            ++pos;
            return true;
        }
        if (u == u'\\') {
            ++pos;
            if (pos >= text.size()) return false;
            const char16_t escaped = text[pos].unicode();
            if (escaped != u'\t' && (escaped < 0x20 || escaped > 0x7E)) return false;
        } else if (u != u'\t' && (u < 0x20 || u > 0x7E)) {
            return false;
        }
        ++pos;
    }
    return false;
}

}  // namespace

bool isValidMediaType(QStringView text) {
    qsizetype pos = 0;
    if (!readToken(text, pos)) return false;
    if (pos >= text.size() || text[pos] != u'/') return false;
    ++pos;
    if (!readToken(text, pos)) return false;

    while (true) {
        while (pos < text.size() && isOptionalWhiteSpace(text[pos])) ++pos;
        // Blanks are allowed before a semicolon but not at the end: "a/b ;c=d" passes, "a/b " does
        // not.
        if (pos == text.size()) return !isOptionalWhiteSpace(text.back());
        if (text[pos] != u';') return false;
        ++pos;
        while (pos < text.size() && isOptionalWhiteSpace(text[pos])) ++pos;
        if (!readToken(text, pos)) return false;
        if (pos >= text.size() || text[pos] != u'=') return false;
        ++pos;
        // A failed readToken leaves the position unmoved, so readQuotedString starts at the same
        // character. An empty value fails both.
        if (!readToken(text, pos) && !readQuotedString(text, pos)) return false;
    }
}

}  // namespace parlune::transfer
