#pragma once
// A small, strict XML reader for the exchange formats: elements with their local names (prefix
// dropped), attributes and text, in document order. No DTDs, so no entity expansion to fear.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ztmca {

struct XmlElement {
    std::string Name;  // local name, without a namespace prefix
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::string Text;  // character data directly inside the element, entities decoded
    int Parent = -1;   // index of the enclosing element, -1 for the root

    std::string_view Attribute(std::string_view name) const;
};

// False with "line N: ..." in error when the text is not a well-formed document.
bool ParseXml(std::string_view text, std::vector<XmlElement>& elements, std::string& error);

// The first element of that name among the descendants of element parent (-1: anywhere), or -1.
int FindElement(const std::vector<XmlElement>& elements, std::string_view name, int parent = -1);

}  // namespace ztmca
