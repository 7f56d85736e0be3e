// The Menus object of a thread. Its members are defined by area, one file each:
//   menu_object.cpp       construction, the thread's slots
//   menu_store.cpp        Cadastrar_Opcao, Alterar_Opcao, Excluir_Opcao, Ordena_Opcoes
//   menu_script.cpp       Montar_Menu, AddRestricaoItemMenu; the menu is read by menu_tree.cpp
//                         and written by menu_script_text.cpp
//   menu_rights.cpp       AcessoOpcao, AcessoTotalOpcao; the rules are in menu_access.cpp
// The properties are kept here; calls by name are in menu_dispatch.cpp.
//
// Every operation runs its body through `guarded_operation`, which raises the caught error
// again with "Nexolum.Menu." + the operation's name as source; record sets are held by
// WorkingRecordset (or read_rows), which closes them on every path.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nexolum/data/conn.h"
#include "nexolum/host/host_objects.h"
#include "nexolum/frame/error.h"
#include "nexolum/web/menus.h"
#include "nexolum/web/menus_script.h"

namespace nexolum {

class MenusObject final : public Menus {
 public:
  explicit MenusObject(MenuServices services) : services_(std::move(services)) {}

  void MENU_TARGET(const std::string& value) override { look_.target = value; }
  std::string MENU_TARGET() override { return look_.target; }
  void MENU_width(int16_t value) override { look_.width = value; }
  int16_t MENU_width() override { return look_.width; }
  void MENU_left_position(int16_t value) override { look_.left_position = value; }
  int16_t MENU_left_position() override { return look_.left_position; }
  void MENU_top_position(int16_t value) override { look_.top_position = value; }
  int16_t MENU_top_position() override { return look_.top_position; }
  void MENU_font_color(const std::string& value) override { look_.font_color = value; }
  std::string MENU_font_color() override { return look_.font_color; }
  void MENU_mouseover_font_color(const std::string& value) override { look_.mouseover_font_color = value; }
  std::string MENU_mouseover_font_color() override { return look_.mouseover_font_color; }
  void MENU_background_color(const std::string& value) override { look_.background_color = value; }
  std::string MENU_background_color() override { return look_.background_color; }
  void MENU_mouseover_background_color(const std::string& value) override {
    look_.mouseover_background_color = value;
  }
  std::string MENU_mouseover_background_color() override { return look_.mouseover_background_color; }
  void MENU_border_color(const std::string& value) override { look_.border_color = value; }
  std::string MENU_border_color() override { return look_.border_color; }
  void MENU_separator_color(const std::string& value) override { look_.separator_color = value; }
  std::string MENU_separator_color() override { return look_.separator_color; }
  void MENU_top_is_permanent(int16_t value) override { look_.top_is_permanent = value; }
  int16_t MENU_top_is_permanent() override { return look_.top_is_permanent; }
  void MENU_top_is_horizontal(int16_t value) override { look_.top_is_horizontal = value; }
  int16_t MENU_top_is_horizontal() override { return look_.top_is_horizontal; }
  void MENU_tree_is_horizontal(int16_t value) override { look_.tree_is_horizontal = value; }
  int16_t MENU_tree_is_horizontal() override { return look_.tree_is_horizontal; }
  void MENU_position_under(int16_t value) override { look_.position_under = value; }
  int16_t MENU_position_under() override { return look_.position_under; }
  void MENU_top_more_images_visible(int16_t value) override { look_.top_more_images_visible = value; }
  int16_t MENU_top_more_images_visible() override { return look_.top_more_images_visible; }
  void MENU_tree_more_images_visible(int16_t value) override { look_.tree_more_images_visible = value; }
  int16_t MENU_tree_more_images_visible() override { return look_.tree_more_images_visible; }
  void MENU_top_is_variable_width(const std::string& value) override { look_.top_is_variable_width = value; }
  std::string MENU_top_is_variable_width() override { return look_.top_is_variable_width; }
  void MENU_tree_is_variable_width(const std::string& value) override { look_.tree_is_variable_width = value; }
  std::string MENU_tree_is_variable_width() override { return look_.tree_is_variable_width; }
  void MENU_evaluate_upon_tree_show(const Variant& value) override { look_.evaluate_upon_tree_show = value; }
  Variant MENU_evaluate_upon_tree_show() override { return look_.evaluate_upon_tree_show; }
  void MENU_evaluate_upon_tree_hide(const Variant& value) override { look_.evaluate_upon_tree_hide = value; }
  Variant MENU_evaluate_upon_tree_hide() override { return look_.evaluate_upon_tree_hide; }
  void MENU_right_to_left(const Variant& value) override { look_.right_to_left = value; }
  Variant MENU_right_to_left() override { return look_.right_to_left; }
  void MENU_display_on_click(const Variant& value) override { look_.display_on_click = value; }
  Variant MENU_display_on_click() override { return look_.display_on_click; }
  void OIDFuncionario(int32_t value) override { funcionario_ = value; }
  int32_t OIDFuncionario() override { return funcionario_; }

  std::string Alterar_Opcao(int32_t IDOpcao, const std::string& Nome, const std::string& Link, int32_t rEscopo,
                            const Variant& rListadeObjetos, int32_t Ordem) override;
  std::string Cadastrar_Opcao(const std::string& Nome, const std::string& Link, int32_t rEscopo,
                              const Variant& rListadeObjetos, int32_t Ordem) override;
  std::string Excluir_Opcao(int32_t IDOpcao) override;
  void Montar_Menu(int32_t IDMenu, int16_t Numero) override;
  Variant AddRestricaoItemMenu(std::string Link) override;
  Variant AcessoOpcao(int32_t OIDFuncionario, int32_t IDOpcao) override;
  Variant AcessoTotalOpcao(int32_t OIDFuncionario, int32_t IDOpcao) override;
  Variant Ordena_Opcoes(int32_t ID, int16_t& Ordem, bool Excluir) override;

 private:
  // The handler shape of every operation: runs `body`; on failure raises the caught number and
  // description with "Nexolum.Menu." + `operation` (record sets are closed by their holders).
  template <class Body>
  decltype(auto) guarded_operation(std::string_view operation, Body&& body) {
    return guarded(source::kMenu, operation, std::forward<Body>(body));
  }

  // The thread's connection manager.
  const std::shared_ptr<Conn>& conn() const { return services_.conn; }
  // Runs a statement without rows on the open first connection (raises 91 when there is none).
  void run(const std::string& sql) const;
  // Puts `message` into gMensagem and raises 1001 with it as description.
  [[noreturn]] void business_error(std::string message) const;

  // The body of Excluir_Opcao for an option with `depth` options above it being deleted;
  // raises 28 past kMaxMenuDepth (a chain of parents that loops).
  void delete_option(int32_t IDOpcao, int depth);
  // The option's parent and order before a change (Alterar_Opcao).
  struct Place;

  MenuServices services_;
  menu::Appearance look_;
  int32_t funcionario_ = 0;
  // Link fragments collected by AddRestricaoItemMenu.
  std::vector<std::string> restricoes_;
};

}  // namespace nexolum
