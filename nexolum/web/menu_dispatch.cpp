// Calls by name on Menus: every member in interface order. Properties are read and written by
// name; every argument is required except Excluir of Ordena_Opcoes.
#include "nexolum/web/menus.h"

namespace nexolum {
namespace {

// How a property of type T is passed to its setter, and how a value by name becomes a T.
template <class T>
struct PropertyType {
  using Param = const T&;
};
// Numbers go by value. Param must match the setter's declared parameter exactly, or the setter
// cannot be bound as the Let argument of property.
template <>
struct PropertyType<int16_t> {
  using Param = int16_t;
};
template <>
struct PropertyType<int32_t> {
  using Param = int32_t;
};

// Declared without a general body: a property of a new type needs its own specialization here, and
// one in PropertyType if its setter takes it by value.
template <class T>
T from_value(const Variant& v);
template <>
std::string from_value<std::string>(const Variant& v) { return to_text(v); }
template <>
int16_t from_value<int16_t>(const Variant& v) { return to_integer(v); }
template <>
int32_t from_value<int32_t>(const Variant& v) { return to_long(v); }
// A Variant property is not turned into text or a number here, so the setter has to cope with the
// kinds of value a page may assign.
template <>
Variant from_value<Variant>(const Variant& v) { return resolve_default(v); }

// The get and let of one property of type T.
template <class T, T (Menus::*Get)(), void (Menus::*Let)(typename PropertyType<T>::Param)>
void property(MemberTable<Menus>& t, std::string_view name) {
  // Each property passes the same member name twice; the types of Get and Let select the reading
  // and the writing overload. Both are template arguments, so the lambdas capture nothing.
  t.get(name, [](Menus& m, ArgList&) { return Variant((m.*Get)()); });
  t.let(name, [](Menus& m, ArgList& a) {
    (m.*Let)(from_value<T>(a.value()));
    return Variant();
  });
}

}  // namespace

Variant Menus::invoke(std::string_view member, CallKind kind, Args& args) {
  // Filled once, on the first call by name on any Menus object, and constant afterwards. Handlers
  // receive the object as `m` and go through its virtual members.
  static const MemberTable<Menus> table = [] {
    using S = std::string;
    MemberTable<Menus> t(source::kMenu);
    // The type given here must be the getter's exact return type, and it also decides how an
    // assigned value is converted before the setter sees it.
    property<S, &Menus::MENU_TARGET, &Menus::MENU_TARGET>(t, "MENU_TARGET");
    property<int16_t, &Menus::MENU_width, &Menus::MENU_width>(t, "MENU_width");
    property<int16_t, &Menus::MENU_left_position, &Menus::MENU_left_position>(t, "MENU_left_position");
    property<int16_t, &Menus::MENU_top_position, &Menus::MENU_top_position>(t, "MENU_top_position");
    property<S, &Menus::MENU_font_color, &Menus::MENU_font_color>(t, "MENU_font_color");
    property<S, &Menus::MENU_mouseover_font_color, &Menus::MENU_mouseover_font_color>(t, "MENU_mouseover_font_color");
    property<S, &Menus::MENU_background_color, &Menus::MENU_background_color>(t, "MENU_background_color");
    property<S, &Menus::MENU_mouseover_background_color, &Menus::MENU_mouseover_background_color>(
        t, "MENU_mouseover_background_color");
    property<S, &Menus::MENU_border_color, &Menus::MENU_border_color>(t, "MENU_border_color");
    property<S, &Menus::MENU_separator_color, &Menus::MENU_separator_color>(t, "MENU_separator_color");
    property<int16_t, &Menus::MENU_top_is_permanent, &Menus::MENU_top_is_permanent>(t, "MENU_top_is_permanent");
    property<int16_t, &Menus::MENU_top_is_horizontal, &Menus::MENU_top_is_horizontal>(t, "MENU_top_is_horizontal");
    property<int16_t, &Menus::MENU_tree_is_horizontal, &Menus::MENU_tree_is_horizontal>(t, "MENU_tree_is_horizontal");
    property<int16_t, &Menus::MENU_position_under, &Menus::MENU_position_under>(t, "MENU_position_under");
    property<int16_t, &Menus::MENU_top_more_images_visible, &Menus::MENU_top_more_images_visible>(
        t, "MENU_top_more_images_visible");
    property<int16_t, &Menus::MENU_tree_more_images_visible, &Menus::MENU_tree_more_images_visible>(
        t, "MENU_tree_more_images_visible");
    // The two variable-width settings are text, unlike the int16_t settings around them, so an
    // assigned number reaches the setter as text.
    property<S, &Menus::MENU_top_is_variable_width, &Menus::MENU_top_is_variable_width>(t, "MENU_top_is_variable_width");
    property<S, &Menus::MENU_tree_is_variable_width, &Menus::MENU_tree_is_variable_width>(
        t, "MENU_tree_is_variable_width");
    // These four settings are Variants and take the resolve_default path of from_value.
    property<Variant, &Menus::MENU_evaluate_upon_tree_show, &Menus::MENU_evaluate_upon_tree_show>(
        t, "MENU_evaluate_upon_tree_show");
    property<Variant, &Menus::MENU_evaluate_upon_tree_hide, &Menus::MENU_evaluate_upon_tree_hide>(
        t, "MENU_evaluate_upon_tree_hide");
    property<Variant, &Menus::MENU_right_to_left, &Menus::MENU_right_to_left>(t, "MENU_right_to_left");
    property<Variant, &Menus::MENU_display_on_click, &Menus::MENU_display_on_click>(t, "MENU_display_on_click");
    property<int32_t, &Menus::OIDFuncionario, &Menus::OIDFuncionario>(t, "OIDFuncionario");

    // Arguments are fetched by position and converted to the parameter types; `required` hands the
    // value on as a Variant. C++ does not fix the order in which they are evaluated, so with two
    // bad arguments either one may raise first. The closing 6 is the argument count and must agree
    // with the positions used.
    t.method("Alterar_Opcao", [](Menus& m, ArgList& a) {
      return Variant(m.Alterar_Opcao(a.long_(0), a.text(1), a.text(2), a.long_(3), a.required(4), a.long_(5)));
    }, 6);
    // The same sequence of types as Alterar_Opcao without the leading id, so every position is one
    // lower.
    t.method("Cadastrar_Opcao", [](Menus& m, ArgList& a) {
      return Variant(m.Cadastrar_Opcao(a.text(0), a.text(1), a.long_(2), a.required(3), a.long_(4)));
    }, 5);
    t.method("Excluir_Opcao", [](Menus& m, ArgList& a) { return Variant(m.Excluir_Opcao(a.long_(0))); }, 1);
    // Montar_Menu gives no result, so an empty Variant is returned to the caller by name.
    t.method("Montar_Menu", [](Menus& m, ArgList& a) {
      m.Montar_Menu(a.long_(0), a.integer(1));
      return Variant();
    }, 2);
    // This member and the two access questions already return a Variant, which is passed on
    // without wrapping.
    t.method("AddRestricaoItemMenu", [](Menus& m, ArgList& a) { return m.AddRestricaoItemMenu(a.text(0)); }, 1);
    // The person comes first and the option second. Both are 32-bit numbers, so the compiler would
    // not notice a swap here.
    t.method("AcessoOpcao", [](Menus& m, ArgList& a) { return m.AcessoOpcao(a.long_(0), a.long_(1)); }, 2);
    t.method("AcessoTotalOpcao", [](Menus& m, ArgList& a) { return m.AcessoTotalOpcao(a.long_(0), a.long_(1)); }, 2);
    // The count is 3 although the last argument may be left out; `omitted` tells the two cases
    // apart.
    t.method("Ordena_Opcoes", [](Menus& m, ArgList& a) {
      // Converted in a statement of its own, so a bad id raises before the second argument is
      // touched.
      const int32_t id = a.long_(0);
      // Ties `ordem` to argument 1, starting from its integer value. It is a named local so that
      // it outlives the call that works on *ordem.
      ByRef<int16_t> ordem(a, 1, a.integer(1));
      // When the third argument is missing the shorter call is made, which leaves the default to
      // Ordena_Opcoes and does not repeat it here.
      return a.omitted(2) ? m.Ordena_Opcoes(id, *ordem) : m.Ordena_Opcoes(id, *ordem, a.boolean(2));
    }, 3);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum
