// Language texts by message token number, loaded from the language's message
// file ("<code>_MSG.TXT" in "_Language", user folder first, then the system
// folder), with English filling every token the language lacks; help texts
// from "<code>_HELP.TXT".
#pragma once

constexpr unsigned MAX_MESSAGES = 2501;  // tokens 0 to 2500
constexpr unsigned MAX_MESSAGE_TOKEN = 2499;  // the highest a message file may define
constexpr unsigned MAX_MESSAGE_TEXT = 150;

// Owned texts, null where none was loaded. Filled at start-up before the
// other threads start and emptied after they end, so lookups take no lock.
extern const char* ZVMessages[MAX_MESSAGES];
extern char ZVLangSuffix[4];

// The text of a token; "" outside the table or when none was loaded. Never null.
const char* MsgToken(unsigned inumber);
// The text of a token text such as "_@M1002_"; any other text is returned as
// it is (null gives null).
const char* ZVGetText(const char* TextIn);
// The help text of a help token such as "_@H155_", or an error text. Lives
// in one static buffer until the next call (main thread only).
const char* ZVgethelptext(const char* TextIn);

// Reads the selector file (its "L=" line names the language) and loads that
// language's messages when it is not the one loaded already.
void ZVReadLanguageFile(const char* szFileName);
// Loads the message file of ZVLangSuffix: with fillup false the table is
// emptied first, with fillup true only empty entries are filled.
bool ZVLoadMessages(bool fillup);
// Frees every text and clears the table.
void ZVUnloadMessage();
