// Breaks a text into lines that fit a width on screen, at spaces.
#pragma once

#include <functional>
#include <vector>

class TextWrapArray {
public:
  using WidthFunction = std::function<int(const char*)>;

  TextWrapArray() = default;
  ~TextWrapArray() { clear(); }
  TextWrapArray(const TextWrapArray&) = delete;
  TextWrapArray& operator=(const TextWrapArray&) = delete;

  // Any surface with GetTextWidth(text) measures in its current font.
  template <class Surface>
    requires requires(Surface& s) { s.GetTextWidth(""); }
  void update(Surface& surface, int MaxWidth, const char* sText) {
    update(WidthFunction([&surface](const char* t) { return static_cast<int>(surface.GetTextWidth(t)); }),
           MaxWidth, sText);
  }
  void update(const WidthFunction& width, int MaxWidth, const char* sText);
  void clear();

  size_t size() const { return _array.size(); }
  const char* operator[](size_t i) const { return _array[i]; }

private:
  char* _szText = nullptr;
  std::vector<const char*> _array;
};
