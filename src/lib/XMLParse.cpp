// Parsing XML text into an XMLNode tree: the tokens, the tree they build,
// and the entry points that read a text or a file.
#include "lib/XMLNode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "lib/UTF8.h"
#include "lib/XMLChars.h"

using xml::IsSpace;
using xml::SameName;

namespace {

// A section kept raw: the bytes between open and close go into the node as they stand, with no
// entity decoding. The nodes are handed these same pointers, which stay valid because they are
// string literals.
struct ClearTag {
  const char* open;
  const char* close;
};
constexpr ClearTag kClearTags[] = {
    {"<![CDATA[", "]]>"}, {"<PRE>", "</PRE>"}, {"<Script>", "</Script>"}, {"<!--", "-->"}, {"<!DOCTYPE", ">"}};

enum TokenType {
  eTokenText,
  eTokenQuotedText,
  eTokenTagStart,        // <
  eTokenTagEnd,          // >
  eTokenCloseTagStart,   // </
  eTokenEquals,          // =
  eTokenDeclaration,     // <?
  eTokenShortHandClose,  // />
  eTokenClear,
  eTokenEnd,
};

// For a raw section, start is the first byte after the opening marker and length stays 0, as the
// tokenizer has not looked for its end yet.
struct Token {
  TokenType type;
  const char* start;  // text of a text token (inside the quotes when quoted)
  size_t length;
  int clear;  // index in kClearTags
};

// Where the raw section that starts at p closes, or null. A document type's
// internal subset ("[...]") holds declarations with their own '>', in quotes
// and comments too: its section ends at the first '>' outside them.
const char* FindClose(const ClearTag& tag, const char* p) {
  if (std::strcmp(tag.open, "<!DOCTYPE") != 0) return std::strstr(p, tag.close);
  // Counts open '['. In <!DOCTYPE a [<!ENTITY b "c>d">]> the quoted '>' is skipped, the one ending
  // the entity is passed over at depth 1, ']' brings depth back to 0 and the last '>' closes.
  int depth = 0;
  for (; *p != '\0'; ++p) {
    if (*p == '"' || *p == '\'') {
      const char* q = std::strchr(p + 1, *p);
      if (q == nullptr) return nullptr;
      p = q;
    } else if (depth > 0 && std::strncmp(p, "<!--", 4) == 0) {
      const char* q = std::strstr(p + 4, "-->");
      if (q == nullptr) return nullptr;
      // Lands on the '>' of "-->", so the loop's own step moves past the comment. Quotes and
      // brackets inside it, such as a lone apostrophe, are thus not counted.
      p = q + 2;
    } else if (*p == '[') {
      ++depth;
    } else if (*p == ']') {
      // A stray ']' is ignored: a negative depth would keep the final '>' from matching.
      if (depth > 0) --depth;
    } else if (*p == '>' && depth == 0) {
      return p;
    }
  }
  return nullptr;
}

// A cursor over zero-terminated text that it doesn't own. Each Next() moves pos past the token it
// returns and there is no way back, so callers that look one token ahead must keep that token.
struct Parser {
  const char* text;
  const char* pos;
  XMLError error = eXMLErrorNone;

  Token Next() {
    while (IsSpace(*pos)) ++pos;
    // Start is set here, after the white space, for tokens without text too: Content() relies on
    // it when an '=' begins a run of text. At the end of the text pos stays put, so further calls
    // give eTokenEnd again.
    Token t{eTokenEnd, pos, 0, -1};
    const char c = *pos;
    if (c == '\0') return t;
    if (c == '<') {
      // Raw sections are tried before ordinary tags, or "<!--" would be read as an element named
      // "!--". The entries for PRE and Script include their '>', so <Prefix> is still an element.
      for (int i = 0; i < static_cast<int>(std::size(kClearTags)); ++i) {
        const size_t n = std::strlen(kClearTags[i].open);
        if (strncasecmp(pos, kClearTags[i].open, n) == 0) {
          t.type = eTokenClear;
          t.clear = i;
          pos += n;
          t.start = pos;
          return t;
        }
      }
      if (pos[1] == '/') {
        t.type = eTokenCloseTagStart;
        pos += 2;
      } else if (pos[1] == '?') {
        t.type = eTokenDeclaration;
        pos += 2;
      } else {
        t.type = eTokenTagStart;
        pos += 1;
      }
      return t;
    }
    if (c == '>') {
      t.type = eTokenTagEnd;
      ++pos;
      return t;
    }
    if (c == '=') {
      t.type = eTokenEquals;
      ++pos;
      return t;
    }
    if (c == '/' && pos[1] == '>') {
      t.type = eTokenShortHandClose;
      pos += 2;
      return t;
    }
    if (c == '"' || c == '\'') {
      // The search stops at '<' so that a lone quote in running text can't swallow the markup
      // after it. A quoted attribute value holding a bare '<' is therefore not read as quoted.
      const char* q = pos + 1;
      while (*q != '\0' && *q != c && *q != '<') ++q;
      if (*q == c) {
        t.type = eTokenQuotedText;
        t.start = pos + 1;
        t.length = static_cast<size_t>(q - pos - 1);
        pos = q + 1;
        return t;
      }
      // No closing quote before markup: an ordinary text from the quote on.
    }
    const char* e = pos;
    while (*e != '\0' && !IsSpace(*e) && *e != '<' && *e != '=' && *e != '>' && !(*e == '/' && e[1] == '>')) ++e;
    if (e == pos) ++e;  // never stall
    t.type = eTokenText;
    t.start = pos;
    t.length = static_cast<size_t>(e - pos);
    pos = e;
    return t;
  }

  bool Fail(XMLError e) {
    error = e;
    return false;
  }
};

// How Content() finished. Done: the node's own end tag was consumed. EndOfText: the input ran out
// with the node still open. Pending: an end tag with another name was consumed and is passed up
// for an ancestor to claim. Error: Parser::error holds the reason.
enum class ElementEnd { Done, EndOfText, Pending, Error };

// The name in the last end tag read, pointing into the parsed text: not terminated, and valid only
// as long as that text.
struct PendingName {
  const char* start = nullptr;
  size_t length = 0;
};

bool NameIs(const char* name, const PendingName& pending) {
  // Lengths are compared first because pending has no terminator; without that, "ab" would match
  // an end tag "a". Case is ignored, so </A> closes <a>.
  return name != nullptr && std::strlen(name) == pending.length &&
         strncasecmp(name, pending.start, pending.length) == 0;
}

// In a declaration the tokenizer leaves the closing '?' stuck to the word before it: <?xml?> gives
// the name "xml?", stored as "xml".
char* TrimmedDup(const char* start, size_t length, bool dropQuestionMark) {
  if (dropQuestionMark && length > 0 && start[length - 1] == '?') --length;
  return stringDup(start, static_cast<int>(length));
}

}  // namespace

struct XMLParse {
  // Reads attributes after the element name; true with *content telling
  // whether content follows (">") or the element ended ("/>").
  static bool Attributes(Parser& p, XMLNode& node, bool declaration, bool* content) {
    Token t = p.Next();
    // On each turn t is the token still to be handled. A text that ends inside a tag arrives here
    // as eTokenEnd and fails, whereas one that ends in element content is accepted.
    for (;;) {
      switch (t.type) {
        case eTokenTagEnd: *content = true; return true;
        case eTokenShortHandClose: *content = false; return true;
        case eTokenText: {
          const Token name = t;
          t = p.Next();
          char* value = nullptr;
          bool hasValue = false;
          if (t.type == eTokenEquals) {
            const Token v = p.Next();
            if (v.type != eTokenText && v.type != eTokenQuotedText) return p.Fail(eXMLErrorUnexpectedToken);
            size_t length = v.length;
            // An unquoted last value takes the '?' with it: version=1.0?> gives "1.0?", cut to
            // "1.0". A quoted value ends at its quote, and the '?' then comes as a token of its
            // own.
            if (declaration && v.type == eTokenText && length > 0 && v.start[length - 1] == '?') --length;
            // Null when the value has an '&' that can't be decoded; the attribute is still added,
            // with a null value.
            value = fromXMLString(v.start, static_cast<int>(length));
            hasValue = true;
            t = p.Next();
          } else if (t.type != eTokenText && t.type != eTokenTagEnd && t.type != eTokenShortHandClose) {
            return p.Fail(eXMLErrorUnexpectedToken);
          }
          char* attrName = TrimmedDup(name.start, name.length, declaration);
          // The lone '?' before the '>' of a declaration is trimmed to an empty name without a
          // value; it is freed here rather than becoming an attribute. Otherwise the node takes
          // over both strings.
          if (attrName != nullptr && (*attrName != '\0' || hasValue)) {
            node.AddAttribute(attrName, value);
          } else {
            std::free(attrName);
            std::free(value);
          }
          break;  // t holds the token after the attribute
        }
        default: return p.Fail(eXMLErrorUnexpectedToken);
      }
    }
  }

  // Adds the run of text collected so far, if there is one, as a single decoded text. Clearing
  // textStart through the reference lets the caller begin a new run after the markup.
  static void FlushText(XMLNode& node, const char*& textStart, const char* textEnd) {
    if (textStart == nullptr) return;
    size_t length = static_cast<size_t>(textEnd - textStart);
    while (length > 0 && IsSpace(textStart[length - 1])) --length;
    char* decoded = fromXMLString(textStart, static_cast<int>(length));
    if (decoded != nullptr) node.AddText(decoded);  // undecodable text is dropped
    textStart = nullptr;
  }

  // Reads what is inside node up to its end tag, calling itself for child elements. depth is the
  // node's level, 0 for the nameless root; pending is shared by all levels, so an end tag read
  // deep down can be matched further up.
  static ElementEnd Content(Parser& p, XMLNode& node, int depth, PendingName& pending) {
    const char* textStart = nullptr;
    const char* textEnd = nullptr;
    for (;;) {
      const Token t = p.Next();
      switch (t.type) {
        case eTokenText:
        case eTokenQuotedText:
        case eTokenEquals:
          // A run spans the source from its first token to the end of its last, so the spacing
          // between words is kept. For a quoted token, start - 1 brings the opening quote back in.
          if (textStart == nullptr) textStart = t.type == eTokenQuotedText ? t.start - 1 : t.start;
          textEnd = p.pos;
          break;
        case eTokenEnd: return ElementEnd::EndOfText;  // pending text is dropped
        case eTokenTagEnd:
        case eTokenShortHandClose: p.Fail(eXMLErrorUnexpectedToken); return ElementEnd::Error;
        case eTokenClear: {
          FlushText(node, textStart, textEnd);
          const ClearTag& tag = kClearTags[t.clear];
          const char* close = FindClose(tag, p.pos);
          if (close == nullptr) {
            p.Fail(eXMLErrorUnmatchedEndTag);
            return ElementEnd::Error;
          }
          node.AddClear(stringDup(p.pos, static_cast<int>(close - p.pos)), tag.open, tag.close);
          // The tokenizer stopped after the opening marker, so the cursor has to be moved past the
          // section by hand, or its contents would be parsed as markup.
          p.pos = close + std::strlen(tag.close);
          break;
        }
        case eTokenCloseTagStart: {
          FlushText(node, textStart, textEnd);
          const Token name = p.Next();
          if (name.type != eTokenText || p.Next().type != eTokenTagEnd) {
            p.Fail(eXMLErrorMissingEndTagName);
            return ElementEnd::Error;
          }
          pending = {name.start, name.length};
          if (NameIs(node.getName(), pending)) return ElementEnd::Done;
          // Only the root has no name, so an end tag that gets this far matches none of the open
          // elements.
          if (node.getName() == nullptr) {
            p.Fail(eXMLErrorUnmatchedEndTag);
            return ElementEnd::Error;
          }
          return ElementEnd::Pending;
        }
        case eTokenTagStart:
        case eTokenDeclaration: {
          FlushText(node, textStart, textEnd);
          const bool declaration = t.type == eTokenDeclaration;
          const Token name = p.Next();
          if (name.type != eTokenText) {
            p.Fail(eXMLErrorMissingTagName);
            return ElementEnd::Error;
          }
          // Checked before the child is made, so an empty element counts too. Levels 1 to 256 are
          // accepted and the next fails. A declaration uses up a level, since what follows it is
          // nested inside it.
          if (depth >= XMLNode::kMaxDepth) {
            p.Fail(eXMLErrorTooDeep);
            return ElementEnd::Error;
          }
          XMLNode child = node.AddChild(TrimmedDup(name.start, name.length, declaration), declaration);
          bool content = false;
          if (!Attributes(p, child, declaration, &content)) return ElementEnd::Error;
          if (!content) break;
          // A declaration closed by "?>" also gets here, as its '>' reads as a plain tag end. The
          // rest of the document thus becomes its content, normally until the text ends.
          const ElementEnd end = Content(p, child, depth + 1, pending);
          if (end == ElementEnd::Done) break;
          if (end != ElementEnd::Pending) return end;
          // An end tag of an ancestor closes the child and reaches us.
          if (NameIs(node.getName(), pending)) return ElementEnd::Done;
          if (node.getName() == nullptr) {
            p.Fail(eXMLErrorUnmatchedEndTag);
            return ElementEnd::Error;
          }
          // For <a><b></a>, b returns Pending with "a", and a then finds its own name and is done.
          // With no match here, the tag goes one level further up.
          return ElementEnd::Pending;
        }
      }
    }
  }
};

namespace {

// Finds the first match in document order among the children, looking inside declarations because
// the document element is nested in them. Ordinary elements are not searched, so a tag deeper in
// the document is not found.
XMLNode FindTag(const XMLNode& parent, const char* tag) {
  for (int i = 0; i < parent.nChildNode(); ++i) {
    XMLNode child = parent.getChildNode(i);
    if (SameName(child.getName(), tag)) return child;
    if (child.isDeclaration()) {
      XMLNode inside = FindTag(child, tag);
      if (!inside.isEmpty()) return inside;
    }
  }
  return XMLNode::emptyXMLNode;
}

void SetResults(XMLResults* r, XMLError e, int line, int column) {
  if (r != nullptr) *r = {e, line, column};
}

}  // namespace

XMLNode XMLNode::parseString(const char* lpszXML, const char* tag, XMLResults* pResults) {
  if (lpszXML == nullptr) {
    SetResults(pResults, eXMLErrorNoElements, 0, 0);
    return emptyXMLNode;
  }
  XMLNode root(nullptr, nullptr, 0);
  Parser p{lpszXML, lpszXML};
  PendingName pending;
  const ElementEnd end = XMLParse::Content(p, root, 0, pending);
  // Only Error fails: a text that ends with elements still open, or an empty one, gives the tree
  // built so far.
  if (end == ElementEnd::Error) {
    int line = 1, column = 1;
    for (const char* c = lpszXML; c < p.pos; ++c) {
      if (*c == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    SetResults(pResults, p.error, line, column);
    return emptyXMLNode;
  }
  if (tag != nullptr && *tag != '\0') {
    XMLNode found = FindTag(root, tag);
    if (found.isEmpty()) {
      SetResults(pResults, eXMLErrorTagNotFound, 0, 0);
      return emptyXMLNode;
    }
    SetResults(pResults, eXMLErrorNone, 0, 0);
    return found;
  }
  SetResults(pResults, eXMLErrorNone, 0, 0);
  return root;
}

XMLNode XMLNode::parseFile(const char* filename, const char* tag, XMLResults* pResults) {
  FILE* f = filename != nullptr ? std::fopen(filename, "rb") : nullptr;
  if (f == nullptr) {
    SetResults(pResults, eXMLErrorFileNotFound, 0, 0);
    return emptyXMLNode;
  }
  std::string content;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) content.append(buffer, n);
  std::fclose(f);
  // The tree holds its own copies of names and texts, so content may go when this returns. A zero
  // byte in the file ends the text there.
  return parseString(content.c_str(), tag, pResults);
}

XMLNode XMLNode::openFileHelper(const char* filename, const char* tag) {
  // Cleared before parsing because fromXMLString sets it too: afterwards it can be true with a
  // usable tree, when only an entity failed to decode.
  GlobalError = false;
  XMLResults results;
  XMLNode node = parseFile(filename, tag, &results);
  if (results.error != eXMLErrorNone) GlobalError = true;
  return node;
}

// The texts are literals and must not be freed. A value outside the enumeration falls through to
// "Unknown".
const char* XMLNode::getError(XMLError error) {
  switch (error) {
    case eXMLErrorNone: return "No error";
    case eXMLErrorEmpty: return "No XML data";
    case eXMLErrorFirstNotStartTag: return "First token not start tag";
    case eXMLErrorMissingTagName: return "Missing start tag name";
    case eXMLErrorMissingEndTagName: return "Missing end tag name";
    case eXMLErrorNoMatchingQuote: return "Unmatched quote";
    case eXMLErrorUnmatchedEndTag: return "Unmatched end tag";
    case eXMLErrorUnexpectedToken: return "Unexpected token found";
    case eXMLErrorInvalidTag: return "Invalid tag found";
    case eXMLErrorNoElements: return "No elements found";
    case eXMLErrorFileNotFound: return "File not found";
    case eXMLErrorTagNotFound: return "First Tag not found";
    case eXMLErrorTooDeep: return "Elements nested too deep";
  }
  return "Unknown";
}

