// Language texts by token number.
#pragma once

// The text of a token; an empty text outside the table. Never null.
const char* MsgToken(unsigned inumber);
