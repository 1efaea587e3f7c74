/*
 * Holds an XML tree in reference-counted nodes, converts text to and from its escaped form, and
 * writes a tree out as XML. An XMLNode is a handle: copies share one XMLNodeData, and the last
 * handle to go deletes it. The Add methods take over strings allocated with malloc and record each
 * item in its own list and in a common order list. createXMLString walks that order through
 * WriteNode and WriteContents, which call each other for nested elements.
 */
#include "lib/XMLNode.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "lib/UTF8.h"
#include "lib/XMLChars.h"

using xml::IsSpace;
using xml::SameName;

// Owns its name, texts, clear values and attribute strings, and releases them with free, so they
// must come from malloc, as those of stringDup do. Each handle in pChild counts as one reference
// to that child.
struct XMLNode::XMLNodeData {
  char* lpszName = nullptr;
  bool isDeclaration = false;
  // A counted link upwards would form a ring with the parent's handle in pChild, and neither count
  // could reach zero.
  XMLNodeData* pParent = nullptr;  // not counted
  std::vector<XMLNode> pChild;
  std::vector<char*> pText;
  std::vector<XMLClear> pClear;
  std::vector<XMLAttribute> pAttribute;
  // Unpacked with / 4 and % 4, so the type values must stay within 0 to 3. The index refers to the
  // list of that type.
  std::vector<int> pOrder;  // index * 4 + XMLElementType, in document order
  // Starts at 1 for the handle that creates the data.
  int ref_count = 1;

  ~XMLNodeData() {
    for (XMLNode& child : pChild) {
      // A child may live on through a handle held elsewhere; without this its pParent would point
      // to deleted data.
      if (child.d != nullptr) child.d->pParent = nullptr;
    }
    pChild.clear();
    for (char* t : pText) std::free(t);
    // Only the value is owned. The open and close tags are borrowed pointers that must outlive the
    // node.
    for (XMLClear& c : pClear) std::free(c.lpszValue);
    for (XMLAttribute& a : pAttribute) {
      std::free(a.lpszName);
      std::free(a.lpszValue);
    }
    std::free(lpszName);
  }
};

XMLNode XMLNode::emptyXMLNode;
bool XMLNode::GlobalError = false;

// A negative len means the whole string; otherwise source must have len readable bytes. The caller
// frees the copy.
char* stringDup(const char* source, int len) {
  if (source == nullptr) return nullptr;
  const size_t n = len < 0 ? std::strlen(source) : static_cast<size_t>(len);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, source, n);
  copy[n] = '\0';
  return copy;
}

// ---- entities -------------------------------------------------------------

namespace {

struct Entity {
  const char* name;  // without '&' and ';'
  char c;
};
constexpr Entity kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};

// Decodes "&#123;" or "&#x7B;" at s (len bytes available) into out; returns
// the bytes used, 0 when it is no valid reference.
size_t DecodeNumericReference(const char* s, size_t len, char* out, size_t& outLength) {
  // The shortest reference, such as "&#1;", has four bytes.
  if (len < 4 || s[0] != '&' || s[1] != '#') return 0;
  size_t i = 2;
  const bool hex = s[i] == 'x' || s[i] == 'X';
  if (hex) ++i;
  unsigned long value = 0;
  const size_t digitsStart = i;
  for (; i < len && s[i] != ';'; ++i) {
    int d;
    const char c = s[i];
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return 0;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
    // Testing after every digit also keeps value from overflowing on a long run of digits.
    if (value > 0x10FFFF) return 0;
  }
  // Surrogates are halves of UTF-16 pairs, not characters.
  if (i == digitsStart || i >= len || value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  // For "&#x20AC;" three bytes are written and the return value is 8, the semicolon included.
  outLength = static_cast<size_t>(UnicodeToUTF8(static_cast<unsigned>(value), out) - out);
  return i + 1;
}

}  // namespace

// Returns a new string that the caller frees. A negative len means up to the terminator.
char* fromXMLString(const char* s, int len) {
  if (s == nullptr) return nullptr;
  if (len < 0) len = static_cast<int>(std::strlen(s));
  // Decoding never makes a text longer than its source.
  char* result = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
  if (result == nullptr) return nullptr;
  char* out = result;
  for (int i = 0; i < len;) {
    if (s[i] != '&') {
      *out++ = s[i++];
      continue;
    }
    bool decoded = false;
    for (const Entity& e : kEntities) {
      const int n = static_cast<int>(std::strlen(e.name));
      // i + 1 + n is where the semicolon must stand, and it has to lie inside len. For "&lt;" at i
      // = 0 that is index 3, and i then advances by 4. Names match in either case.
      if (i + 1 + n < len && strncasecmp(s + i + 1, e.name, static_cast<size_t>(n)) == 0 &&
          s[i + 1 + n] == ';') {
        *out++ = e.c;
        i += n + 2;
        decoded = true;
        break;
      }
    }
    if (!decoded) {
      size_t written = 0;
      const size_t used = DecodeNumericReference(s + i, static_cast<size_t>(len - i), out, written);
      // A bare '&' or an unknown entity name ends up here as well. One bad reference discards the
      // whole text and raises the flag shared by all trees.
      if (used == 0) {
        std::free(result);
        XMLNode::GlobalError = true;
        return nullptr;
      }
      out += written;
      i += static_cast<int>(used);
    }
  }
  *out = '\0';
  return result;
}

namespace {

// Null means the character is written as it is. Both quote characters are covered, so one encoding
// serves texts and attribute values.
const char* EncodingOf(char c) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
  }
}

void AppendEncoded(std::string& out, const char* source) {
  if (source == nullptr) return;
  for (; *source != '\0'; ++source) {
    const char* e = EncodingOf(*source);
    if (e != nullptr) out += e;
    else out += *source;
  }
}

}  // namespace

// Length of the encoded text without terminator: "a<b" gives 6. It must agree with what
// toXMLString writes, since toXMLStringFast sizes its buffer by it.
int lengthXMLString(const char* source) {
  if (source == nullptr) return 0;
  int n = 0;
  for (; *source != '\0'; ++source) {
    const char* e = EncodingOf(*source);
    n += e != nullptr ? static_cast<int>(std::strlen(e)) : 1;
  }
  return n;
}

char* toXMLString(char* dest, size_t size, const char* source) {
  if (dest == nullptr || size == 0) return dest;
  size_t n = 0;
  for (; source != nullptr && *source != '\0'; ++source) {
    const char* e = EncodingOf(*source);
    const size_t length = e != nullptr ? std::strlen(e) : 1;
    // Keeps a byte for the terminator and never splits an entity. With size 5, "a<" stops after
    // "a", because 1 + 4 leaves no room.
    if (n + length >= size) break;
    if (e != nullptr) std::memcpy(dest + n, e, length);
    else dest[n] = *source;
    n += length;
  }
  dest[n] = '\0';
  return dest;
}

// The caller frees the result; a null source gives an empty string.
char* toXMLString(const char* source) {
  std::string out;
  AppendEncoded(out, source);
  return stringDup(out.c_str(), static_cast<int>(out.size()));
}

// Reuses one buffer over many calls and enlarges it only when needed. *dest must be null or come
// from malloc, and the caller frees it in the end.
char* toXMLStringFast(char** dest, int* destSz, const char* source) {
  const int needed = lengthXMLString(source) + 1;
  if (*dest == nullptr || *destSz < needed) {
    char* bigger = static_cast<char*>(std::realloc(*dest, static_cast<size_t>(needed)));
    // After a failed realloc the old block is still valid, so *dest and *destSz are left alone.
    if (bigger == nullptr) return nullptr;
    *dest = bigger;
    *destSz = needed;
  }
  return toXMLString(*dest, static_cast<size_t>(*destSz), source);
}

// ---- handles --------------------------------------------------------------

XMLNode::XMLNode(XMLNodeData* data) : d(data) {}

// Takes over lpszName. With a parent the new data ends up with two references, one for this handle
// and one for the entry in pChild.
XMLNode::XMLNode(XMLNode* pParent, char* lpszName, int isDeclaration) : d(new XMLNodeData) {
  d->lpszName = lpszName;
  d->isDeclaration = isDeclaration != 0;
  if (pParent != nullptr && pParent->d != nullptr) {
    d->pParent = pParent->d;
    // The constructor from a data pointer adopts a reference without counting it, so the count is
    // raised first.
    ++d->ref_count;  // the parent's reference
    // Must come before the push to pChild: the size at this moment is the index the child will
    // get. The Add methods below depend on the same order.
    pParent->d->pOrder.push_back(static_cast<int>(pParent->d->pChild.size()) * 4 + eNodeChild);
    pParent->d->pChild.push_back(XMLNode(d));
  }
}

XMLNode::XMLNode(const XMLNode& other) : d(other.d) {
  if (d != nullptr) ++d->ref_count;
}

XMLNode& XMLNode::operator=(const XMLNode& other) {
  // Raised before the old data is released, so that assigning a handle to itself cannot drop the
  // count to zero.
  if (other.d != nullptr) ++other.d->ref_count;
  XMLNodeData* old = d;
  // Read before the delete below, because other may itself lie in the pChild list of the old node.
  d = other.d;
  if (old != nullptr && --old->ref_count == 0) delete old;
  return *this;
}

XMLNode::~XMLNode() {
  // Deleting the data clears its pChild, so a whole subtree goes unless handles elsewhere still
  // hold parts of it.
  if (d != nullptr && --d->ref_count == 0) delete d;
}

// ---- reading the tree -----------------------------------------------------

const char* XMLNode::getName() const { return d ? d->lpszName : nullptr; }
bool XMLNode::isDeclaration() const { return d && d->isDeclaration; }
int XMLNode::nChildNode() const { return d ? static_cast<int>(d->pChild.size()) : 0; }
int XMLNode::nText() const { return d ? static_cast<int>(d->pText.size()) : 0; }
int XMLNode::nClear() const { return d ? static_cast<int>(d->pClear.size()) : 0; }
int XMLNode::nAttribute() const { return d ? static_cast<int>(d->pAttribute.size()) : 0; }
int XMLNode::nElement() const { return d ? static_cast<int>(d->pOrder.size()) : 0; }

// Counts direct children only; a child without a name matches nothing.
int XMLNode::nChildNode(const char* name) const {
  if (!d || name == nullptr) return 0;
  int n = 0;
  for (const XMLNode& c : d->pChild) n += SameName(c.d->lpszName, name);
  return n;
}

XMLNode XMLNode::getChildNode(int i) const {
  if (!d || i < 0 || i >= nChildNode()) return emptyXMLNode;
  // The copy shares the child's data, so changes made through it show in the tree.
  return d->pChild[static_cast<size_t>(i)];
}

// *pos is a cursor: start it at 0 and pass it again for the next match. With children a, b, a, a
// search for "a" sets it to 1, then to 3, and the third call returns the empty node with *pos
// unchanged.
XMLNode XMLNode::getChildNode(const char* name, int* pos) const {
  if (!d || name == nullptr) return emptyXMLNode;
  int i = pos != nullptr ? *pos : 0;
  for (; i >= 0 && i < nChildNode(); ++i) {
    if (SameName(d->pChild[static_cast<size_t>(i)].d->lpszName, name)) {
      if (pos != nullptr) *pos = i + 1;
      return d->pChild[static_cast<size_t>(i)];
    }
  }
  return emptyXMLNode;
}

XMLNode XMLNode::getChildNode(const char* name, int j) const {
  if (!d || name == nullptr || j < 0) return emptyXMLNode;
  for (const XMLNode& c : d->pChild) {
    // j counts down only on a matching name, because && skips the decrement otherwise. In a, b, a,
    // asking for "a" with j = 1 returns the third child.
    if (SameName(c.d->lpszName, name) && j-- == 0) return c;
  }
  return emptyXMLNode;
}

// Uses *pos as the child search does. The string still belongs to the node and must not be freed.
const char* XMLNode::getAttribute(const char* name, int* pos) const {
  if (!d || name == nullptr) return nullptr;
  int i = pos != nullptr ? *pos : 0;
  for (; i >= 0 && i < nAttribute(); ++i) {
    const XMLAttribute& a = d->pAttribute[static_cast<size_t>(i)];
    if (SameName(a.lpszName, name)) {
      if (pos != nullptr) *pos = i + 1;
      return a.lpszValue;
    }
  }
  return nullptr;
}

const char* XMLNode::getAttribute(const char* name, int j) const {
  if (!d || name == nullptr || j < 0) return nullptr;
  for (const XMLAttribute& a : d->pAttribute) {
    if (SameName(a.lpszName, name) && j-- == 0) return a.lpszValue;
  }
  return nullptr;
}

// Tells an attribute stored with a null value from a missing one; getAttribute by name returns
// null for both.
bool XMLNode::isAttributeSet(const char* name) const {
  if (!d || name == nullptr) return false;
  for (const XMLAttribute& a : d->pAttribute) {
    if (SameName(a.lpszName, name)) return true;
  }
  return false;
}

XMLAttribute XMLNode::getAttribute(int i) const {
  if (!d || i < 0 || i >= nAttribute()) return {nullptr, nullptr};
  return d->pAttribute[static_cast<size_t>(i)];
}

const char* XMLNode::getText(int i) const {
  if (!d || i < 0 || i >= nText()) return nullptr;
  return d->pText[static_cast<size_t>(i)];
}

XMLClear XMLNode::getClear(int i) const {
  if (!d || i < 0 || i >= nClear()) return {nullptr, nullptr, nullptr};
  return d->pClear[static_cast<size_t>(i)];
}

// Visits children, attributes, texts and clear items by their position in the order they were
// added. An index out of range gives type eNodeNULL.
XMLNodeContents XMLNode::enumContents(int i) const {
  XMLNodeContents c{eNodeNULL, XMLNode(), {nullptr, nullptr}, nullptr, {nullptr, nullptr, nullptr}};
  if (!d || i < 0 || i >= nElement()) return c;
  const int entry = d->pOrder[static_cast<size_t>(i)];
  // An entry of 9 splits into index 2 and type value 1.
  const int index = entry / 4;
  c.type = static_cast<XMLElementType>(entry % 4);
  switch (c.type) {
    case eNodeChild: c.child = getChildNode(index); break;
    case eNodeAttribute: c.attrib = getAttribute(index); break;
    case eNodeText: c.text = getText(index); break;
    case eNodeClear: c.clear = getClear(index); break;
    default: break;
  }
  return c;
}

XMLNode XMLNode::getParentNode() const {
  if (!d || d->pParent == nullptr) return emptyXMLNode;
  // Counted by hand, since the handle built next adopts the reference and gives it up when
  // destroyed.
  ++d->pParent->ref_count;
  return XMLNode(d->pParent);
}

// ---- building -------------------------------------------------------------

XMLNode XMLNode::AddChild(char* lpszName, int isDeclaration) {
  // On this return the name has not been taken over and still belongs to the caller. The same
  // holds for the strings in the other Add methods.
  if (!d || lpszName == nullptr) return emptyXMLNode;
  XMLNode child(this, lpszName, isDeclaration);
  return child;
}

XMLAttribute* XMLNode::AddAttribute(char* lpszName, char* lpszValue) {
  if (!d || lpszName == nullptr) return nullptr;
  d->pOrder.push_back(static_cast<int>(d->pAttribute.size()) * 4 + eNodeAttribute);
  d->pAttribute.push_back({lpszName, lpszValue});
  // The pointer leads into the vector and may become invalid when another attribute is added.
  return &d->pAttribute.back();
}

const char* XMLNode::AddText(char* lpszValue) {
  if (!d || lpszValue == nullptr) return nullptr;
  d->pOrder.push_back(static_cast<int>(d->pText.size()) * 4 + eNodeText);
  d->pText.push_back(lpszValue);
  return lpszValue;
}

XMLClear* XMLNode::AddClear(char* lpszValue, const char* lpszOpen, const char* lpszClose) {
  if (!d || lpszValue == nullptr) return nullptr;
  d->pOrder.push_back(static_cast<int>(d->pClear.size()) * 4 + eNodeClear);
  // Takes over lpszValue but stores the two tags as plain pointers.
  d->pClear.push_back({lpszOpen, lpszValue, lpszClose});
  return &d->pClear.back();
}

// ---- writing --------------------------------------------------------------

namespace {

// Format 0 suppresses both tabs and line feeds, which puts the markup on one line.
void Indent(std::string& out, int nFormat, int level) {
  if (nFormat != 0) out.append(static_cast<size_t>(level > 0 ? level : 0), '\t');
}

void EndLine(std::string& out, int nFormat) {
  if (nFormat != 0) out += '\n';
}

// Declared ahead because WriteContents and WriteNode are mutually recursive.
void WriteNode(std::string& out, const XMLNode& node, int nFormat, int level);

// The reader skips blanks before a text and drops those after it: blanks at
// the ends (from character references) are written as references again.
void AppendText(std::string& out, const char* text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  size_t first = 0, last = length;
  while (first < length && IsSpace(text[first])) ++first;
  while (last > first && IsSpace(text[last - 1])) --last;
  // Writes the decimal code, so " a " becomes "&#32;a&#32;".
  auto reference = [&](char c) { out += "&#" + std::to_string(static_cast<int>(c)) + ";"; };
  // In a text of blanks alone, first reaches length and last stays there, so this loop writes it
  // all and the one at the end writes nothing.
  for (size_t i = 0; i < first; ++i) reference(text[i]);
  const std::string middle(text + first, last - first);
  AppendEncoded(out, middle.c_str());
  for (size_t i = last; i < length; ++i) reference(text[i]);
}

void WriteContents(std::string& out, const XMLNode& node, int nFormat, int level) {
  for (int i = 0; i < node.nElement(); ++i) {
    const XMLNodeContents c = node.enumContents(i);
    switch (c.type) {
      case eNodeChild: WriteNode(out, c.child, nFormat, level); break;
      case eNodeText:
        Indent(out, nFormat, level);
        AppendText(out, c.text);
        EndLine(out, nFormat);
        break;
      case eNodeClear:
        Indent(out, nFormat, level);
        // Clear items go out unencoded between their tags.
        out += c.clear.lpszOpenTag ? c.clear.lpszOpenTag : "";
        out += c.clear.lpszValue ? c.clear.lpszValue : "";
        out += c.clear.lpszCloseTag ? c.clear.lpszCloseTag : "";
        EndLine(out, nFormat);
        break;
      // Attributes also stand in the order list; they are passed over because WriteNode has put
      // them in the start tag.
      default: break;
    }
  }
}

void WriteNode(std::string& out, const XMLNode& node, int nFormat, int level) {
  const char* name = node.getName();
  if (name == nullptr) {  // the parser's nameless root
    WriteContents(out, node, nFormat, level);
    return;
  }
  Indent(out, nFormat, level);
  out += node.isDeclaration() ? "<?" : "<";
  out += name;
  for (int i = 0; i < node.nAttribute(); ++i) {
    const XMLAttribute a = node.getAttribute(i);
    if (a.lpszName == nullptr || *a.lpszName == '\0') continue;
    out += ' ';
    out += a.lpszName;
    out += "=\"";
    // A null value is written as an empty one, name="".
    AppendEncoded(out, a.lpszValue);
    out += '"';
  }
  // Attributes are left out of the sum, unlike in nElement, so that an element with attributes
  // alone still gets the short form "/>".
  const bool hasContents = node.nChildNode() + node.nText() + node.nClear() > 0;
  // A declaration has no end tag, so its contents follow it directly, one level deeper.
  if (node.isDeclaration()) {
    out += "?>";
    EndLine(out, nFormat);
    WriteContents(out, node, nFormat, level + 1);
    return;
  }
  if (!hasContents) {
    out += "/>";
    EndLine(out, nFormat);
    return;
  }
  out += '>';
  EndLine(out, nFormat);
  WriteContents(out, node, nFormat, level + 1);
  Indent(out, nFormat, level);
  out += "</";
  out += name;
  out += '>';
  EndLine(out, nFormat);
}

}  // namespace

// The caller frees the result. The size excludes the terminator and is 0 for an empty handle.
char* XMLNode::createXMLString(int nFormat, int* pnSize) const {
  if (pnSize != nullptr) *pnSize = 0;
  if (!d) return nullptr;
  std::string out;
  WriteNode(out, *this, nFormat, 0);
  if (pnSize != nullptr) *pnSize = static_cast<int>(out.size());
  return stringDup(out.c_str(), static_cast<int>(out.size()));
}
