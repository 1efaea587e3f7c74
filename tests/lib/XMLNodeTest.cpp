/*
 * Checks the XML reader and writer: text is parsed into a tree of XMLNode handles, looked at
 * through names, attributes and contents, written back and parsed again. Parse errors come back in
 * XMLResults with line and column, while fromXMLString and openFileHelper report through the
 * shared flag XMLNode::GlobalError, which has to be lowered before a check. The round trips
 * compare trees as well as written texts. Strings returned by the writing and decoding functions
 * are released here with std::free.
 */
#include "lib/XMLNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/FileSystem.h"
#include "support/TestSupport.h"

namespace {

// Copies and frees the text, and checks at each use that the reported size leaves out the
// terminator. size starts at -1, so a call that does not set it fails even when the text is empty.
std::string Write(const XMLNode& node, int format) {
  int size = -1;
  char* text = node.createXMLString(format, &size);
  std::string s = text ? text : "";
  EXPECT_EQ(size, static_cast<int>(s.size()));
  std::free(text);
  return s;
}

TEST(XMLParse, ElementsAttributesTexts) {
  XMLResults r;
  XMLNode form = XMLNode::parseString(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Form Name='frmMain' X=\"0\" hidden>\n"
      "  <WndButton Caption=\"OK &amp; go\" Width=40/>\n"
      "  <wndbutton Caption=\"Cancel\"/>\n"
      "  Some text = here  \n"
      "  <Text>a &lt;b&gt; &quot;c&quot; &APOS;d&apos;</Text>\n"
      "</Form>",
      "FORM", &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  ASSERT_FALSE(form.isEmpty());
  // The tag FORM found Form, and the lookups below ignore case too; the name itself keeps its
  // written spelling.
  EXPECT_STREQ(form.getName(), "Form");
  EXPECT_STREQ(form.getAttribute("name"), "frmMain");
  EXPECT_STREQ(form.getAttribute("X"), "0");
  // hidden stands without a value. getAttribute gives null for it just as for an absent one, so
  // only isAttributeSet can tell the two apart.
  EXPECT_TRUE(form.isAttributeSet("HIDDEN"));
  EXPECT_EQ(form.getAttribute("hidden"), nullptr);
  EXPECT_EQ(form.getAttribute("absent"), nullptr);
  EXPECT_EQ(form.nChildNode(), 3);
  EXPECT_EQ(form.nChildNode("WNDBUTTON"), 2);
  // The index counts among the children of that name: 1 is the second button, although it is
  // written in lower case.
  EXPECT_STREQ(form.getChildNode("WndButton", 1).getAttribute("Caption"), "Cancel");
  EXPECT_STREQ(form.getChildNode("WndButton").getAttribute("Caption"), "OK & go");
  EXPECT_STREQ(form.getChildNode("WndButton").getAttribute("width"), "40");
  // Blanks at the ends are trimmed, and a = outside a tag is plain text.
  EXPECT_STREQ(form.getText(), "Some text = here");
  EXPECT_STREQ(form.getChildNode("Text").getText(), "a <b> \"c\" 'd'");

  // pos carries the search from call to call and must start at 0. The loop ends when no further
  // match is found and an empty node comes back.
  int pos = 0;
  int found = 0;
  while (!form.getChildNode("wndbutton", &pos).isEmpty()) ++found;
  EXPECT_EQ(found, 2);
  EXPECT_EQ(pos, 2);
  EXPECT_TRUE(form.getChildNode(7).isEmpty());
  EXPECT_TRUE(form.getChildNode("none").isEmpty());

  // Without a tag the nameless root holds the declaration, the form inside it.
  XMLNode root = XMLNode::parseString("<?xml version=\"1.0\"?><a/>", nullptr, &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  EXPECT_EQ(root.getName(), nullptr);
  ASSERT_EQ(root.nChildNode(), 1);
  XMLNode decl = root.getChildNode(0);
  EXPECT_TRUE(decl.isDeclaration());
  EXPECT_STREQ(decl.getName(), "xml");
  EXPECT_STREQ(decl.getAttribute("version"), "1.0");
  // The question mark that closes the declaration must not count as a second attribute.
  EXPECT_EQ(decl.nAttribute(), 1);
  // The element hangs below the declaration, not beside it, so from the root it takes one step
  // more to reach it.
  EXPECT_STREQ(decl.getChildNode(0).getName(), "a");
}

TEST(XMLParse, EntitiesAndNumericReferences) {
  XMLResults r;
  XMLNode n = XMLNode::parseString("<a v=\"Z&#252;rich &#x20AC; &amp;\" bare=\"x & y\">"
                                   "caf&#233;<b/>lost & text<c/>kept</a>",
                                   "a", &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  EXPECT_STREQ(n.getAttribute("v"), "Z\xC3\xBCrich \xE2\x82\xAC &");
  EXPECT_TRUE(n.isAttributeSet("bare"));
  EXPECT_EQ(n.getAttribute("bare"), nullptr);  // a bare '&' gives no value
  ASSERT_EQ(n.nText(), 2);                      // the undecodable text is dropped
  EXPECT_STREQ(n.getText(0), "caf\xC3\xA9");
  EXPECT_STREQ(n.getText(1), "kept");

  // A surrogate is no character: as UTF-8 it would make the text invalid.
  for (const char* bad : {"&#;", "&#x;", "&#0;", "&#1114112;", "&#12", "&unknown;", "&", "&#xD800;", "&#57343;"}) {
    // Lowered before each input, so the check sees the failure of this one and not of the one
    // before.
    XMLNode::GlobalError = false;
    // 1114112 is 0x110000, one past the last code point of Unicode, and 57343 is DFFF, the last
    // surrogate. "&#12" lacks its semicolon.
    EXPECT_EQ(fromXMLString(bad, -1), nullptr) << bad;
    EXPECT_TRUE(XMLNode::GlobalError) << bad;
  }
  XMLNode::GlobalError = false;
  // A length of -1 takes the text up to its terminator. Entity names are accepted in capitals as
  // well.
  char* ok = fromXMLString("&lt;&#65;&#x42;&GT;", -1);
  EXPECT_STREQ(ok, "<AB>");
  std::free(ok);
  char* cut = fromXMLString("a&amp;b", 3);  // only "a&a" is decoded: not an entity
  EXPECT_EQ(cut, nullptr);

  char* encoded = toXMLString("<a href=\"x\">'&'</a>");
  EXPECT_STREQ(encoded, "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;");
  EXPECT_EQ(lengthXMLString("<a href=\"x\">'&'</a>"), static_cast<int>(std::strlen(encoded)));
  std::free(encoded);
  char small[8];
  // "a&lt;b" and the terminator take seven of the eight bytes. "&amp;" would need five more, so
  // the output ends before it and not inside it.
  EXPECT_STREQ(toXMLString(small, sizeof(small), "a<b&c"), "a&lt;b");
  // The pair starts as null and 0 and is handed to both calls, which keep the buffer in it. The
  // second text needs 16 characters after 7, so the buffer may have to grow; it is freed once, at
  // the end.
  char* buffer = nullptr;
  int size = 0;
  EXPECT_STREQ(toXMLStringFast(&buffer, &size, "a&b"), "a&amp;b");
  EXPECT_STREQ(toXMLStringFast(&buffer, &size, "<<<<"), "&lt;&lt;&lt;&lt;");
  std::free(buffer);
}

TEST(XMLParse, MismatchedEndTagClosesAncestors) {
  XMLResults r;
  // The end tag of form closes button and panel with it, since form is the open element that
  // matches. next then becomes a brother of form under the nameless root, not a child of button.
  XMLNode root = XMLNode::parseString("<form><panel><button></form><next/>", nullptr, &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  ASSERT_EQ(root.nChildNode(), 2);
  XMLNode form = root.getChildNode(0);
  EXPECT_STREQ(form.getChildNode(0).getChildNode(0).getName(), "button");
  EXPECT_STREQ(root.getChildNode(1).getName(), "next");
  EXPECT_TRUE(form.getParentNode().getChildNode(1).getName() != nullptr);
}

TEST(XMLParse, RawSectionsKeptAsWritten) {
  const char* text = "<a><!-- a <comment> --><![CDATA[x < y && z]]>t</a>";
  XMLResults r;
  XMLNode a = XMLNode::parseString(text, "a", &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  ASSERT_EQ(a.nClear(), 2);
  EXPECT_STREQ(a.getClear(0).lpszValue, " a <comment> ");
  EXPECT_STREQ(a.getClear(0).lpszOpenTag, "<!--");
  EXPECT_STREQ(a.getClear(1).lpszValue, "x < y && z");
  EXPECT_EQ(a.enumContents(0).type, eNodeClear);
  EXPECT_EQ(a.enumContents(2).type, eNodeText);
  // Contents are numbered in document order: comment, CDATA, text. Index 3 is past the end and
  // gives a type of its own instead of failing.
  EXPECT_EQ(a.enumContents(3).type, eNodeNULL);
  // Each raw section keeps its open tag and its unescaped value, so the compact form repeats the
  // source to the byte.
  EXPECT_EQ(Write(a, 0), text);
}

TEST(XMLParse, ErrorsWithPositions) {
  // The position is the one just past what was read: in "  <b x=1>>" the second > stands in column
  // 10 and 11 is reported. For an unclosed comment or document type it is the place right after
  // the opening mark, not the end of the text. A tag not found has no place and gives 0, 0.
  struct Case {
    const char* text;
    const char* tag;
    XMLError error;
    int line, column;
  } cases[] = {
      {"<a>\n  <b x=1>>\n</a>", nullptr, eXMLErrorUnexpectedToken, 2, 11},
      {"<a></b>", nullptr, eXMLErrorUnmatchedEndTag, 1, 8},
      {"</a>", nullptr, eXMLErrorUnmatchedEndTag, 1, 5},
      {"<a></ >", nullptr, eXMLErrorMissingEndTagName, 1, 8},
      {"<a></a", nullptr, eXMLErrorMissingEndTagName, 1, 7},
      {"< >", nullptr, eXMLErrorMissingTagName, 1, 4},
      {"<a x=>", nullptr, eXMLErrorUnexpectedToken, 1, 7},
      {"<a><!-- never closed", nullptr, eXMLErrorUnmatchedEndTag, 1, 8},
      {"<!DOCTYPE a [<!ENTITY e \"x\">", nullptr, eXMLErrorUnmatchedEndTag, 1, 10},  // subset never closed
      {"<a", nullptr, eXMLErrorUnexpectedToken, 1, 3},
      {"", "a", eXMLErrorTagNotFound, 0, 0},
      {"<b/>", "a", eXMLErrorTagNotFound, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting at -1 shows that a parse without a position writes the zeros itself.
    XMLResults r{eXMLErrorNone, -1, -1};
    XMLNode n = XMLNode::parseString(c.text, c.tag, &r);
    EXPECT_TRUE(n.isEmpty()) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_EQ(r.nLine, c.line) << c.text;
    EXPECT_EQ(r.nColumn, c.column) << c.text;
  }
  XMLResults r;
  EXPECT_TRUE(XMLNode::parseString(nullptr, nullptr, &r).isEmpty());
  EXPECT_EQ(r.error, eXMLErrorNoElements);

  // Without a tag an empty text is no error: it gives a root with no children. A null text, above,
  // gives an empty node and an error.
  XMLNode empty = XMLNode::parseString("", nullptr, &r);
  EXPECT_EQ(r.error, eXMLErrorNone);
  EXPECT_FALSE(empty.isEmpty());
  EXPECT_EQ(empty.nChildNode(), 0);

  // The end of the text closes every open element without error.
  XMLNode open = XMLNode::parseString("<a><b>text", "a", &r);
  EXPECT_EQ(r.error, eXMLErrorNone);
  // The element is closed by the end of the text, but the text still being read at that point is
  // not kept.
  EXPECT_EQ(open.getChildNode("b").nText(), 0);

  EXPECT_STREQ(XMLNode::getError(eXMLErrorUnmatchedEndTag), "Unmatched end tag");
  EXPECT_STREQ(XMLNode::getError(eXMLErrorTagNotFound), "First Tag not found");
  EXPECT_STREQ(XMLNode::getError(static_cast<XMLError>(99)), "Unknown");
}

TEST(XMLParse, HostileNestingIsRefused) {
  std::string deep;
  // Elements left open are no error by themselves, as the test above shows, so what is refused
  // here is the depth alone.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  XMLResults r;
  EXPECT_TRUE(XMLNode::parseString(deep.c_str(), nullptr, &r).isEmpty());
  EXPECT_EQ(r.error, eXMLErrorTooDeep);

  std::string fits;
  // Exactly kMaxDepth levels must still parse: the limit itself is allowed.
  for (int i = 0; i < XMLNode::kMaxDepth; ++i) fits += "<a>";
  EXPECT_FALSE(XMLNode::parseString(fits.c_str(), nullptr, &r).isEmpty());
  EXPECT_EQ(r.error, eXMLErrorNone);
}

TEST(XMLWrite, FormattedAndCompact) {
  XMLNode root(nullptr, nullptr, 0);
  // Names, values and texts go in as copies made by stringDup, which the test hands over and does
  // not free.
  XMLNode a = root.AddChild(stringDup("a"), 0);
  a.AddAttribute(stringDup("x"), stringDup("1 < 2"));
  a.AddText(stringDup("text & more"));
  // Format 1 puts tags and texts on lines of their own with a tab for each level, format 0 adds
  // nothing. The nameless root writes no tag, only its content.
  EXPECT_EQ(Write(root, 1), "<a x=\"1 &lt; 2\">\n\ttext &amp; more\n</a>\n");
  EXPECT_EQ(Write(root, 0), "<a x=\"1 &lt; 2\">text &amp; more</a>");

  XMLNode b = a.AddChild(stringDup("b"), 0);
  // An attribute without value is written as flag="", so the written text does not tell null from
  // empty.
  b.AddAttribute(stringDup("flag"), nullptr);
  EXPECT_EQ(Write(a, 1), "<a x=\"1 &lt; 2\">\n\ttext &amp; more\n\t<b flag=\"\"/>\n</a>\n");
  // A child without a name is refused: the result is an empty node.
  EXPECT_TRUE(root.AddChild(nullptr, 0).isEmpty());
  EXPECT_EQ(XMLNode().createXMLString(1, nullptr), nullptr);
}

TEST(XMLWrite, RoundTripKeepsTree) {
  const char* text =
      "<?xml version=\"1.0\"?>\n"
      "<Task type=\"AAT\">\n"
      "\t<Point name=\"St. Gallen &amp; Co\" lat=\"47.5\"/>\n"
      "\t<!-- a comment -->\n"
      "\t<Note>say &quot;hi&quot;</Note>\n"
      "</Task>\n";
  XMLResults r;
  XMLNode root = XMLNode::parseString(text, nullptr, &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  const std::string once = Write(root, 1);
  XMLNode again = XMLNode::parseString(once.c_str(), nullptr, &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  // The first output is not compared with the source, which may be laid out differently. Only a
  // second pass over the writer's own text has to repeat it exactly.
  EXPECT_EQ(Write(again, 1), once);
  XMLNode task = XMLNode::parseString(once.c_str(), "task", &r);
  EXPECT_STREQ(task.getChildNode("point").getAttribute("name"), "St. Gallen & Co");
  EXPECT_STREQ(task.getChildNode("note").getText(), "say \"hi\"");
  EXPECT_EQ(task.nClear(), 1);
}

// Two trees are the same when names, declarations, attributes and contents
// in document order are; the first difference is described in *why.
bool SameTree(const XMLNode& a, const XMLNode& b, std::string* why, const std::string& at = "/") {
  // Puts a string in quotes and writes null without them, so a missing value differs from an empty
  // one and also from the text "null".
  auto text = [](const char* s) { return s ? std::string("\"") + s + "\"" : std::string("null"); };
  // Returns false each time, so a check can describe the difference and leave in one statement.
  auto differ = [&](const std::string& what) {
    *why = at + ": " + what;
    return false;
  };
  if (text(a.getName()) != text(b.getName())) return differ("name " + text(a.getName()) + " / " + text(b.getName()));
  if (a.isDeclaration() != b.isDeclaration()) return differ("declaration");
  // The counts are compared first, so the loop that follows asks both nodes for indexes they have.
  if (a.nAttribute() != b.nAttribute()) return differ("attribute count");
  for (int i = 0; i < a.nAttribute(); ++i) {
    const XMLAttribute x = a.getAttribute(i), y = b.getAttribute(i);
    if (text(x.lpszName) != text(y.lpszName) || text(x.lpszValue) != text(y.lpszValue))
      return differ("attribute " + text(x.lpszName) + "=" + text(x.lpszValue) + " / " + text(y.lpszName) + "=" +
                    text(y.lpszValue));
  }
  if (a.nElement() != b.nElement()) return differ("content count");
  for (int i = 0; i < a.nElement(); ++i) {
    const XMLNodeContents x = a.enumContents(i), y = b.enumContents(i);
    // The path grows with each level: content 2 of content 0 is /0/2/, the index added here and
    // the slash in the recursive call.
    const std::string here = at + std::to_string(i);
    if (x.type != y.type) return differ("content " + std::to_string(i) + " type");
    // The types are equal from here on, so x.type alone selects the member to read in both.
    switch (x.type) {
      case eNodeChild:
        // The inner call has already described the difference with the deeper path, so it is only
        // passed on.
        if (!SameTree(x.child, y.child, why, here + "/")) return false;
        break;
      case eNodeText:
        if (text(x.text) != text(y.text)) return differ("text " + text(x.text) + " / " + text(y.text));
        break;
      case eNodeClear:
        if (text(x.clear.lpszOpenTag) != text(y.clear.lpszOpenTag) ||
            text(x.clear.lpszValue) != text(y.clear.lpszValue) ||
            text(x.clear.lpszCloseTag) != text(y.clear.lpszCloseTag))
          return differ("raw section " + text(x.clear.lpszValue) + " / " + text(y.clear.lpszValue));
        break;
      default: break;
    }
  }
  return true;
}

// What the writer makes of a parsed document reads back to the same tree, and
// that tree writes the same text again, formatted or compact.
TEST(XMLWrite, DocumentReadsBackToTheSameTree) {
  const char* documents[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE task SYSTEM \"task.dtd\">\n"
      "<!-- written by hand -->\n"
      "<Task type=\"AAT\" note='a &lt; b &amp;&amp; &quot;c&quot;'>\n"
      "  <Point name=\"Z&#252;rich &amp; Co\" lat=\"47.5\"/>\n"
      "  <Leg><Point name=\"B\"><!-- inner --><Alt>1500 &gt; 1000</Alt></Point>tail &apos;text&apos;</Leg>\n"
      "  <Note>say &quot;hi&quot; = <![CDATA[<raw> & ]]> done</Note>\n"
      "</Task>\n",
      // A document type with an internal subset: its declarations hold '>'.
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE note [\n"
      "  <!ELEMENT note (#PCDATA)>\n"
      "  <!ATTLIST note lang CDATA \"en>\">\n"
      "  <!-- don't [stop] > here -->\n"
      "]>\n"
      "<note lang=\"de\">Gr&#252;&#223;e</note>\n",
      // Blanks at the ends of a text, written as references.
      "<a>&#32;lead<b/>trail&#x20;&#9;<c>&#10;</c></a>",
      "<!doctype html><html><body>x</body></html>",
  };
  for (const char* document : documents) {
    // Both forms have to read back: format 1 adds line breaks and tabs that the parser must drop
    // again, format 0 has only the blanks that belong to the texts.
    for (int format : {1, 0}) {
      XMLResults r;
      XMLNode first = XMLNode::parseString(document, nullptr, &r);
      ASSERT_EQ(r.error, eXMLErrorNone) << document << " at " << r.nLine << ":" << r.nColumn;
      const std::string once = Write(first, format);
      XMLNode second = XMLNode::parseString(once.c_str(), nullptr, &r);
      ASSERT_EQ(r.error, eXMLErrorNone) << once << " at " << r.nLine << ":" << r.nColumn;
      std::string why;
      EXPECT_TRUE(SameTree(first, second, &why)) << why << "\n" << once;
      EXPECT_EQ(Write(second, format), once);
    }
  }
  XMLResults r;
  XMLNode note = XMLNode::parseString(documents[1], "note", &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  EXPECT_STREQ(note.getText(), "Gr\xC3\xBC\xC3\x9F" "e");
  // The document type is a raw section of the declaration node, child 0 of the root. The root is a
  // temporary that ends with this statement, and the handle keeps the child usable.
  XMLNode declaration = XMLNode::parseString(documents[1], nullptr, &r).getChildNode(0);
  ASSERT_EQ(declaration.nClear(), 1);
  EXPECT_STREQ(declaration.getClear().lpszOpenTag, "<!DOCTYPE");
  // The > in the quoted default value, in the comment and at the end of each inner declaration
  // must not end the document type, so the ATTLIST line has to be found whole.
  EXPECT_NE(std::string(declaration.getClear().lpszValue).find("<!ATTLIST note lang CDATA \"en>\">"), std::string::npos);
  XMLNode blanks = XMLNode::parseString(documents[2], "a", &r);
  // Plain blanks at the ends of a text are trimmed, but those written as references must survive:
  // a blank in front here, a blank and a tab behind below.
  EXPECT_STREQ(blanks.getText(0), " lead");
  EXPECT_STREQ(blanks.getText(1), "trail \t");
}

TEST(XMLNodeHandles, SharedDataOutlivesParent) {
  XMLNode child;
  {
    // root lives in this block only, so afterwards child is the one handle left.
    XMLResults r;
    XMLNode root = XMLNode::parseString("<a><b x='1'/></a>", "a", &r);
    child = root.getChildNode(0);
  }
  EXPECT_STREQ(child.getAttribute("x"), "1");
  // The parent is gone with its last handle, so the answer is an empty node and not a pointer to
  // freed data.
  EXPECT_TRUE(child.getParentNode().isEmpty());
  XMLNode copy = child;
  // Assigning a handle to itself must not release the data it is about to take over.
  copy = copy;
  EXPECT_STREQ(copy.getName(), "b");
}

TEST(XMLFile, ParseFileAndFixture) {
  XMLResults r;
  EXPECT_TRUE(XMLNode::parseFile("/nonexistent/zv.xml", nullptr, &r).isEmpty());
  EXPECT_EQ(r.error, eXMLErrorFileNotFound);
  XMLNode::GlobalError = false;
  // This call takes no XMLResults, so the flag is the only sign of the failure.
  XMLNode::openFileHelper("/nonexistent/zv.xml");
  EXPECT_TRUE(XMLNode::GlobalError);

  XMLNode form = XMLNode::parseFile(zvtest::FixturePath("lib/form.xml").c_str(), "PMML", &r);
  ASSERT_EQ(r.error, eXMLErrorNone);
  XMLNode wnd = form.getChildNode("WndForm");
  EXPECT_STREQ(wnd.getAttribute("Caption"), "Task \xC3\xA9");
  EXPECT_EQ(wnd.nChildNode("WndButton"), 2);
  EXPECT_EQ(wnd.nClear(), 1);
}

// Real OpenAIP files: every airspace element is found and the tree writes
// back to a text that parses to the same tree.
TEST(XMLRealData, OpenAipFilesRoundTrip) {
  ZV_REQUIRE_SHARED_DATA(folder, "openaip");
  std::vector<std::string> files;
  for (zv::filesystem::directory_iterator it((folder + "/*.aip").c_str()); it; ++it) {
    // getName gives the name without its folder, which is put in front again.
    files.push_back(folder + "/" + it.getName());
  }
  // An empty list would pass the loop below without checking anything.
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    const char* name = file.c_str();
    XMLResults r;
    XMLNode root = XMLNode::parseFile(file.c_str(), "OPENAIP", &r);
    ASSERT_EQ(r.error, eXMLErrorNone) << name << " " << r.nLine << ":" << r.nColumn;
    XMLNode airspaces = root.getChildNode("AIRSPACES");
    ASSERT_FALSE(airspaces.isEmpty()) << name;
    const std::string content = zvtest::ReadWholeFile(file);
    size_t count = 0;
    // The blank after ASP keeps longer names with the same start out of the count, and ++p steps
    // past a hit so that it is not found again. This relies on each ASP tag having an attribute
    // after a blank.
    for (size_t p = 0; (p = content.find("<ASP ", p)) != std::string::npos; ++p) ++count;
    EXPECT_EQ(static_cast<size_t>(airspaces.nChildNode("ASP")), count) << name;
    XMLNode first = airspaces.getChildNode("ASP");
    EXPECT_NE(first.getChildNode("NAME").getText(), nullptr);
    EXPECT_NE(first.getChildNode("GEOMETRY").getChildNode("POLYGON").getText(), nullptr);

    const std::string once = Write(root, 1);
    XMLNode again = XMLNode::parseString(once.c_str(), "OPENAIP", &r);
    ASSERT_EQ(r.error, eXMLErrorNone);
    // The text itself may differ from the file, so the writer is held to its own first output.
    EXPECT_EQ(Write(again, 1), once) << name;
  }
}

}  // namespace
