// The shipped English texts against what the program asks of them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "draw/DataOptions.h"
#include "lib/XMLNode.h"
#include "platform/resources/NamedResources.h"
#include "support/TestSupport.h"
#include "ShippedLanguage.h"

namespace {

std::string ShippedMessageFile() {
  return zvtest::ReadWholeFile(std::string(ZV_SYSTEM_DATA_DIR) + "/_Language/ENG_MSG.TXT");
}

// The program's own sources and shipped data, where the tokens are used.
const std::string kSourceRoot = std::string(ZV_TEST_DATA_DIR) + "/../..";

struct SourceFile {
  std::string folder, name, text;
};

// The sources and shipped files that name a token or a help key, read once
// (std::regex is slow, so only these are searched).
const std::vector<SourceFile>& TokenSources() {
  static const std::vector<SourceFile> files = [] {
    std::vector<SourceFile> found;
    for (const char* folder : {"/src", "/data/system"}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceRoot + folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "ENG_MSG.TXT" || name == "ENG_HELP.TXT") continue;
        std::string text = zvtest::ReadWholeFile(entry.path().string());
        if (text.find("_@") == std::string::npos && text.find("Tok") == std::string::npos) continue;
        const std::string parent = entry.path().parent_path().string();
        found.push_back({parent.substr(kSourceRoot.size()), name, std::move(text)});
      }
    }
    return found;
  }();
  return files;
}

// The numbers written right after `prefix` (not inside a longer name) and
// ended by one of `ends`, in the files below one of `folders`, each with one
// file that uses it (for the failure message).
std::map<unsigned, std::string> NumbersAfter(const std::string& prefix, const char* ends,
                                            std::initializer_list<const char*> folders = {"/src", "/data/system"}) {
  std::map<unsigned, std::string> used;
  for (const SourceFile& file : TokenSources()) {
    bool inFolder = false;
    for (const char* folder : folders) inFolder |= file.folder.rfind(folder, 0) == 0;
    if (!inFolder) continue;
    const std::string& t = file.text;
    for (size_t at = t.find(prefix); at != std::string::npos; at = t.find(prefix, at + 1)) {
      if (at > 0 && std::isalnum(static_cast<unsigned char>(prefix[0])) &&
          (std::isalnum(static_cast<unsigned char>(t[at - 1])) || t[at - 1] == '_')) {
        continue;
      }
      size_t end = at + prefix.size();
      while (end < t.size() && std::isdigit(static_cast<unsigned char>(t[end]))) ++end;
      if (end == at + prefix.size() || end >= t.size() || std::strchr(ends, t[end]) == nullptr) continue;
      used.emplace(std::stoul(t.substr(at + prefix.size(), end - at - prefix.size())), file.name);
    }
  }
  return used;
}

std::string Shown(const char* caption) { return caption != nullptr ? ZVGetText(caption) : ""; }

// The controls of one parent that show the same text: a copied text puts two
// controls under one name. The portrait and landscape forms are apart.
void ExpectSiblingsDiffer(const XMLNode& parent, const std::string& where) {
  std::map<std::string, std::string> byText;
  for (int i = 0; i < parent.nChildNode(); ++i) {
    const XMLNode child = parent.getChildNode(i);
    const char* caption = child.getAttribute("Caption");
    const std::string text = Shown(caption);
    if (caption != nullptr && std::strncmp(caption, "_@M", 3) == 0 && !text.empty()) {
      const auto [it, fresh] = byText.emplace(text, caption);
      EXPECT_TRUE(fresh) << where << ": " << it->second << " and " << caption << " both read \"" << text << "\"";
    }
    const char* name = child.getAttribute("Name");
    ExpectSiblingsDiffer(child, where + "/" + (name != nullptr ? name : "?"));
  }
}

// Every value the pilot can choose has a description for the choice lists and a
// title short enough for a small info box, and loading the file warns of nothing.
TEST(ShippedTexts, EveryDisplayableValueHasItsTexts) {
  zvtest::TempDir user;
  setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("ENGLISH.LNG");
  unsetenv("ZEVARO_DATA");
  unsetenv("ZEVARO_SHARE");

  const std::string log = zvtest::ReadWholeFile(user.file("RUNTIME.log"));
  for (const char* warning : {"ERROR", "over limit", "Missing", "CRITIC", "fallback", "NO LANGUAGE"}) {
    EXPECT_EQ(log.find(warning), std::string::npos) << warning << " in:\n" << log;
  }

  ASSERT_EQ(NumDataOptions, 137);
  for (int id = 0; id < NumDataOptions; ++id) {
    const DATAOPTIONS& row = Data_Options[id];
    ASSERT_NE(row.Description, nullptr) << id;
    ASSERT_NE(row.Title, nullptr) << id;
    EXPECT_STRNE(row.Description, "") << "description of value " << id;
    EXPECT_STRNE(row.Title, "") << "title of value " << id;
    EXPECT_LE(std::strlen(row.Title), 8u) << "title of value " << id << ": " << row.Title;
  }
}

// The loader keeps the first text of a token, so a token written twice (a
// merge that kept both sides) would silently hide the later text.
TEST(ShippedTexts, OneLinePerToken) {
  const std::string file = ShippedMessageFile();
  std::set<unsigned long> seen;
  for (size_t p = 0; p < file.size();) {
    size_t end = file.find('\n', p);
    if (end == std::string::npos) end = file.size();
    const std::string line = file.substr(p, end - p);
    p = end + 1;
    if (line.rfind("_@M", 0) != 0) continue;
    const unsigned long n = std::stoul(line.substr(3));
    EXPECT_TRUE(seen.insert(n).second) << "token " << n << " written twice";
  }
  EXPECT_FALSE(seen.empty());
}

}  // namespace

namespace {

// Every token the program names has a text of its own: none is missing, none
// is a stand-in ("Token 12"), and the tokens of one row of controls or of one
// choice list never read alike (two actions under one name).
TEST(ShippedTexts, EveryUsedTokenHasItsOwnText) {
  LoadShippedEnglish();
  std::map<unsigned, std::string> used = NumbersAfter("_@M", "_");
  for (const char* call : {"MsgToken(", "Tok(", "ComMsgToken(", "Lines(", "StatusToken(", "Status(", "Own(", "Token("}) {
    for (const auto& [token, file] : NumbersAfter(call, call == std::string("Lines(") ? ")," : ")")) {
      used.emplace(token, file);
    }
  }
  ASSERT_FALSE(used.empty());
  // The branches of a choice made in the call, as in MsgToken(on ? 894 : 491).
  // And the tables of token numbers a call looks up, as MsgToken(kLabels[i]).
  const std::regex branch(R"([?:]\s*(\d+))"), call(R"(\b(?:MsgToken|Tok|Lines|StatusToken)\(([^()]*\?[^()]*)\))");
  const std::regex table(R"(\b(\w+)\s*\[[^\]]*\]\s*=\s*\{([0-9,\s]+)\})"), number(R"(\d+)");
  const std::regex secondLine(R"(\bLines\(\d+,\s*(\d+)\)|\bToggleFlag\([^;()]*,\s*(\d+),\s*(\d+)\))");
  for (const SourceFile& file : TokenSources()) {
    if (file.name.size() < 4 || file.name.compare(file.name.size() - 4, 4, ".cpp") != 0) continue;
    for (std::sregex_iterator m(file.text.begin(), file.text.end(), secondLine), end; m != end; ++m) {
      for (int group = 1; group <= 3; ++group) {
        if ((*m)[group].matched) used.emplace(std::stoul((*m)[group].str()), file.name);
      }
    }
    for (std::sregex_iterator m(file.text.begin(), file.text.end(), call), end; m != end; ++m) {
      const std::string args = (*m)[1].str();
      for (std::sregex_iterator b(args.begin(), args.end(), branch); b != end; ++b) {
        used.emplace(std::stoul((*b)[1].str()), file.name);
      }
    }
    for (std::sregex_iterator m(file.text.begin(), file.text.end(), table), end; m != end; ++m) {
      const std::string name = (*m)[1].str(), values = (*m)[2].str();
      // Looked up within the same statement: "MsgToken(", "Tok(" or "Lines(" a
      // little before "name[", or copied into the custom key labels.
      bool looked = false;
      for (size_t at = file.text.find(name + "["); at != std::string::npos && !looked;
           at = file.text.find(name + "[", at + 1)) {
        const size_t from = at > 80 ? at - 80 : 0;
        std::string before = file.text.substr(from, at - from);
        before = before.substr(before.find_last_of(";{}") == std::string::npos ? 0 : before.find_last_of(";{}"));
        looked = before.find("MsgToken(") != std::string::npos || before.find("Tok(") != std::string::npos ||
                 before.find("Lines(") != std::string::npos || before.find("CustomKeyLabel[") != std::string::npos ||
                 before.find("StatusToken(") != std::string::npos;
      }
      if (!looked) continue;
      for (std::sregex_iterator n(values.begin(), values.end(), number); n != end; ++n) {
        used.emplace(std::stoul(n->str()), file.name + " " + name);
      }
    }
  }
  const std::regex standIn(R"(^\s*(Token|TOKEN|token|MSG|Msg)?\s*\d*\s*$|^_@)");
  for (const auto& [token, file] : used) {
    const std::string text = MsgToken(token);
    EXPECT_FALSE(text.empty()) << "token " << token << " (" << file << ") has no text";
    if (!text.empty()) {
      EXPECT_FALSE(std::regex_search(text, standIn)) << "token " << token << " (" << file << "): \"" << text << "\"";
    }
  }

  for (size_t i = 0; i < dialog_form_resource_count; ++i) {
    const BuiltinResource& form = dialog_form_resources[i];
    const std::string xml(reinterpret_cast<const char*>(form.data), form.size);
    const XMLNode root = XMLNode::parseString(xml.c_str(), "PMML");
    ASSERT_FALSE(root.isEmpty()) << "form " << form.name;
    ExpectSiblingsDiffer(root, std::string("form ") + form.name);
  }

  // The choice lists the dialogs fill from token texts, as {"_@M1_", "_@M2_", ...}.
  const std::regex list(R"(\{\s*"_@M\d+_"(\s*,\s*"_@M\d+_")+\s*\})"), item(R"(_@M(\d+)_)");
  for (const SourceFile& file : TokenSources()) {
    if (file.name.size() < 4 || file.name.compare(file.name.size() - 4, 4, ".cpp") != 0) continue;
    for (std::sregex_iterator m(file.text.begin(), file.text.end(), list), end; m != end; ++m) {
      const std::string choices = m->str();
      std::map<std::string, unsigned> byText;
      for (std::sregex_iterator t(choices.begin(), choices.end(), item); t != end; ++t) {
        const unsigned token = unsigned(std::stoul((*t)[1].str()));
        const auto [it, fresh] = byText.emplace(MsgToken(token), token);
        EXPECT_TRUE(fresh || it->second == token) << file.name << " " << choices << ": tokens " << it->second
                                                  << " and " << token << " both read \"" << it->first << "\"";
      }
    }
  }
}

}  // namespace

namespace {

// Every help key a form names, and the key 800 + value of every value an info
// box can show, opens a text of its own, read whole: a missing block would
// show the file's fallback, a block past the reader's limit a cut sentence.
TEST(ShippedTexts, EveryHelpKeyHasItsText) {
  zvtest::TempDir user;
  setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
  std::map<unsigned, std::string> keys = NumbersAfter("_@H", "_", {"/src/ui/forms", "/data/system"});
  for (int id = 0; id < NumDataOptions; ++id) keys.emplace(800u + unsigned(id), std::string("value ") + Data_Options[id].Description);
  ASSERT_GT(keys.size(), size_t(NumDataOptions));

  const std::string fallback = ZVgethelptext("_@H9999_");
  ASSERT_FALSE(fallback.empty());
  for (const auto& [key, where] : keys) {
    const std::string token = "_@H" + std::to_string(key) + "_";
    const std::string text = ZVgethelptext(token.c_str());
    if (key != 9999) {
      EXPECT_NE(text, fallback) << token << " (" << where << ") has no help text";
    }
    EXPECT_EQ(text.rfind("ERROR", 0), std::string::npos) << token << ": " << text;
    ASSERT_GE(text.size(), 3u) << token;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << token;
    EXPECT_NE(std::string(".)").find(text[text.size() - 3]), std::string::npos)
        << token << " (" << where << ") ends in mid-sentence: " << text;
  }
  unsetenv("ZEVARO_DATA");
  unsetenv("ZEVARO_SHARE");
}

}  // namespace
