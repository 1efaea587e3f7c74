// A small, lenient XML reader and writer over a reference-counted node tree:
// the dialog forms, the task files and the OpenAIP files are read with it.
// Texts given to a node for building (AddChild, AddAttribute, AddText,
// AddClear) must come from malloc (stringDup) and become the node's.
#pragma once

#include <string>
#include <vector>

enum XMLError {
  eXMLErrorNone = 0,
  eXMLErrorEmpty = 1,
  eXMLErrorFirstNotStartTag = 2,
  eXMLErrorMissingTagName = 3,
  eXMLErrorMissingEndTagName = 4,
  eXMLErrorNoMatchingQuote = 5,
  eXMLErrorUnmatchedEndTag = 6,
  eXMLErrorUnexpectedToken = 7,
  eXMLErrorInvalidTag = 8,
  eXMLErrorNoElements = 9,
  eXMLErrorFileNotFound = 10,
  eXMLErrorTagNotFound = 11,
  // Elements nested deeper than XMLNode::kMaxDepth: a hostile file must not
  // exhaust the stack.
  eXMLErrorTooDeep = 12,
};

enum XMLElementType { eNodeChild = 0, eNodeAttribute = 1, eNodeText = 2, eNodeClear = 3, eNodeNULL = 4 };

struct XMLResults {
  XMLError error;
  int nLine;
  int nColumn;
};

struct XMLClear {
  const char* lpszOpenTag;
  char* lpszValue;
  const char* lpszCloseTag;
};

struct XMLAttribute {
  char* lpszName;
  char* lpszValue;
};

struct XMLNodeContents;

// A malloc'd copy of the first len bytes (all of them when len < 0).
char* stringDup(const char* source, int len = -1);

class XMLNode {
public:
  struct XMLNodeData;

  static constexpr int kMaxDepth = 256;
  static XMLNode emptyXMLNode;
  static bool GlobalError;

  XMLNode() : d(nullptr) {}
  // A new node, a child of pParent when given.
  XMLNode(XMLNode* pParent, char* lpszName, int isDeclaration);
  XMLNode(const XMLNode& other);
  XMLNode& operator=(const XMLNode& other);
  ~XMLNode();

  static XMLNode parseString(const char* lpszXML, const char* tag = nullptr, XMLResults* pResults = nullptr);
  static XMLNode parseFile(const char* filename, const char* tag = nullptr, XMLResults* pResults = nullptr);
  static XMLNode openFileHelper(const char* filename, const char* tag = nullptr);
  static const char* getError(XMLError error);

  const char* getName() const;
  bool isDeclaration() const;
  bool isEmpty() const { return d == nullptr; }
  int nChildNode() const;
  int nChildNode(const char* name) const;
  int nText() const;
  int nClear() const;
  int nAttribute() const;
  int nElement() const;

  XMLNode getChildNode(int i) const;
  XMLNode getChildNode(const char* name, int* pos = nullptr) const;
  XMLNode getChildNode(const char* name, int j) const;
  const char* getAttribute(const char* name, int* pos) const;
  const char* getAttribute(const char* name, int j = 0) const;
  bool isAttributeSet(const char* name) const;
  XMLAttribute getAttribute(int i) const;
  const char* getText(int i = 0) const;
  XMLClear getClear(int i = 0) const;
  XMLNodeContents enumContents(int i) const;
  XMLNode getParentNode() const;

  XMLNode AddChild(char* lpszName, int isDeclaration);
  XMLAttribute* AddAttribute(char* lpszName, char* lpszValue);
  const char* AddText(char* lpszValue);
  XMLClear* AddClear(char* lpszValue, const char* lpszOpen, const char* lpszClose);

  // The node and its contents as a malloc'd text (free it); indented with
  // tabs and one item a line when nFormat is not 0. Null for the empty node.
  char* createXMLString(int nFormat = 1, int* pnSize = nullptr) const;

private:
  explicit XMLNode(XMLNodeData* data);
  XMLNodeData* d;
};

struct XMLNodeContents {
  XMLElementType type;
  XMLNode child;
  XMLAttribute attrib;
  const char* text;
  XMLClear clear;
};

// Entities: the five predefined ones (names without regard to case) and
// numeric character references. Any other '&' gives null and sets
// XMLNode::GlobalError. The result is malloc'd.
char* fromXMLString(const char* s, int len);
// The encoded copy (malloc'd), its length, and encoding into dest (cut at
// size - 1 bytes, never inside an entity).
char* toXMLString(const char* source);
int lengthXMLString(const char* source);
char* toXMLString(char* dest, size_t size, const char* source);
// Encodes into *dest, enlarging it (malloc'd) when needed; returns *dest.
char* toXMLStringFast(char** dest, int* destSz, const char* source);
