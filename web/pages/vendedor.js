// The seller picker: the tree of the sellers and branches below the user (Montar_Arv_Vendedor),
// whose choice becomes the seller of a deal the user may see ("negocio":
// Alterar_Vendedor_Negocio) or the owner of a company the user may see ("empresa":
// Alterar_Vendedor_Prospect). Only a seller of the user's own subtree is taken.

var crm = pageCRM();

function param(name) {
  return isPost() ? Request.Form(name) : Request.QueryString(name);
}

var forDeal = param("negocio") !== undefined;
var target = intValue(param(forDeal ? "negocio" : "empresa"));
requireOption(forDeal ? "/negocios" : "/empresas");
requireVisible(target, forDeal ? visibleDeals() : visibleCompanies());
var back = url(forDeal ? "/negocio" : "/empresa", { oid: target });
var said;

// True when `person` is a seller (not a branch) of the organisation subtree below the user,
// the user included (String_filho leaves the subtree in sValor).
function isSellerBelow(person) {
  if (person === undefined) return false;
  crm.sValor = "";
  crm.String_filho(currentSeller());
  if (intList(crm.sValor).indexOf(person) < 0) return false;
  return queryValue("SELECT COUNT(*) AS n FROM vendedor_r WHERE oid = " + person, "n") > 0;
}

if (isPost()) {
  var chosen = intValue(Request.Form("vendedor"));
  if (!isSellerBelow(chosen)) {
    said = "Escolha um vendedor.";
  } else {
    if (forDeal) crm.Alterar_Vendedor_Negocio(chosen, target);
    else crm.Alterar_Vendedor_Prospect(chosen, target);
    Response.Redirect(back);
  }
}

var current = forDeal
    ? query("SELECT i.nome, v.nome AS vendedor FROM crm_pos_negocio n JOIN item i ON i.oid = n.Oid LEFT JOIN item v ON v.oid = n.rVendedor WHERE n.Oid = " + target)
    : query("SELECT i.nome, v.nome AS vendedor FROM item i LEFT JOIN item v ON v.oid = i.criadopor WHERE i.oid = " + target);
var targetName = current.Collect("nome");
var sellerName = current.Collect("vendedor");
current.Close();

page("Mudar vendedor", function () {
  formScripts();
  if (said) message(said);
  out('<p>', forDeal ? "Neg\u00f3cio" : "Empresa", ': <a id="target" href="', esc(back), '">', esc(targetName), '</a> \u00b7 ',
      'Vendedor atual: <span id="seller">', esc(sellerName), '</span></p>');
  formStart("/vendedor", "record seller-picker");
  hiddenField(forDeal ? "negocio" : "empresa", target);
  out('<fieldset class="tree" id="sellers"><legend>Novo vendedor</legend>');
  crm.cVendedor.Montar_Arv_Vendedor("vendedor", currentSeller(), userInfo()[1], 5);
  out('</fieldset>');
  submitButton("Mudar o vendedor");
  formEnd();
});
