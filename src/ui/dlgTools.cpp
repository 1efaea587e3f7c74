/*
 * Builds dialog forms from XML, taken from a built-in resource or from a text. Both loaders parse
 * the XML and pass its root to LoadForm, which makes the form; LoadChildsFromXML then creates the
 * controls and calls itself for frames and lists. Callbacks are named in attributes and looked up
 * in the caller's table. XMLNode::GlobalError carries a parse error from the loader to LoadForm,
 * so it is cleared before each parse. Caption columns are fitted last, once the controls of an
 * owner have their fonts.
 */
#include "ui/dlgTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/Language.h"
#include "ui/AppHooks.h"
#include "core/RuntimeLog.h"
#include "lib/XMLNode.h"
#include "platform/font/FontSet.h"
#include "platform/resources/NamedResources.h"
#include "platform/window/TopWindow.h"
#include "core/MessageBox.h"
#include "ui/TextFit.h"

namespace {

constexpr const char* kDialogError = "Dialog error";

const ZVFont* FontMap[5] = {};

// Has to run before a font is looked up: the table starts with null pointers, which FontOf would
// pass on as "no font". LoadForm does so for each form.
void RefillFontMap() {
  FontMap[0] = &TitleWindowFont;
  FontMap[1] = &MapWindowFont;
  FontMap[2] = &MapWindowBoldFont;
  FontMap[3] = &CDIWindowFont;
  FontMap[4] = &CDIWindowFont;
}

// Null means that no font is set: callers then leave the control's own font alone. This covers -1,
// the value of a missing Font attribute.
const ZVFont* FontOf(int index) { return index >= 0 && index < 5 ? FontMap[index] : nullptr; }

void DialogError(const char* text) {
  StartupStore(". Dialog error: %s", text);
  MessageBoxX(text, kDialogError, mbOk);
}

// An empty attribute counts as a missing one, so the callers' defaults apply to both.
const char* Attribute(const XMLNode& node, const char* name) {
  const char* v = node.getAttribute(name);
  return (v != nullptr && *v != '\0') ? v : nullptr;
}

int IntAttribute(const XMLNode& node, const char* name, int fallback) {
  return StringToIntDflt(Attribute(node, name), fallback);
}

// Sizes and positions far beyond any screen are held back before scaling
// or resolving, so the arithmetic on them cannot overflow.
constexpr int kFarthest = 100000;

int Scaled(int value) { return DLGSCALE(std::clamp(value, -kFarthest, kFarthest)); }

// A position: scaled when not negative, else a layout code, held like sizes.
int Position(int value) { return value >= 0 ? Scaled(value) : std::max(value, -kFarthest); }

template <class F>
F Lookup(const CallBackTableEntry_t* table, const XMLNode& node, const char* attribute) {
  // The cast is unchecked, so the function a table holds under a name must have the signature that
  // belongs to the attribute.
  return reinterpret_cast<F>(CallBackLookup(table, Attribute(node, attribute)));
}

// The first child element of exactly this name.
XMLNode ChildNamed(const XMLNode& node, const char* name) {
  for (int i = 0; i < node.nChildNode(); ++i) {
    XMLNode c = node.getChildNode(i);
    if (c.getName() != nullptr && std::strcmp(c.getName(), name) == 0) return c;
  }
  return XMLNode();
}

// Answers null for a missing or unknown DataType, and the property then stays without a field. The
// type is compared without regard to case, unlike element and callback names.
DataField* CreateDataField(const XMLNode& node, const CallBackTableEntry_t* table) {
  const char* type = Attribute(node, "DataType");
  if (type == nullptr) return nullptr;
  const char* display = StringToStringDflt(Attribute(node, "DisplayFormat"), "");
  const char* edit = StringToStringDflt(Attribute(node, "EditFormat"), "");
  auto access = Lookup<DataAccessCallback_t>(table, node, "OnDataAccess");
  // Written as a difference because 2147483648 does not fit an int, so its negative cannot be
  // written directly.
  const int min = IntAttribute(node, "Min", -2147483647 - 1);
  const int max = IntAttribute(node, "Max", 2147483647);
  const double step = StringToFloatDflt(Attribute(node, "Step"), 1.0);
  const int fine = IntAttribute(node, "Fine", 0);

  DataField* field = nullptr;
  if (strcasecmp(type, "enum") == 0) {
    field = new DataFieldEnum(edit, display, access);
  } else if (strcasecmp(type, "filereader") == 0) {
    field = new DataFieldFileReader(edit, display, access);
  } else if (strcasecmp(type, "boolean") == 0) {
    field = new DataFieldBoolean(edit, display, false, MsgToken(958), MsgToken(959), access);
  } else if (strcasecmp(type, "double") == 0) {
    field = new DataFieldFloat(edit, display, min, max, 0.0, step, fine, access);
  } else if (strcasecmp(type, "integer") == 0) {
    // Like the number field: a step that is no finite number steps by one.
    const double s = std::isfinite(step) ? std::clamp(step, -2147483647.0, 2147483647.0) : 1.0;
    field = new DataFieldInteger(edit, display, min, max, 0, int(s), access);
  } else if (strcasecmp(type, "string") == 0) {
    // Returned straight away: string fields skip the GetData call that the other types get below.
    return new DataFieldString(edit, display, "", access);
  } else {
    return nullptr;
  }
  field->GetData();
  return field;
}

WndForm* LoadForm(const CallBackTableEntry_t* table, const XMLNode& root) {
  XMLNode node = root.isEmpty() ? XMLNode() : ChildNamed(root, "WndForm");
  if (node.isEmpty()) {
    DialogError("Error in loading XML dialog");
    return nullptr;
  }
  RefillFontMap();
  const char *name = nullptr, *caption = nullptr;
  int x, y, w, h, popup, font;
  GetDefaultWindowControlProps(node, name, x, y, w, h, popup, font, caption);
  // A form that is no popup fills the main window, whatever position and size its XML gives.
  if (popup == 0) {
    x = y = 0;
    SingleWindow* main = FormsMainWindow();
    const PixelSize size = main != nullptr ? main->GetSize() : MainWindowSize();
    w = size.cx;
    h = size.cy;
  }
  const char* modal_text = Attribute(node, "Modal");
  // Modal is the default: a missing or empty attribute counts as "1", and other values make the
  // form non-modal.
  const bool modal = modal_text == nullptr || std::strcmp(modal_text, "1") == 0;

  auto* form = new WndForm(name, caption, x, y, w, h, modal);
  if (const ZVFont* f = FontOf(font)) {
    form->SetTitleFont(f);
    form->SetFont(f);
    form->SetCaption(caption);  // the title's height follows its font
  }
  const int back = IntAttribute(node, "BackColor", -1);
  const int fore = IntAttribute(node, "ForeColor", -1);
  // -1 means that no colour was given, so black, which is 0, can still be set.
  if (back != -1) form->SetBackColor(GreyOfRGB(back));
  if (fore != -1) form->SetForeColor(GreyOfRGB(fore));

  // The form's font index is handed down, so controls without a Font attribute take the form's
  // font.
  LoadChildsFromXML(form, table, node, font);

  // The flag may have been raised by the parser before the form was made. A form built from a
  // broken tree is dropped and the caller gets null.
  if (XMLNode::GlobalError) {
    DialogError("Error in loading XML dialog");
    delete form;
    return nullptr;
  }
  return form;
}

// Raising the flag is what makes LoadForm refuse the form, even when the parser still delivered a
// usable part of the tree.
void ParseErrorMessage(const XMLResults& results) {
  XMLNode::GlobalError = true;
  char text[100];
  std::snprintf(text, sizeof(text), "%s %i %i", XMLNode::getError(results.error), results.nLine,
                results.nColumn);
  DialogError(text);
}

}  // namespace

int StringToIntDflt(const char* text, int fallback) {
  if (text == nullptr || *text == '\0') return fallback;
  // Base 0 also reads "0x" numbers, as is handy for colours, but takes a leading zero as octal:
  // "010" is 8. Text without a number gives 0, not the fallback. Values are clamped before they
  // are narrowed, so "3000000000" becomes 2147483647 instead of wrapping.
  const long long v = std::strtoll(text, nullptr, 0);
  return int(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
}

double StringToFloatDflt(const char* text, double fallback) {
  if (text == nullptr || *text == '\0') return fallback;
  // Text without a number gives 0, not the fallback. strtod also accepts "inf" and "nan", which is
  // why the integer field tests its step with isfinite.
  return std::strtod(text, nullptr);
}

const char* StringToStringDflt(const char* text, const char* fallback) {
  return (text == nullptr || *text == '\0') ? fallback : text;
}

// Takes the colour as 0xRRGGBB: 0xFF8000 is split into 255, 128 and 0 before it is turned into one
// grey. Bits above these 24 are ignored.
ZVColor GreyOfRGB(int rgb) {
  const unsigned v = unsigned(rgb);
  return ZVColor::Grey(RGBToGrey((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
}

CallBackPtr_t CallBackLookup(const CallBackTableEntry_t* table, const char* name) {
  if (table == nullptr || name == nullptr || *name == '\0') return nullptr;
  // The table carries no length; the entry with a null Ptr ends it. Names must match in case.
  for (const CallBackTableEntry_t* e = table; e->Ptr != nullptr; ++e)
    if (e->Name != nullptr && std::strcmp(e->Name, name) == 0) return e->Ptr;
  return nullptr;
}

// Reads the attributes that controls and forms share. Position and size come out already scaled,
// except that a negative X or Y passes through as a layout code. Popup and font stay as written.
void GetDefaultWindowControlProps(const XMLNode& node, const char*& name, int& x, int& y, int& width,
                                  int& height, int& popup, int& font, const char*& caption) {
  name = StringToStringDflt(Attribute(node, "Name"), "");
  x = Position(IntAttribute(node, "X", 0));
  y = Position(IntAttribute(node, "Y", 0));
  width = Scaled(IntAttribute(node, "Width", 50));
  height = Scaled(IntAttribute(node, "Height", 50));
  popup = IntAttribute(node, "Popup", 0);
  font = IntAttribute(node, "Font", -1);
  caption = ZVGetText(StringToStringDflt(Attribute(node, "Caption"), ""));
  // LoadChildsFromXML reads caption[0] without a test, so a null must not get out of here.
  if (caption == nullptr) caption = "";
}

void LoadChildsFromXML(WindowControl* parent, const CallBackTableEntry_t* table, const XMLNode& node,
                       int parent_font) {
  for (int i = 0; i < node.nChildNode(); ++i) {
    XMLNode child = node.getChildNode(i);
    const char* element = child.getName();
    if (element == nullptr) continue;
    const char *name = nullptr, *caption = nullptr;
    int x, y, w, h, popup, font;
    GetDefaultWindowControlProps(child, name, x, y, w, h, popup, font, caption);
    // Done before the font is looked up below, so a control without a Font attribute uses its
    // parent's.
    if (font == -1) font = parent_font;

    WindowControl* control = nullptr;
    bool is_frame = false;
    if (std::strcmp(element, "WndProperty") == 0) {
      const int caption_width = Scaled(IntAttribute(child, "CaptionWidth", 0));
      const bool multiline = IntAttribute(child, "MultiLine", 0) != 0;
      const bool read_only = IntAttribute(child, "ReadOnly", 0) != 0;
      auto* p = new WndProperty(parent, name, caption, x, y, w, h, caption_width, multiline);
      p->SetOnHelpCallback(Lookup<OnHelpCallback_t>(table, child, "OnHelp"));
      p->SetHelpText(Attribute(child, "Help"));
      p->SetReadOnly(read_only);
      p->SetUseKeyboard(IntAttribute(child, "Keyboard", 0) != 0);
      XMLNode field_node = ChildNamed(child, "DataField");
      if (!field_node.isEmpty()) {
        if (DataField* field = CreateDataField(field_node, table)) p->SetDataField(field);
      }
      control = p;
    } else if (std::strcmp(element, "WndButton") == 0) {
      control = new WndButton(parent, name, caption, x, y, w, h,
                              Lookup<ClickNotifyCallback_t>(table, child, "OnClickNotify"));
    } else if (std::strcmp(element, "WndOwnerDrawFrame") == 0) {
      control = new WndOwnerDrawFrame(parent, name, x, y, w, h,
                                      Lookup<OnPaintCallback_t>(table, child, "OnPaint"));
      is_frame = true;
    } else if (std::strcmp(element, "WndFrame") == 0) {
      auto* frame = new WndFrame(parent, name, x, y, w, h);
      // The children inherit the font index given to this level, not the one in the frame's own
      // Font attribute.
      LoadChildsFromXML(frame, table, child, parent_font);
      control = frame;
      is_frame = true;
    } else if (std::strcmp(element, "WndListFrame") == 0) {
      auto* list = new WndListFrame(parent, name, x, y, w, h,
                                    Lookup<OnListCallback_t>(table, child, "OnListInfo"));
      LoadChildsFromXML(list, table, child, parent_font);
      control = list;
      is_frame = true;
    } else {
      // Skips the element together with everything inside it, since the steps below need a
      // control.
      continue;  // not a control
    }

    if (const ZVFont* f = FontOf(font)) control->SetFont(f);
    const int back = IntAttribute(child, "BackColor", -1);
    const int fore = IntAttribute(child, "ForeColor", -1);
    if (back != -1) control->SetBackColor(GreyOfRGB(back));
    if (fore != -1) control->SetForeColor(GreyOfRGB(fore));
    if (IntAttribute(child, "Visible", 1) != 1) control->Hide();
    // Properties and buttons were given their caption when constructed; the frame types were not,
    // so theirs is set here.
    if (is_frame && caption[0] != '\0') control->SetCaption(caption);
    const int border = IntAttribute(child, "Border", 0);
    if (border != 0) control->SetBorderKind(border);
  }
  // Waits until the children have their fonts, because the captions are measured with them. Nested
  // frames have fitted their own children by now.
  FitCaptionColumns(parent);
}

// The caption column of the properties of one owner: properties at the same
// left edge with the same caption width are a column, and the column widens
// to its widest caption, so the forms drawn for the small screen keep their
// captions whole on screens whose fonts are wider for their size. The edit
// boxes keep at least two fifths of their property; a caption still too wide
// falls back to a smaller font when drawn.
void FitCaptionColumns(WindowControl* owner) {
  std::vector<WndProperty*> props;
  for (WindowControl* c : owner->GetClientArea()->Clients())
    if (auto* p = dynamic_cast<WndProperty*>(c); p != nullptr && p->GetCaptionWidth() > 0) props.push_back(p);
  std::vector<bool> done(props.size(), false);
  for (size_t i = 0; i < props.size(); ++i) {
    if (done[i]) continue;
    std::vector<WndProperty*> column;
    // Starts at i itself, so a column holds at least one property. The done marks keep a property
    // from being fitted twice.
    for (size_t j = i; j < props.size(); ++j)
      if (!done[j] && props[j]->GetLeft() == props[i]->GetLeft() &&
          props[j]->GetCaptionWidth() == props[i]->GetCaptionWidth()) {
        column.push_back(props[j]);
        done[j] = true;
      }
    int width = props[i]->GetCaptionWidth(), narrowest = props[i]->GetWidth();
    for (WndProperty* p : column) {
      const int room = p->CaptionRoom().cx;
      // The room for text can be smaller than the caption width, so the shortfall is added to that
      // width. With width 100, room 96 and a text of 120, the need is 24 and the column wants 124.
      const int need = textfit::Width(p->GetFont(), p->GetCaption()) - room;
      if (need > 0) width = std::max(width, p->GetCaptionWidth() + need);
      narrowest = std::min(narrowest, p->GetWidth());
    }
    // Caps the widening at three fifths of the narrowest property: if that is 200 wide, the 124
    // wanted becomes 120. The inner max keeps the original width as a floor, so with 150 the cap
    // would be 90 but the column stays at 100.
    width = std::min(width, std::max(props[i]->GetCaptionWidth(), narrowest * 3 / 5));
    for (WndProperty* p : column) p->SetCaptionWidth(width);
  }
}

XMLNode xmlLoadFromResource(unsigned resID, const char* tag, XMLResults* results) {
  const BuiltinResource* r = nullptr;
  // Resources are found by their number written in decimal. The limit keeps it to five digits,
  // which fit the name buffer with the terminator.
  if (resID <= 65534) {
    char name[8];
    std::snprintf(name, sizeof(name), "%u", resID & 0xFFFFu);
    r = FindBuiltinResource(name);
  }
  if (r == nullptr || r->data == nullptr || r->size == 0) {
    DialogError("Invalid Resource");
    // The message has been shown already, so no parse error is reported on top. The empty node
    // still makes LoadForm fail.
    if (results != nullptr) *results = XMLResults{eXMLErrorNone, 0, 0};
    return XMLNode();
  }
  // The resource comes as bytes with a size; the copy adds the terminator that parseString needs
  // to find the end.
  const std::string text(reinterpret_cast<const char*>(r->data), r->size);
  return XMLNode::parseString(text.c_str(), tag, results);
}

WndForm* dlgLoadFromXML(const CallBackTableEntry_t* table, unsigned resID) {
  XMLNode::GlobalError = false;
  XMLResults results{eXMLErrorNone, 0, 0};
  XMLNode root = xmlLoadFromResource(resID, "PMML", &results);
  // Does not return here: LoadForm still runs and answers null, for want of a WndForm element or
  // because of the raised flag.
  if (results.error != eXMLErrorNone) ParseErrorMessage(results);
  return LoadForm(table, root);
}

WndForm* dlgLoadFromXMLText(const CallBackTableEntry_t* table, const char* xml) {
  XMLNode::GlobalError = false;
  XMLResults results{eXMLErrorNone, 0, 0};
  XMLNode root = XMLNode::parseString(xml, "PMML", &results);
  if (results.error != eXMLErrorNone) ParseErrorMessage(results);
  return LoadForm(table, root);
}
