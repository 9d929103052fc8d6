/*
 * Parses XML text in one forward pass into a flat vector of elements in document order, each
 * pointing to its enclosing element by index. Reader walks the text with a single position: Run
 * finds each '<', hands the text before it to Characters, then skips processing instructions and
 * comments, appends CDATA, or calls StartTag or EndTag. A stack of open element indices decides
 * where text goes and which end tag must match. Fail records the line of the current position and
 * stops the parse. ParseXml wraps one Reader run, and FindElement searches the result by local
 * name and ancestry.
 */
#include "formats/xml_reader.h"

#include <algorithm>
#include <cstdint>

#include "formats/exchange_text.h"

namespace ztmca {

namespace {

// Caps on nesting and on the total element count; StartTag refuses the element that would pass
// either one, so an oversized or deeply nested file fails instead of growing the stack and the
// vector without bound.
constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kMaxElements = 200000;

// Bytes at or above 0x80 count as name characters, so multibyte UTF-8 names pass through whole and
// unchecked; ':' is accepted so prefixed names are read in one piece and split later by Local.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Chooses one to four UTF-8 bytes by range; Decode only passes values it has already limited to
// 1..0x10FFFF outside the surrogates. E.g. 0xE9 is below 0x800, giving 0xC0|3 = 0xC3 and 0x80|0x29
// = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Holds the state of one parse: the text, the caller's output vector and error string, the read
// position and the stack of open elements; ParseXml builds one per call.
class Reader {
public:
    Reader(std::string_view text, std::vector<XmlElement>& elements, std::string& error)
        : text_(text), elements_(elements), error_(error) {}

    // Succeeds only when exactly one root element was read and closed. Each turn handles the text
    // up to the next '<', then one markup construct; once no '<' remains, the rest goes to
    // Characters, so trailing non-blank text is refused.
    bool Run() {
        elements_.clear();
        // Three leading marker bytes, when present, are skipped so they are not taken as text
        // outside the root.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        bool rootSeen = false;
        while (pos_ < text_.size()) {
            const std::size_t lt = text_.find('<', pos_);
            const std::string_view chars = text_.substr(pos_, lt == std::string_view::npos ? text_.npos : lt - pos_);
            if (!Characters(chars)) return false;
            if (lt == std::string_view::npos) break;
            pos_ = lt;
            if (Starts("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (Starts("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (Starts("<![CDATA[")) {
                // Nine is the length of "<![CDATA["; after SkipPast, pos_ is just past "]]>", so
                // pos_ - 3 - start is the content length, appended without entity decoding.
                const std::size_t start = pos_ + 9;
                if (!SkipPast("]]>")) return false;
                if (stack_.empty()) return Fail("character data outside the root element");
                elements_[static_cast<std::size_t>(stack_.back())].Text.append(text_.substr(start, pos_ - 3 - start));
            } else if (Starts("<!")) {
                return Fail("document type declarations are not read");
            } else if (Starts("</")) {
                if (!EndTag()) return false;
            } else {
                // A start tag with nothing open after a root was already seen would begin a second
                // top-level element.
                if (stack_.empty() && rootSeen) return Fail("a second root element");
                rootSeen = true;
                if (!StartTag()) return false;
            }
        }
        if (!stack_.empty()) return Fail("element <" + elements_[static_cast<std::size_t>(stack_.back())].Name + "> not closed");
        if (!rootSeen) return Fail("no root element");
        return true;
    }

private:
    // Counts the newlines before the position to give a one-based line; the min keeps the count
    // inside the text. Always returns false so callers can return Fail(...) directly.
    bool Fail(const std::string& what) {
        const std::size_t at = std::min(pos_, text_.size());
        const std::size_t line = static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
        error_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    bool Starts(std::string_view s) const { return text_.substr(pos_).starts_with(s); }
    // Moves pos_ just past the next occurrence of end; when it is absent the parse fails and pos_
    // is left where it was.
    bool SkipPast(std::string_view end) {
        const std::size_t at = text_.find(end, pos_);
        if (at == std::string_view::npos) return Fail("\"" + std::string(end) + "\" missing");
        pos_ = at + end.size();
        return true;
    }
    // Takes the longest run of name characters from pos_; an empty view means no name was there,
    // which the callers check.
    std::string_view Name() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    void Spaces() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    }
    // Keeps what follows the last colon, so "a:b:c" gives "c"; a name without a colon is kept
    // whole. Element and attribute names are stored, and end tags compared, in this form.
    static std::string Local(std::string_view name) {
        const std::size_t colon = name.rfind(':');
        return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
    }

    // Appends raw to out with the five predefined entities and numeric references replaced. A bare
    // '<', or an unknown, unterminated or out-of-range reference, fails the parse; a ';' more than
    // 12 characters after '&' counts as unterminated, so a stray '&' is never paired with a
    // distant semicolon.
    bool Decode(std::string_view raw, std::string& out) {
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Plain text in one piece: a large spectrum's channel data is one long run.
            const std::size_t special = raw.find_first_of("<&", i);
            out.append(raw.substr(i, special == std::string_view::npos ? raw.npos : special - i));
            if (special == std::string_view::npos) break;
            i = special;
            if (raw[i] == '<') return Fail("\"<\" inside a value");
            const std::size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos || semi - i > 12) return Fail("unterminated entity");
            const std::string_view entity = raw.substr(i + 1, semi - i - 1);
            if (entity == "lt") out += '<';
            else if (entity == "gt") out += '>';
            else if (entity == "amp") out += '&';
            else if (entity == "quot") out += '"';
            else if (entity == "apos") out += '\'';
            else if (entity.starts_with('#')) {
                std::uint32_t code = 0;
                const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
                const std::string_view digits = entity.substr(hex ? 2 : 1);
                if (digits.empty()) return Fail("bad character reference");
                for (const char c : digits) {
                    // Digits are read in base 10, or base 16 after "#x" or "#X"; letters fail in
                    // decimal. For "&#x41;" the digits "41" give 4*16+1 = 0x41.
                    const int d = c >= '0' && c <= '9'                  ? c - '0'
                                  : hex && c >= 'a' && c <= 'f'          ? c - 'a' + 10
                                  : hex && c >= 'A' && c <= 'F'          ? c - 'A' + 10
                                                                         : -1;
                    if (d < 0) return Fail("bad character reference");
                    code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(d);
                    // Checked after every digit, so the value is at most 0x10FFFF before the next
                    // multiply and cannot overflow 32 bits.
                    if (code > 0x10FFFF) return Fail("bad character reference");
                }
                // Zero and the UTF-16 surrogate values are not characters and are refused.
                if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return Fail("bad character reference");
                AppendUtf8(out, code);
            } else {
                return Fail("unknown entity &" + std::string(entity) + ";");
            }
            // i is left on the ';' so the loop's increment resumes just after the entity.
            i = semi;
        }
        return true;
    }

    // Outside every element the text may only be blank; inside, it is decoded into the innermost
    // open element, so text split by child elements or comments is joined into one Text.
    bool Characters(std::string_view chars) {
        if (stack_.empty()) {
            if (!TrimBlanks(chars).empty()) return Fail("text outside the root element");
            return true;
        }
        return Decode(chars, elements_[static_cast<std::size_t>(stack_.back())].Text);
    }

    // Reads a start or empty-element tag from its '<'. The size limits are checked before anything
    // is built. Attributes are read until '>' or "/>", each needing '=' and a quoted, decoded
    // value; duplicate names are all kept and Attribute returns the first.
    bool StartTag() {
        ++pos_;
        const std::string_view name = Name();
        if (name.empty()) return Fail("element without a name");
        if (stack_.size() == kMaxDepth || elements_.size() == kMaxElements) return Fail("document too deep or too large");
        XmlElement element;
        element.Name = Local(name);
        // Parent is the stack top taken before this element is pushed, or -1 for the root.
        element.Parent = stack_.empty() ? -1 : stack_.back();
        for (;;) {
            Spaces();
            if (pos_ >= text_.size()) return Fail("tag <" + element.Name + "> not closed");
            if (Starts("/>") || text_[pos_] == '>') break;
            const std::string_view attribute = Name();
            if (attribute.empty()) return Fail("bad attribute in <" + element.Name + ">");
            Spaces();
            if (pos_ >= text_.size() || text_[pos_] != '=') return Fail("attribute without a value");
            ++pos_;
            Spaces();
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) return Fail("attribute value not quoted");
            const char quote = text_[pos_++];
            // The value runs to the next quote of the same kind, so the other kind may appear
            // inside it.
            const std::size_t end = text_.find(quote, pos_);
            if (end == std::string_view::npos) return Fail("attribute value not closed");
            std::string value;
            if (!Decode(text_.substr(pos_, end - pos_), value)) return false;
            element.Attributes.emplace_back(Local(attribute), std::move(value));
            pos_ = end + 1;
        }
        const bool empty = Starts("/>");
        pos_ += empty ? 2 : 1;
        elements_.push_back(std::move(element));
        // Only elements with content are pushed on the stack; an empty-element tag is complete
        // once stored in the vector.
        if (!empty) stack_.push_back(static_cast<int>(elements_.size()) - 1);
        return true;
    }

    // Skips "</", reads the name and allows blanks before '>'; the local name must equal that of
    // the innermost open element, which is then popped.
    bool EndTag() {
        pos_ += 2;
        const std::string local = Local(Name());
        Spaces();
        if (pos_ >= text_.size() || text_[pos_] != '>') return Fail("end tag not closed");
        if (stack_.empty() || elements_[static_cast<std::size_t>(stack_.back())].Name != local)
            return Fail("end tag </" + local + "> does not match");
        ++pos_;
        stack_.pop_back();
        return true;
    }

    std::string_view text_;
    std::vector<XmlElement>& elements_;
    std::string& error_;
    // The read position in text_; every step only moves it forward.
    std::size_t pos_ = 0;
    // Indices into elements_ of the elements opened and not yet closed, innermost last.
    std::vector<int> stack_;
};

}  // namespace

// Linear search by local name; an absent attribute gives an empty view, the same as an empty
// value.
std::string_view XmlElement::Attribute(std::string_view name) const {
    for (const auto& [key, value] : Attributes)
        if (key == name) return value;
    return {};
}

// Run clears elements first; on failure it keeps the elements read before the error.
bool ParseXml(std::string_view text, std::vector<XmlElement>& elements, std::string& error) {
    return Reader(text, elements, error).Run();
}

// Scans in document order; when parent is given it climbs each candidate's Parent chain to the
// root, so the result is the first match at any depth under parent, and parent itself never
// matches because the climb starts above the candidate.
int FindElement(const std::vector<XmlElement>& elements, std::string_view name, int parent) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].Name != name) continue;
        if (parent < 0) return static_cast<int>(i);
        for (int p = elements[i].Parent; p >= 0; p = elements[static_cast<std::size_t>(p)].Parent)
            if (p == parent) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace ztmca
