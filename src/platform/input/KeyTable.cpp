#include "platform/input/KeyTable.h"

namespace {
struct KeyCodePair {
  unsigned linux_code, key;
};

// HOME, the digits 0 to 9, the letters A to Z as their upper-case codes;
// then space, comma, dot and slash as their characters and the right shift
// as the left one: their Linux codes (57, 51 to 54) are the digits '9' and
// '3' to '6', which a keyboard layout must tell apart.
constexpr KeyCodePair key_code_translation_table[] = {
    {102, 139}, {11, '0'}, {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},
    {8, '7'},   {9, '8'},  {10, '9'}, {30, 'A'}, {48, 'B'}, {46, 'C'}, {32, 'D'}, {18, 'E'},
    {33, 'F'},  {34, 'G'}, {35, 'H'}, {23, 'I'}, {36, 'J'}, {37, 'K'}, {38, 'L'}, {50, 'M'},
    {49, 'N'},  {24, 'O'}, {25, 'P'}, {16, 'Q'}, {19, 'R'}, {31, 'S'}, {20, 'T'}, {22, 'U'},
    {47, 'V'},  {17, 'W'}, {45, 'X'}, {21, 'Y'}, {44, 'Z'}, {57, ' '}, {51, ','}, {52, '.'},
    {53, '/'},  {54, 42},
};
static_assert(sizeof(key_code_translation_table) / sizeof(key_code_translation_table[0]) == 42);
}  // namespace

unsigned TranslateKeyCode(unsigned linux_code) {
  for (const auto& pair : key_code_translation_table)
    if (pair.linux_code == linux_code) return pair.key;
  return linux_code;
}
