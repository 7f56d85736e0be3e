// The CRM's pages over HTTP, on the demonstration data: posts without the token, addresses that
// do not name what the user may see, the seller picker's choices, and what the company form
// writes.
#include <gtest/gtest.h>

#include "demo_data.h"
#include "server_support.h"

namespace quorvane::serve {
namespace {

using testing::TestServer;
using testing::Visitor;

// Drives the CRM's pages as a logged-in manager or seller and then reads the server's database
// directly to see what was written. Tests of refused requests take state() before and after and
// expect the same text; tests of saved forms read the columns concerned. gtest builds the fixture
// anew for each test, so each has its own server_, and objects are found by name through oid_of()
// because their OIDs are not fixed here. In these pages a saved form answers 302, a form shown
// again with a message 200, and an object the user may not see 404.
class CrmPagesTest : public ::testing::Test {
 protected:
  // Numbers come back as text too, which is why values below are compared with texts such as
  // "12.0" and OIDs can be joined straight into queries and addresses.
  std::string sql(const std::string& query) const { return nexolum::testing::query_text(server_.db(), query); }
  // Takes the lowest OID when several items share the name, so the answer does not depend on row
  // order. The name goes between quotes as it is and must hold no apostrophe.
  std::string oid_of(const std::string& name) const {
    return sql("SELECT oid FROM item WHERE nome = '" + name + "' ORDER BY oid LIMIT 1");
  }
  // What the pages may change, as one text: every row count and every deal's outcome columns.
  std::string state() const {
    // IFNULL keeps an empty outcome column from making the deal's whole text NULL, which
    // group_concat would skip: a deal 5 of seller 9 with no outcome reads "5::::9". The parts are
    // joined with ||, so there must be at least one deal and one item with cid 46, or the whole
    // text would be NULL.
    return sql("SELECT (SELECT COUNT(*) FROM item) || '|' || (SELECT COUNT(*) FROM classificacao) || '|' || "
               "(SELECT COUNT(*) FROM aditivo) || '|' || (SELECT COUNT(*) FROM agrupamento) || '|' || "
               "(SELECT group_concat(Oid || ':' || IFNULL(Fechamento, '') || ':' || IFNULL(ValorFechamento, '') || ':' || "
               "IFNULL(rMotivo, '') || ':' || rVendedor, ',') FROM crm_pos_negocio) || '|' || "
               "(SELECT group_concat(oid || ':' || criadopor, ',') FROM item WHERE cid = 46)");
  }
  Visitor logged_in(const char* login) {
    Visitor v(server_);
    EXPECT_EQ(v.log_in(login)->status, 302);
    return v;
  }
  TestServer server_;
};

TEST_F(CrmPagesTest, APostWithoutTheTokenIsRefusedAndChangesNothing) {
  Visitor manager = logged_in(kDemoManager);
  // Accented letters are written as UTF-8 bytes. A hex escape runs on through any hex digit, so
  // the character after it must not be 0-9 or a-f, as the o is not here.
  const std::string company = oid_of("Supermercado Bom Pre\xc3\xa7o");
  const std::string deal = oid_of("Reposi\xc3\xa7\xc3\xa3o de bebidas");
  const std::string seller = oid_of("Rui Tavares");
  const std::string before = state();
  struct Case {
    std::string path;
    httplib::Params form;
  };
  const Case cases[] = {
      {"/empresa", {{"NOME", "Sem token"}, {"CATEGORIA_CADASTRO", "2127"}}},
      {"/empresa?oid=" + company, {{"NOME", "Renomeada"}}},
      {"/contato", {{"empresa", company}, {"NOMECONTATO", "Sem token"}}},
      {"/negocio?empresa=" + company, {{"NOME", "Sem token"}}},
      {"/negocio?oid=" + deal, {{"ValorProvavel", "1"}}},
      {"/desfecho", {{"negocio", deal}, {"acao", "fechar"}, {"DATAFECHAMENTO", "01/01/2025"}, {"ValorFechamento", "1"}}},
      {"/atividade", {{"negocio", deal}, {"NOME", "Sem token"}}},
      {"/vendedor", {{"negocio", deal}, {"vendedor", seller}}},
      {"/vendedor", {{"empresa", company}, {"vendedor", seller}}},
  };
  for (const Case& c : cases) {
    // The last argument, false, leaves the token out. The manager may edit this company, as the
    // company form test shows with a 302, so the 403 comes from the missing token and not from her
    // rights.
    auto res = manager.post(c.path, c.form, false);
    // An httplib result without a response is false and must not be dereferenced, so the test
    // stops here instead of reading the status.
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 403) << c.path;
  }
  EXPECT_EQ(state(), before);
}

TEST_F(CrmPagesTest, AnAddressThatNamesNothingTheUserMaySeeIsNotFound) {
  Visitor seller = logged_in(kDemoSeller);
  const std::string company = oid_of("Supermercado Bom Pre\xc3\xa7o");  // the manager's prospect
  const std::string deal = oid_of("Reposi\xc3\xa7\xc3\xa3o de bebidas");  // the manager's deal
  const std::string activity = oid_of("Visita ao centro de distribui\xc3\xa7\xc3\xa3o");
  // Three kinds of address must end alike: OIDs of objects this seller may not see, OIDs that are
  // no usable number (text after the digits, a negative, 99999999999, which is beyond 32 bits),
  // and pages called without the parameter they need.
  const std::vector<std::string> paths = {"/empresa?oid=" + company, "/negocio?oid=" + deal, "/negocio?empresa=" + company, "/negocios?empresa=" + company,
        "/vendedor?negocio=" + deal, "/vendedor?empresa=" + company, "/atividade?oid=" + activity,
        "/contato?empresa=" + company, "/empresa?oid=" + company + "%20OR%201=1", "/empresa?oid=-1",
        "/negocio?oid=99999999999", "/negocio?oid=" + deal + ")", "/negocio", "/desfecho"};
  for (const std::string& path : paths) {
    auto res = seller.get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    // The refusal must not give away the name of the company either.
    EXPECT_EQ(res->body.find("Bom Pre\xc3\xa7o"), std::string::npos) << path;
  }
  // A page number that is not one shows the first page.
  EXPECT_EQ(seller.get("/empresas?pagina=2%3B")->status, 200);
}

TEST_F(CrmPagesTest, ASellersPostsOnWhatHeMayNotSeeChangeNothing) {
  Visitor seller = logged_in(kDemoSeller);
  const std::string company = oid_of("Supermercado Bom Pre\xc3\xa7o");
  const std::string deal = oid_of("Reposi\xc3\xa7\xc3\xa3o de bebidas");
  const std::string rui = oid_of("Rui Tavares");
  const std::string before = state();
  struct Case {
    std::string path;
    httplib::Params form;
  };
  // The city, the job and the loss reason are OIDs of existing items, so a 404 cannot be put down
  // to a made-up value in the form.
  const Case cases[] = {
      {"/empresa?oid=" + company, {{"NOME", "Tomada"}, {"CIDADE", oid_of("S\xc3\xa3o Paulo")}}},
      {"/contato", {{"empresa", company}, {"NOMECONTATO", "Intruso"}, {"CARGO", oid_of("Comprador")}}},
      {"/negocio?empresa=" + company, {{"NOME", "Intruso"}}},
      {"/desfecho", {{"negocio", deal}, {"acao", "fechar"}, {"DATAFECHAMENTO", "01/01/2025"}, {"ValorFechamento", "1"}}},
      {"/desfecho", {{"negocio", deal}, {"acao", "perder"}, {"DATAPERDA", "01/01/2025"}, {"RMOTIVO", oid_of("Pre\xc3\xa7o")}}},
      {"/atividade", {{"negocio", deal}, {"NOME", "Intruso"}}},
      {"/vendedor", {{"negocio", deal}, {"vendedor", rui}}},
      {"/vendedor", {{"empresa", company}, {"vendedor", rui}}},
  };
  for (const Case& c : cases) {
    // Unlike the test without the token, this post sends it, so the request gets as far as the
    // question of what the seller may see and answers 404, not 403.
    auto res = seller.post(c.path, c.form);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 404) << c.path;
  }
  EXPECT_EQ(state(), before);
}

TEST_F(CrmPagesTest, TheSellerPickerTakesOnlyASellerBelowTheUser) {
  Visitor seller = logged_in(kDemoSeller);
  const std::string deal = oid_of("Linha de higiene");
  const std::string before = state();
  // An existing person the seller does not see, an item that is no seller for him, a bare OID and
  // a text that is no number must all be turned down in the same way.
  for (const std::string& chosen : {oid_of("Helena Duarte"), oid_of("Loja Centro"), std::string("7"), std::string("x")}) {
    auto res = seller.post("/vendedor", {{"negocio", deal}, {"vendedor", chosen}});
    ASSERT_TRUE(res) << chosen;
    // The deal is his own, so the answer is the picker again with a message and not a 404.
    EXPECT_EQ(res->status, 200) << chosen;
    EXPECT_NE(res->body.find("Escolha um vendedor."), std::string::npos) << chosen;
  }
  EXPECT_EQ(state(), before);

  Visitor manager = logged_in(kDemoManager);
  // The same deal and the same choice now succeed, so the refusal above hung on who was asking.
  // Helena Duarte is the manager herself: users may pick themselves as well as those below them.
  auto moved = manager.post("/vendedor", {{"negocio", deal}, {"vendedor", oid_of("Helena Duarte")}});
  EXPECT_EQ(moved->status, 302);
  EXPECT_EQ(sql("SELECT rVendedor FROM crm_pos_negocio WHERE Oid = " + deal), oid_of("Helena Duarte"));
}

TEST_F(CrmPagesTest, TheCompanyFormSavesItsClassificationsAndTypedAdditionalValues) {
  Visitor manager = logged_in(kDemoManager);
  const std::string company = oid_of("Supermercado Bom Pre\xc3\xa7o");
  const std::string stores = oid_of("N\xc3\xbamero de lojas");
  const std::string since = oid_of("Cliente desde");
  const std::string site = oid_of("Site");
  const std::string bakeries = oid_of("Padarias");
  const std::string services = oid_of("Servi\xc3\xa7os");
  // httplib::Params is a multimap, so the three classif entries all reach the server. Additional
  // values travel as numbered pairs of definition and value, and ADITIVO_TOTAL must match the
  // number of pairs when one is added.
  auto form = [&](const std::string& stores_value, const std::string& site_value) {
    return httplib::Params{{"NOME", "Supermercado Bom Pre\xc3\xa7o"}, {"RAZAOSOCIAL", "Bom Pre\xc3\xa7o S.A."},
                           {"CIDADE", oid_of("S\xc3\xa3o Paulo")}, {"classif", bakeries}, {"classif", services},
                           {"classif", oid_of("Pre\xc3\xa7o")},  // not a classification of companies
                           {"ADITIVO_TOTAL", "3"}, {"ADITIVO_DEFINICAO1", stores}, {"ADITIVO_VALOR1", stores_value},
                           {"ADITIVO_DEFINICAO2", since}, {"ADITIVO_VALOR2", "5/3/2019"},
                           {"ADITIVO_DEFINICAO3", site}, {"ADITIVO_VALOR3", site_value}};
  };
  // A number field whose text is not a number: nothing is saved.
  const std::string before = state();
  // Only "doze" is wrong here; the other fields are valid. state() counts the rows of
  // classificacao and aditivo, so added or removed rows from a form saved in part would show.
  auto refused = manager.post("/empresa?oid=" + company, form("doze", "www.a.example"));
  EXPECT_EQ(refused->status, 200);
  EXPECT_NE(refused->body.find("id=\"message\""), std::string::npos);
  EXPECT_EQ(state(), before);

  // Numbers and dates are read the Brazilian way: in "1.234,5" the point groups thousands and the
  // comma marks decimals, giving 1234.5, and 5/3/2019 is the 5th of March. The form does not send
  // the registration 2127, yet it must survive, while the ticked item that is no company
  // classification must not be stored.
  auto saved = manager.post("/empresa?oid=" + company, form("1.234,5", "www.a.example"));
  EXPECT_EQ(saved->status, 302);
  EXPECT_EQ(sql("SELECT razaosocial FROM pessoa WHERE oid = " + company), "Bom Pre\xc3\xa7o S.A.");
  // The supermarket's classification went, the two ticked came; the registration stays.
  EXPECT_EQ(sql("SELECT group_concat(rcategoria, ',') FROM (SELECT rcategoria FROM classificacao WHERE ritem = " + company +
                " ORDER BY rcategoria)"),
            "2127," + std::min(bakeries, services) + "," + std::max(bakeries, services));
  // Each definition's value lands in the column of its type: nvalor for numbers, dtvalor for
  // dates, svalor for text.
  EXPECT_EQ(sql("SELECT nvalor FROM aditivo WHERE ritem = " + company + " AND rdefinicao = " + stores), "1234.5");
  EXPECT_EQ(sql("SELECT dtvalor FROM aditivo WHERE ritem = " + company + " AND rdefinicao = " + since), "2019-03-05 00:00:00");
  EXPECT_EQ(sql("SELECT svalor FROM aditivo WHERE ritem = " + company + " AND rdefinicao = " + site), "www.a.example");
  // A field left empty takes its value away.
  EXPECT_EQ(manager.post("/empresa?oid=" + company, form("12", ""))->status, 302);
  // The row itself must go; an empty text left in svalor would still count as 1.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM aditivo WHERE ritem = " + company + " AND rdefinicao = " + site), "0");
  EXPECT_EQ(sql("SELECT nvalor FROM aditivo WHERE ritem = " + company + " AND rdefinicao = " + stores), "12.0");
}

TEST_F(CrmPagesTest, ADealClosedByItsDateAloneIsListedAsClosed) {
  // As Fechar_Negocio closes a deal (the import does so): a closing date, no closing value.
  const std::string deal = oid_of("Linha de higiene");
  nexolum::testing::exec_sql(server_.db(), "UPDATE crm_pos_negocio SET Fechamento = '2026-01-10 00:00:00' WHERE Oid = " + deal);
  Visitor seller = logged_in(kDemoSeller);
  const std::string link = "<a href=\"/negocio?oid=" + deal + "\">Linha de higiene</a>";
  EXPECT_NE(seller.get("/negocios")->body.find(link), std::string::npos);
  EXPECT_NE(seller.get("/negocios?fechado=1")->body.find(link), std::string::npos);
  // Asking for open and lost deals must leave this one out. A page that looked at the closing
  // value instead of the closing date would list it as open.
  EXPECT_EQ(seller.get("/negocios?aberto=1&perdido=1")->body.find(link), std::string::npos);
  auto page = seller.get("/negocio?oid=" + deal);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("<strong id=\"status\">Fechado</strong>"), std::string::npos);
  // The pipeline counts it closed: the seller's two closed deals.
  EXPECT_NE(seller.get("/funil")->body.find("<td data-outcome=\"Fechado\">2 "), std::string::npos);
}

TEST_F(CrmPagesTest, ADealsFormKeepsWhatItDoesNotShow) {
  // As the import leaves a deal: a referring company and a product class that is not one of
  // those the form offers. The form has no field for either.
  const std::string deal = oid_of("Linha de higiene");
  const std::string referrer = oid_of("Distribuidora Horizonte");
  const std::string hygiene = oid_of("Higiene e limpeza");
  const std::string drinks = oid_of("Bebidas");
  const std::string other = oid_of("Padarias");
  nexolum::testing::exec_sql(server_.db(), "UPDATE crm_pos_negocio SET rIndicador = " + referrer + " WHERE Oid = " + deal);
  nexolum::testing::exec_sql(server_.db(), "INSERT INTO CRM_CLASSEPRODUTOS_NEGOCIO (rNegocio, rClasseProduto) VALUES (" +
                                               deal + ", " + other + ")");
  const std::string contact = sql("SELECT rContato FROM crm_pos_negocio WHERE Oid = " + deal);
  auto classes = [&] {
    return sql("SELECT group_concat(rClasseProduto, ',') FROM (SELECT rClasseProduto FROM CRM_CLASSEPRODUTOS_NEGOCIO "
               "WHERE rNegocio = " + deal + " ORDER BY rClasseProduto)");
  };
  // Compares the OIDs as text, which matches the numeric order of classes() as long as both have
  // the same number of digits.
  auto sorted = [](std::string a, std::string b) { return a < b ? a + "," + b : b + "," + a; };
  struct Case {
    std::vector<std::string> ticked;
    std::string classes;  // after the post
  };
  // The cases run one after another on the same deal. The second expects hygiene to be gone once
  // only drinks is ticked, and the third expects drinks to be gone when nothing is, while the
  // class the form does not offer stays throughout.
  const Case cases[] = {
      {{hygiene}, sorted(hygiene, other)},
      {{drinks}, sorted(drinks, other)},
      {{}, other},
  };
  Visitor manager = logged_in(kDemoManager);
  for (const Case& c : cases) {
    httplib::Params form{{"rContato", contact}, {"DATAPROVAVEL", "10/01/2027"}, {"ValorProvavel", "1.000,00"},
                         {"Observacao", "Revista"}};
    for (const std::string& ticked : c.ticked) form.emplace("codClasseProdutos", ticked);
    auto res = manager.post("/negocio?oid=" + deal, form);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 302) << res->body;
    EXPECT_EQ(classes(), c.classes);
    EXPECT_EQ(sql("SELECT rIndicador FROM crm_pos_negocio WHERE Oid = " + deal), referrer);
  }
  // Shows that the posts really wrote the deal: "1.000,00" is stored as 1000.
  EXPECT_EQ(sql("SELECT ValorProvavel FROM crm_pos_negocio WHERE Oid = " + deal), "1000.0");
}

TEST_F(CrmPagesTest, AnActivitysFormKeepsTheNextSellerThatAnotherUserChose) {
  const std::string activity = oid_of("Apresenta\xc3\xa7\xc3\xa3o da linha por telefone");  // on the seller's deal
  // The deal, contact and kind are read from the stored activity, so the posts below send them
  // back unchanged and differ only in note and next seller.
  const std::string deal = sql("SELECT RNEGOCIOPOSSIVEL FROM crm_atividade WHERE OID = " + activity);
  const std::string contact = sql("SELECT RCONTATO FROM crm_atividade WHERE OID = " + activity);
  const std::string kind = sql("SELECT RATIVIDADE FROM crm_atividade WHERE OID = " + activity);
  const std::string helena = oid_of("Helena Duarte");
  auto form = [&](const std::string& note, const std::string& next_seller) {
    return httplib::Params{{"oid", activity},      {"negocio", deal},       {"RATIVIDADE", kind},
                           {"DATA", "10/12/2026"}, {"rContato", contact},   {"Observacao", note},
                           {"PROXIMOCONTATO", ""}, {"RPROXIMAATIVIDADE", ""}, {"RPROXIMOVENDEDOR", next_seller}};
  };
  // The manager hands the follow-up to herself.
  Visitor manager = logged_in(kDemoManager);
  ASSERT_EQ(manager.post("/atividade", form("Com a gerente", helena))->status, 302);
  ASSERT_EQ(sql("SELECT RPROXIMOVENDEDOR FROM crm_atividade WHERE OID = " + activity), helena);

  // The seller, who does not see her, finds her chosen in the form and saves it as it is.
  Visitor seller = logged_in(kDemoSeller);
  auto page = seller.get("/atividade?oid=" + activity);
  ASSERT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("<option value=\"" + helena + "\" selected>Helena Duarte</option>"), std::string::npos);
  // He could not pick her himself, but she is already the stored next seller, so sending her back
  // must be accepted. Otherwise he could not save even a new note.
  auto saved = seller.post("/atividade", form("Revista pelo vendedor", helena));
  EXPECT_EQ(saved->status, 302) << saved->body;
  EXPECT_EQ(sql("SELECT OBSERVACAO || '|' || RPROXIMOVENDEDOR FROM crm_atividade WHERE OID = " + activity),
            "Revista pelo vendedor|" + helena);
  // Another person he does not see is still refused.
  auto refused = seller.post("/atividade", form("Outro", oid_of("Loja Centro")));
  EXPECT_EQ(refused->status, 200);
  EXPECT_NE(refused->body.find("Escolha o vendedor da pr\xc3\xb3xima atividade."), std::string::npos);
  // The new note was valid, but it must not be saved when the next seller is refused.
  EXPECT_EQ(sql("SELECT OBSERVACAO FROM crm_atividade WHERE OID = " + activity), "Revista pelo vendedor");
}

TEST_F(CrmPagesTest, SeveralValuesOfANameReachThePageJoined) {
  Visitor visitor = logged_in(kDemoManager);
  // The second f holds a comma of its own, so the joined "a, b, c" no longer tells how many values
  // were sent.
  auto post = visitor.post("/test/echo?q=1&q=2", {{"f", "a"}, {"f", "b, c"}});
  EXPECT_EQ(post->body, "1, 2|a, b, c|POST|2");
}

}  // namespace
}  // namespace quorvane::serve
