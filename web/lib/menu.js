// The site's menu: the options of the menu table that the logged-in user may see, written by the
// thread's Menus object as script variables (HM_NovaPagina, HM_Array1 and one array per
// submenu) and drawn by our own browser script, /static/menu.js.

// The options of the top level (rEscopo 7) as the menu array number 1.
var MENU_TOP = 7;
var MENU_NUMBER = 1;

function writeMenu(info) {
  var menus = pageMain().Menu;
  // The thread's Menus keeps what an earlier page set: every property the script reads is set.
  menus.MENU_TARGET = "_self";
  menus.MENU_width = 160;
  menus.MENU_left_position = 0;
  menus.MENU_top_position = 0;
  menus.MENU_font_color = "#ffffff";
  menus.MENU_mouseover_font_color = "#1f4e79";
  menus.MENU_background_color = "#1f4e79";
  menus.MENU_mouseover_background_color = "#e9edf2";
  menus.MENU_border_color = "#15385a";
  menus.MENU_separator_color = "#15385a";
  menus.MENU_top_is_permanent = 1;
  menus.MENU_top_is_horizontal = 1;
  menus.MENU_tree_is_horizontal = 0;
  menus.MENU_position_under = 1;
  menus.MENU_top_more_images_visible = 0;
  menus.MENU_tree_more_images_visible = 0;
  menus.MENU_top_is_variable_width = "1";
  menus.MENU_tree_is_variable_width = "1";
  menus.MENU_evaluate_upon_tree_show = "";
  menus.MENU_evaluate_upon_tree_hide = "";
  menus.MENU_right_to_left = 0;
  menus.MENU_display_on_click = 0;
  menus.OIDFuncionario = info[2];
  out('<nav id="menu" aria-label="Menu"></nav><script>\n');
  menus.Montar_Menu(MENU_TOP, MENU_NUMBER);
  out('</script><script src="/static/menu.js"></script>');
}

// Ends the page with 403 unless the logged-in user may use the menu option that links to
// `link` (the option and every option above it), so that an option the menu hides is closed
// by its address too.
function requireOption(link) {
  var main = pageMain();
  var menus = main.Menu;
  var conn = main.CConn;
  // `link` is a literal of the page's own code, not a visitor's value: quoted for SQL all the same.
  var rs = conn.RunSQL("SELECT id FROM TX_Menu WHERE Link = '" + String(link).replace(/'/g, "''") + "'");
  var allowed = false;
  while (!rs.EOF && !allowed) {
    allowed = menus.AcessoTotalOpcao(userInfo()[2], rs.Collect("id")) === 1;
    rs.MoveNext();
  }
  rs.Close();
  if (!allowed) {
    Response.SetStatus(403);
    page("Acesso recusado", function () {
      out('<p class="refused">Voc\u00ea n\u00e3o tem acesso a esta p\u00e1gina.</p>');
    });
    Response.End();
  }
}
