// What screen readers and other accessibility tools learn of the window. The window's client
// object lists, in creation order, the labels (static text named by their live text), the
// clickable pictures (push buttons named by their hint, or by the popup item that does the
// same), the shown picture (a graphic named by the caption above it), the push buttons, the
// banner, and last the tools popup with its items and submenus (menu roles, the captions as
// names, "Execute" as the action). Every node reads what it tells from the window whenever it is
// asked and keeps nothing of it; a node outliving its window answers that it is gone. The
// accessibility library loads only when a tool asks.
#include "winapp/ui/impl.h"

#include <oleacc.h>

#include <string_view>
#include <vector>

#include "frontend/hint_layout.h"
#include "frontend/reader_names.h"

namespace ui {
namespace {

// Each node answers only for itself, so only a VT_I4 CHILDID_SELF counts. Any other child id, or
// any other variant type, is refused by the callers with E_INVALIDARG.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// An empty text gives S_FALSE with a null string, meaning the property is absent. A BSTR that
// cannot be allocated gives E_OUTOFMEMORY.
HRESULT Text(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT Number(LONG value, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = value;
  return S_OK;
}

// The library is loaded on the first call, whether from a node or from WM_GETOBJECT, and is kept
// loaded from then on.
HMODULE Library() {
  static HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
  return oleacc;
}

// Casts the named export of that library to the function type F. Every caller checks the result
// for null before calling it.
template <typename F>
F Function(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Library(), name)));
}

std::wstring OneLine(const std::wstring& hint) { return HintAsOneLine(std::wstring_view(hint)); }

std::wstring ReaderName(const Form::MenuItem& item) { return FromUtf8(MenuItemName(item).c_str()); }

bool IsSeparator(size_t item) { return Form::IsSeparator(Form::Menu()[item]); }

// The items of one popup level as the popup shows them: ppmMain's (opener -1) or the submenu
// item `opener` opens.
std::vector<size_t> MenuLevel(int opener) {
  // For example, with the menu A(depth 0), B(0), b1(1), b2(1), C(0) and nothing outsideOnly, level
  // -1 is {0, 1, 4} and level 1 is {2, 3}. A submenu's items are the depth-1 run right after its
  // opener.
  const auto items = Form::Menu();
  std::vector<size_t> level;
  if (opener < 0) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].depth == 0 && !items[i].outsideOnly) level.push_back(i);
  } else {
    for (size_t i = static_cast<size_t>(opener) + 1; i < items.size() && items[i].depth == 1; ++i)
      if (!items[i].outsideOnly) level.push_back(i);
  }
  return level;
}

// The elements the client object lists, by index in the form.
const std::vector<size_t>& Listed() {
  // Built on first use and kept. Child numbers therefore stay the same for every node and every
  // call.
  static const std::vector<size_t> listed = [] {
    std::vector<size_t> out;
    const auto elements = Form::Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
      const Form::Element& e = elements[i];
      // The clickable pictures, and the one that shows the version the caption above it names.
      const bool picture =
          e.kind == Form::Kind::Image && (e.click != Form::Handler::None || std::string_view(e.name) == "MainImage");
      if (e.kind == Form::Kind::Label || e.kind == Form::Kind::Button || e.kind == Form::Kind::Banner || picture)
        out.push_back(i);
    }
    return out;
  }();
  return listed;
}

// Window is the client object and Element is a listed form element. Popup is a popup level, and
// MenuItem is one item in it.
enum class Kind { Window, Element, Popup, MenuItem };

// Deleted only by its own Release, never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Node final : public IAccessible {
public:
  // `index`: the element's index in the form; the menu item's; for a popup the item that opens
  // it, -1 for ppmMain.
  Node(HWND main, Kind kind, int index) : main_(main), kind_(kind), index_(index) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // All three interfaces are served by the same object. IDispatch is in the list because tools
    // reach children and parents as IDispatch pointers.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    // The node deletes itself when its last reference goes. The destructor is not virtual, which
    // is why nothing else deletes it.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: not offered; tools call the methods below.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // No type information is offered, so tools call the IAccessible methods directly.
    if (count) *count = 0;
    return count ? S_OK : E_POINTER;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    // Once the main window is gone, every query that needs the window fails with
    // CO_E_OBJNOTCONNECTED instead of reading freed state.
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    switch (kind_) {
      case Kind::Window: {
        // The window object, as the system's own client objects have it.
        using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
        // If oleacc or its export is missing, the window node reports that it has no parent.
        const auto from = Function<FromWindow>("AccessibleObjectFromWindow");
        if (from && SUCCEEDED(from(main_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(parent))))
          return S_OK;
        return S_FALSE;
      }
      // No node is shared: each call makes a fresh node with one reference, and that reference
      // goes to the caller.
      case Kind::Element: *parent = new Node(main_, Kind::Window, -1); return S_OK;
      case Kind::Popup:
        *parent = index_ < 0 ? new Node(main_, Kind::Window, -1) : new Node(main_, Kind::MenuItem, index_);
        return S_OK;
      case Kind::MenuItem: {
        // A depth-1 item looks back for the nearest depth-0 item, which opens its submenu. For
        // example, b2 at index 3 finds B at 1, so its parent is Popup(1). A depth-0 item keeps -1
        // and belongs to ppmMain.
        int opener = -1;
        if (Form::Menu()[static_cast<size_t>(index_)].depth == 1)
          for (int i = index_ - 1; i >= 0; --i)
            if (Form::Menu()[static_cast<size_t>(i)].depth == 0) {
              opener = i;
              break;
            }
        *parent = new Node(main_, Kind::Popup, opener);
        return S_OK;
      }
    }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    *count = static_cast<LONG>(Children());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Children are numbered from 1. For example, with five listed elements, children 1 to 5 are
    // those elements and 6 is the popup; 0 or 7 is refused.
    if (child.vt != VT_I4 || child.lVal < 1 || static_cast<size_t>(child.lVal) > Children()) return E_INVALIDARG;
    *out = Child(static_cast<size_t>(child.lVal) - 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name) *name = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    return Text(Name(), name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return Nothing(child, value); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    if (text) *text = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Only elements carry a description. Window, popup and menu item nodes report none.
    if (kind_ != Kind::Element) return S_FALSE;
    // The hint, unless it already serves as the name.
    const std::wstring hint = OneLine(State().hint);
    // The hint is flattened to one line first. For a picture named by its hint, the two are equal,
    // so nothing is repeated.
    return hint == Name() ? S_FALSE : Text(hint, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    // The role needs only the form's definitions, so it is answered even after the window is gone.
    return Number(Role(), role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    return Number(States(), state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return Nothing(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (topic) *topic = 0;
    return Nothing(child, file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override { return Nothing(child, keys); }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    HWND focused = GetFocus();
    // An element has the focus only when it has a window of its own and that window holds the
    // focus.
    if (kind_ == Kind::Element) return focused && focused == State().hwnd ? Number(CHILDID_SELF, focus) : S_FALSE;
    if (kind_ != Kind::Window) return S_FALSE;
    // The focused element is handed back as a new child node. When the main window itself has the
    // focus, the answer is the client object.
    for (size_t i = 0; i < Listed().size(); ++i)
      if (focused && Window()->elements[Listed()[i]].hwnd == focused) {
        focus->vt = VT_DISPATCH;
        focus->pdispVal = Child(i);
        return S_OK;
      }
    return focused == main_ ? Number(CHILDID_SELF, focus) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    // Nothing is selectable here, so every node reports an empty selection.
    if (selection) VariantInit(selection);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (action) *action = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    const Form::Handler h = Handler();
    if (h == Form::Handler::None) return S_FALSE;
    // Menu items say Execute and everything else says Press. Nodes without a handler, the window
    // and the popups, report no action.
    return Text(kind_ == Kind::MenuItem ? L"Execute" : L"Press", action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Only the window, and an element with a window of its own, can take the focus. An element
    // drawn by the main window cannot, and gets S_FALSE.
    HWND target = kind_ == Kind::Window ? main_ : kind_ == Kind::Element ? State().hwnd : nullptr;
    if (!target) return S_FALSE;
    if (flags & SELFLAG_TAKEFOCUS) SetFocus(target);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!left || !top || !width || !height) return E_POINTER;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    RECT r{};
    if (!Where(r)) return S_FALSE;
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  // Navigation is not offered, so tools walk the tree through parents and children instead.
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
    if (end) VariantInit(end);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    RECT r{};
    // A point outside the node gives S_FALSE. Inside the window, the point is matched against the
    // listed elements, and a hit on anything else falls back to the window itself.
    if (!Where(r) || !PtInRect(&r, {x, y})) return S_FALSE;
    if (kind_ == Kind::Window) {
      POINT p{x, y};
      ScreenToClient(main_, &p);
      if (ElementState* e = Window()->At(p, false))
        for (size_t i = 0; i < Listed().size(); ++i)
          if (&Window()->elements[Listed()[i]] == e) {
            child->vt = VT_DISPATCH;
            child->pdispVal = Child(i);
            return S_OK;
          }
    }
    return Number(CHILDID_SELF, child);
  }
  // Posted, as the system's buttons do, so that the tool does not wait for what the press does.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (Handler() == Form::Handler::None) return DISP_E_MEMBERNOTFOUND;
    if (kind_ == Kind::Element) {
      const ElementState& e = State();
      // A hidden or disabled element refuses the action rather than running its handler.
      if (!e.visible || !e.enabled) return E_FAIL;
      // A real push button is clicked through its own window, so it runs exactly as a mouse click
      // would.
      if (e.hwnd && e.def->kind == Form::Kind::Button) return PostMessageW(e.hwnd, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }
    // The main window gets wparam 1 for a menu item or 0 for an element, and the form index in
    // lparam. It then runs the handler on its own thread.
    return PostMessageW(main_, kAccessibleAction, kind_ == Kind::MenuItem, static_cast<LPARAM>(index_))
               ? S_OK
               : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
  // Shared by the properties no node has: S_FALSE for self, E_INVALIDARG for anything else.
  static HRESULT Nothing(const VARIANT& child, BSTR* out) {
    if (out) *out = nullptr;
    return IsSelf(child) ? S_FALSE : E_INVALIDARG;
  }

  // The form window's state is read through the main window's user data each time. A destroyed
  // handle or empty user data yields null, and Alive treats both as gone.
  FormWindow::Impl* Window() const {
    return IsWindow(main_) ? reinterpret_cast<FormWindow::Impl*>(GetWindowLongPtrW(main_, GWLP_USERDATA)) : nullptr;
  }
  bool Alive() const { return Window() != nullptr; }
  // Valid only on an element node, and only while Alive holds.
  ElementState& State() const { return Window()->elements[static_cast<size_t>(index_)]; }
  const Form::MenuItem& Item() const { return Form::Menu()[static_cast<size_t>(index_)]; }

  size_t Children() const {
    switch (kind_) {
      // The popup is always listed last, after every listed element.
      case Kind::Window: return Listed().size() + 1;  // the popup last
      case Kind::Popup: return MenuLevel(index_).size();
      // A menu item that opens a submenu has that popup as its only child.
      case Kind::MenuItem: return Form::OpensSubmenu(static_cast<size_t>(index_)) ? 1 : 0;
      case Kind::Element: return 0;
    }
    return 0;
  }
  IDispatch* Child(size_t i) const {
    switch (kind_) {
      case Kind::Window:
        return i < Listed().size() ? new Node(main_, Kind::Element, static_cast<int>(Listed()[i]))
                                   : new Node(main_, Kind::Popup, -1);
      case Kind::Popup: return new Node(main_, Kind::MenuItem, static_cast<int>(MenuLevel(index_)[i]));
      // Reached only for a menu item: its child is the popup it opens, with its own index as the
      // opener.
      default: return new Node(main_, Kind::Popup, index_);
    }
  }

  std::wstring Name() const {
    FormWindow::Impl& w = *Window();
    switch (kind_) {
      case Kind::Window: {
        // One extra place is made for the terminating null. The text is then cut to the count
        // actually copied, so a caption that shrank in between is still right.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(main_)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(main_, text.data(), static_cast<int>(text.size()))));
        return text;
      }
      // ppmMain has no caption of its own to name it, so it reports no name.
      case Kind::Popup: return index_ < 0 ? std::wstring() : ReaderName(Item());
      case Kind::MenuItem: return ReaderName(Item());
      case Kind::Element: break;
    }
    const ElementState& e = State();
    switch (e.def->kind) {
      case Form::Kind::Label:
      case Form::Kind::Button: return e.text;
      case Form::Kind::Image:
        // The only listed picture without a click handler is MainImage. It is named by the text of
        // CorelDRAWVersion, the caption shown above it.
        if (e.def->click == Form::Handler::None) return w.Find("CorelDRAWVersion")->text;
        // A clickable picture without a hint takes the name of the first menu item with the same
        // handler. With no such item it falls through to the empty hint, and the name is reported
        // as absent.
        if (e.hint.empty())
          for (const Form::MenuItem& item : Form::Menu())
            if (item.click == e.def->click) return ReaderName(item);
        return OneLine(e.hint);
      default: return OneLine(e.hint);
    }
  }

  LONG Role() const {
    switch (kind_) {
      case Kind::Window: return ROLE_SYSTEM_CLIENT;
      case Kind::Popup: return ROLE_SYSTEM_MENUPOPUP;
      case Kind::MenuItem: return IsSeparator(static_cast<size_t>(index_)) ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_MENUITEM;
      case Kind::Element: break;
    }
    const Form::Element& def = Form::Elements()[static_cast<size_t>(index_)];
    if (def.kind == Form::Kind::Label) return ROLE_SYSTEM_STATICTEXT;
    if (def.kind == Form::Kind::Image && def.click == Form::Handler::None) return ROLE_SYSTEM_GRAPHIC;
    return ROLE_SYSTEM_PUSHBUTTON;
  }

  LONG States() const {
    LONG s = 0;
    switch (kind_) {
      case Kind::Window:
        if (!IsWindowVisible(main_)) s |= STATE_SYSTEM_INVISIBLE;
        s |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == main_) s |= STATE_SYSTEM_FOCUSED;
        return s;
      case Kind::Popup: return s;
      case Kind::MenuItem:
        if (Form::OpensSubmenu(static_cast<size_t>(index_))) s |= STATE_SYSTEM_HASPOPUP;
        return s;
      case Kind::Element: break;
    }
    const ElementState& e = State();
    if (!e.visible) s |= STATE_SYSTEM_INVISIBLE;
    if (!e.enabled) s |= STATE_SYSTEM_UNAVAILABLE;
    if (e.def->kind == Form::Kind::Label) s |= STATE_SYSTEM_READONLY;
    // Clickable elements drawn by the main window, with no window of their own, are reported as
    // linked, which tells tools they act like links.
    if (e.def->click != Form::Handler::None && !e.hwnd) s |= STATE_SYSTEM_LINKED;
    if (e.hwnd) {
      s |= STATE_SYSTEM_FOCUSABLE;
      if (GetFocus() == e.hwnd) s |= STATE_SYSTEM_FOCUSED;
      if (e.def->kind == Form::Kind::Button) {
        // The button's own state supplies the pressed and hot-tracked states.
        const LRESULT look = SendMessageW(e.hwnd, BM_GETSTATE, 0, 0);
        if (look & BST_PUSHED) s |= STATE_SYSTEM_PRESSED;
        if (look & kButtonHot) s |= STATE_SYSTEM_HOTTRACKED;
      }
    }
    return s;
  }

  Form::Handler Handler() const {
    if (kind_ == Kind::Element) return State().def->click;
    if (kind_ == Kind::MenuItem) return Item().click;
    return Form::Handler::None;
  }

  // The node's place on the screen; false when it has none (a popup that is not open).
  bool Where(RECT& r) const {
    // The window's client area and an element drawn on it are in client coordinates, so they are
    // mapped to the screen below. An element with a window of its own already has its rectangle in
    // screen coordinates.
    switch (kind_) {
      case Kind::Window:
        GetClientRect(main_, &r);
        break;
      case Kind::Element:
        if (State().hwnd) return GetWindowRect(State().hwnd, &r) != FALSE;
        r = State().box;
        break;
      default: return false;
    }
    // The RECT is treated as two POINTs, its top-left and bottom-right corners, and both are
    // mapped to the screen together.
    MapWindowPoints(main_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return true;
  }

  HWND main_;
  Kind kind_;
  int index_;
  LONG refs_ = 1;
};
#pragma GCC diagnostic pop

}  // namespace

// Only the client object is served here. Every other object id goes to the default handling.
LRESULT AccessibleObject(HWND hwnd, HWND main, int element, WPARAM wparam, LPARAM lparam) {
  if (static_cast<LONG>(lparam) != OBJID_CLIENT) return DefWindowProcW(hwnd, WM_GETOBJECT, wparam, lparam);
  using Result = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  // Without oleacc or its export, 0 tells the tool that no object is offered.
  const auto result = Library() ? Function<Result>("LresultFromObject") : nullptr;
  if (!result) return 0;
  // A negative element gives the client object; otherwise the node serves that element.
  auto* object = new Node(main, element < 0 ? Kind::Window : Kind::Element, element);
  const LRESULT r = result(IID_IAccessible, wparam, object);
  // LresultFromObject takes its own reference, so the creation reference is dropped here. The node
  // then lives only as long as the tool holds it.
  object->Release();
  return r;
}

// Elements the client object does not list raise no event.
void Announce(HWND main, int element, DWORD event) {
  // The client object's children are numbered from 1 in the order it lists them.
  for (size_t i = 0; i < Listed().size(); ++i)
    if (Listed()[i] == static_cast<size_t>(element)) NotifyWinEvent(event, main, OBJID_CLIENT, static_cast<LONG>(i + 1));
}

}  // namespace ui
