// The database-driven drop-down menu of the pages, handed out by CMain.Menu (one per thread).
//
// Every menu entry, an option, is a row of TX_Menu: its parent option (rEscopo, 7 for the top
// level), caption (Nome), link (Link), the object list whose access rights decide who sees it
// (rListadeObjetos, Null for everybody) and its place among its siblings (Ordem, 1..n).
// Menus keeps these rows, writes a page's menu script from them, and answers access questions.
//
// Every operation runs on the thread's Conn, whose first connection must be open. Failures are
// raised with "Nexolum.Menu." followed by the operation's name as source and the caught number
// and description; record sets are released on every path. Property accessors raise nothing of
// their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "nexolum/frame/dispatch.h"

namespace nexolum {

class Conn;
namespace host {
class HostObjects;
}

// Members in interface order.
class Menus : public Dispatch {
 public:
  // Appearance of the menu script, written into its header by Montar_Menu (each call reads
  // them anew). A new object starts with empty texts, zeros and empty variants.
  // Window or frame in which the options' links open (HM_NovaPagina).
  virtual void MENU_TARGET(const std::string& value) = 0;
  virtual std::string MENU_TARGET() = 0;
  virtual void MENU_width(int16_t value) = 0;
  virtual int16_t MENU_width() = 0;
  virtual void MENU_left_position(int16_t value) = 0;
  virtual int16_t MENU_left_position() = 0;
  virtual void MENU_top_position(int16_t value) = 0;
  virtual int16_t MENU_top_position() = 0;
  virtual void MENU_font_color(const std::string& value) = 0;
  virtual std::string MENU_font_color() = 0;
  virtual void MENU_mouseover_font_color(const std::string& value) = 0;
  virtual std::string MENU_mouseover_font_color() = 0;
  virtual void MENU_background_color(const std::string& value) = 0;
  virtual std::string MENU_background_color() = 0;
  virtual void MENU_mouseover_background_color(const std::string& value) = 0;
  virtual std::string MENU_mouseover_background_color() = 0;
  virtual void MENU_border_color(const std::string& value) = 0;
  virtual std::string MENU_border_color() = 0;
  virtual void MENU_separator_color(const std::string& value) = 0;
  virtual std::string MENU_separator_color() = 0;
  virtual void MENU_top_is_permanent(int16_t value) = 0;
  virtual int16_t MENU_top_is_permanent() = 0;
  virtual void MENU_top_is_horizontal(int16_t value) = 0;
  virtual int16_t MENU_top_is_horizontal() = 0;
  virtual void MENU_tree_is_horizontal(int16_t value) = 0;
  virtual int16_t MENU_tree_is_horizontal() = 0;
  virtual void MENU_position_under(int16_t value) = 0;
  virtual int16_t MENU_position_under() = 0;
  virtual void MENU_top_more_images_visible(int16_t value) = 0;
  virtual int16_t MENU_top_more_images_visible() = 0;
  virtual void MENU_tree_more_images_visible(int16_t value) = 0;
  virtual int16_t MENU_tree_more_images_visible() = 0;
  // Written unchanged, without quotes.
  virtual void MENU_top_is_variable_width(const std::string& value) = 0;
  virtual std::string MENU_top_is_variable_width() = 0;
  virtual void MENU_tree_is_variable_width(const std::string& value) = 0;
  virtual std::string MENU_tree_is_variable_width() = 0;
  // Variants, written in their text form (nothing for Empty or Null); the first two quoted.
  virtual void MENU_evaluate_upon_tree_show(const Variant& value) = 0;
  virtual Variant MENU_evaluate_upon_tree_show() = 0;
  virtual void MENU_evaluate_upon_tree_hide(const Variant& value) = 0;
  virtual Variant MENU_evaluate_upon_tree_hide() = 0;
  virtual void MENU_right_to_left(const Variant& value) = 0;
  virtual Variant MENU_right_to_left() = 0;
  virtual void MENU_display_on_click(const Variant& value) = 0;
  virtual Variant MENU_display_on_click() = 0;
  // The user (or the person linked to a user) whose rights filter Montar_Menu; 0 shows all.
  virtual void OIDFuncionario(int32_t value) = 0;
  virtual int32_t OIDFuncionario() = 0;

  // Overwrites the option's caption, link, parent and object list, then puts it at place
  // `Ordem` among its siblings (Ordena_Opcoes). An option moved to another parent leaves its
  // old siblings numbered without a gap and is placed among the new ones. Returns "0", or the
  // refusal text of Ordena_Opcoes (the fields stay saved). `rListadeObjetos` must be Null,
  // Empty or a number, and `Ordem` within 16 bits: otherwise raises 13 or 6 before anything
  // is read or written. Raises 3021 for an id without a row (nothing written).
  virtual std::string Alterar_Opcao(int32_t IDOpcao, const std::string& Nome, const std::string& Link,
                                    int32_t rEscopo, const Variant& rListadeObjetos, int32_t Ordem) = 0;
  // Creates an option under `rEscopo` at place `Ordem`; the later siblings move down by one.
  // Returns "0", or the refusal text of Ordena_Opcoes (the row then stays, with the order it
  // was given). Checks its arguments as Alterar_Opcao does, before anything is written.
  virtual std::string Cadastrar_Opcao(const std::string& Nome, const std::string& Link, int32_t rEscopo,
                                      const Variant& rListadeObjetos, int32_t Ordem) = 0;
  // Deletes the option and everything below it (children first); each deleted option is first
  // moved behind its last sibling, so the siblings left keep their numbers without a gap.
  // Returns "0". Raises 1001 "Você não selecionou uma opção do menu válida para exclusão." for
  // an id of 7 or less and 1001 with the refusal of Ordena_Opcoes (a missing option), both
  // also put into gMensagem; options deleted before a failure stay deleted.
  virtual std::string Excluir_Opcao(int32_t IDOpcao) = 0;
  // Writes the menu whose top options are the rows under `IDMenu`, as the script array
  // "HM_Array" + Numero and its submenus, into the current response, showing only the options
  // that OIDFuncionario may see. Raises 91 outside a request; whatever was written before a
  // failure stays written.
  virtual void Montar_Menu(int32_t IDMenu, int16_t Numero) = 0;
  // Appends a link fragment to the object's restriction list; returns Empty. The list is kept
  // for the object's lifetime; the menu script does not consult it.
  virtual Variant AddRestricaoItemMenu(std::string Link) = 0;
  // 1 when the user may use the option's own object list (or it has none), else 0, as a 16-bit
  // integer; a message text when the option does not exist.
  virtual Variant AcessoOpcao(int32_t OIDFuncionario, int32_t IDOpcao) = 0;
  // As AcessoOpcao, but the option's list, the list containing it, and the same for every
  // option above it up to the top level must all be allowed; a message text when the option
  // or one above it does not exist.
  virtual Variant AcessoTotalOpcao(int32_t OIDFuncionario, int32_t IDOpcao) = 0;
  // Puts option `ID` at place `Ordem` among its siblings (with `Excluir`, behind the last) and
  // renumbers them; places past the last sibling are cut to one past it. Writes the place
  // given into `Ordem`. Returns the 16-bit number 1, or a message text (and changes nothing)
  // for an `Ordem` of 0 or less and for an id without a row.
  virtual Variant Ordena_Opcoes(int32_t ID, int16_t& Ordem, bool Excluir = false) = 0;

  std::string_view class_name() const override { return "Menus"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using MenusRef = std::shared_ptr<Menus>;

// What a thread's Menus works with, handed over by whoever composes the thread's objects.
struct MenuServices {
  std::shared_ptr<Conn> conn;               // the thread's connection manager
  std::shared_ptr<host::HostObjects> host;  // the library's host objects (the response)
  std::shared_ptr<std::string> mensagem;    // the thread's last business message (gMensagem)
};

// A new Menus on these services (all three must be set).
MenusRef make_menus(MenuServices services);

}  // namespace nexolum
