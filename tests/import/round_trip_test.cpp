// Export then import into a fresh database gives the same companies, contacts and deals: the
// rows a seller sees, made through the CRM operations as pages make them, exported, imported
// into a new shop with the same reference objects, and exported again, byte for byte.
#include <gtest/gtest.h>

#include "nexolum/frame/date.h"
#include "shop_fixture.h"

namespace quorvane::testing {
namespace {

using nexolum::Variant;
using nexolum::testing::TempDir;

// The exporter prints this category as Prospect and the other as Cliente. The choice also decides
// who sees a company: a prospect shows to its seller and to those above, a customer to every
// seller.
constexpr int32_t kProspect = 2127;
constexpr int32_t kCustomer = 2121;

// The name is spliced into the SQL unescaped, so it must hold no apostrophe, and it must match a
// city that the Shop constructor registered. A result that holds no number makes std::stoi throw,
// which fails the test at once.
int32_t city(const Shop& shop, const std::string& name) {
  return std::stoi(nexolum::testing::query_text(shop.db, "SELECT OID FROM item WHERE CID = 19 AND NOME = '" + name + "'"));
}

// The parameters here stand in a different order from those of Cadastrar_Empresa, which takes
// razao first and name fourth. Everything not passed in is the same for each company, which is why
// the expected export repeats the city, postal code, district, complement and number on each row.
int32_t company(CRM& crm, const Shop& shop, int32_t owner, const std::string& name, const std::string& razao,
                const std::string& notes, int32_t category, const std::string& street) {
  return std::stoi(crm.Cadastrar_Empresa(Variant(razao), Variant(owner), Variant(notes), Variant(name),
                                         Variant(city(shop, "Porto Alegre")), Variant("90010-000"),
                                         Variant("Centro Histórico"), Variant("sala 2"), Variant("100"),
                                         Variant(street), Variant(category)));
}

// What pages would have made: companies of ana, of bia (whom ana sees) and of caio (whom she
// does not: his prospect stays out, his customer goes in), with texts that need quoting and
// guarding, contacts, and deals open, lost and closed.
void fill(Shop& shop) {
  on_crm_thread(shop.db, [&](CrmPage& page) {
    CRM& crm = *page.crm;
    // The semicolons, double quotes and line break force quoting: in the file the field is
    // enclosed in quotes and each inner quote is doubled, while the CR LF inside the notes stays
    // as it is.
    const int32_t centro = company(crm, shop, shop.ana, "Loja Centro; Matriz", "Centro \"Matriz\" Ltda",
                                   "linha 1\r\nlinha 2; com \"aspas\"", kProspect, "Rua dos Andradas");
    // Texts that begin with =, - or @ come out with an apostrophe in front, so the name becomes
    // '=SOMA(A1:A9). The razao 'abc already begins with an apostrophe and is expected unchanged,
    // so the round trip must tell a guard from an apostrophe that belongs to the text.
    const int32_t formula = company(crm, shop, shop.ana, "=SOMA(A1:A9)", "'abc", "-5 itens", kProspect, "@rua");
    const int32_t sul = company(crm, shop, shop.bia, "Loja Sul", "", "", kProspect, "Av. Ipiranga");
    const int32_t otica = company(crm, shop, shop.caio, "Ótica São João", "São João Óptica S.A.", "", kCustomer, "");
    // The returned OID is dropped because nothing refers to this company later; it is there to be
    // absent from the exports of ana and bia.
    company(crm, shop, shop.caio, "Prospect do Caio", "", "", kProspect, "");
    // 1900000003 is the Varejo category that the Shop constructor inserts. It is added beside the
    // main category, so the row shows Cliente under categoria and Varejo under outras_categorias.
    crm.Cadastrar_Classificacao(Variant(otica), Variant(1900000003));

    // The third argument is the OID of one of the roles that the Shop constructor inserts with
    // fixed numbers.
    crm.Cadastrar_Contato(shop.ana, Variant("Maria Souza"), 1900000001, centro);
    crm.Cadastrar_Contato(shop.ana, Variant("João \"Jota\""), 1900000002, otica);
    crm.Cadastrar_Contato(shop.bia, Variant("+Zé"), 1900000002, sul);

    int16_t step = 0;
    // otica is the indicator here, so the deal's row names two companies. The value 1234.5 is
    // expected as 1234,5, and the classes text 3, 5 needs no quotes because only the semicolon
    // separates fields.
    const Variant open = crm.Cadastrar_Negocio(centro, 0, shop.ana, "05/03/2025", "3, 5", otica, "primeira; venda",
                                               "Venda de inverno", 1234.5, step);
    // A string result carries a message instead of the new deal's OID. ASSERT returns from this
    // lambda alone, so the later deals are skipped but fill itself runs on.
    ASSERT_FALSE(open.is_string()) << nexolum::to_text(open);
    const Variant lost = crm.Cadastrar_Negocio(sul, 0, shop.bia, "", "", 0, "", "Perdida", 0.25, step);
    // 77 comes out in the motivo column, the date in fechamento and the text in observacao.
    crm.Perder_Negocio(Variant(*nexolum::date::parse("11/04/2025")), 77, Variant("preço alto"), nexolum::to_long(lost));
    // Closed by its date alone, as Fechar_Negocio closes it (no closing value).
    const Variant won = crm.Cadastrar_Negocio(centro, 0, shop.ana, "", "", 0, "", "Fechada", 99, step);
    crm.Fechar_Negocio(Variant(*nexolum::date::parse("20/04/2025")), won);
    // The name -desconto and the note =1+1 are guarded, but the value -10 is a number and is
    // written bare. The expected date keeps its time of day.
    crm.Cadastrar_Negocio(formula, 0, shop.ana, "01/12/2025 15:30:00", "", 0, "=1+1", "-desconto", -10, step);
  });
  // The contact of the open deal: the one registered at its company.
  nexolum::testing::exec_sql(shop.db,
                             "UPDATE crm_pos_negocio SET rContato = (SELECT OID FROM item WHERE NOME = 'Maria Souza')"
                             " WHERE Oid = (SELECT OID FROM item WHERE NOME = 'Venda de inverno')");
}

TEST(RoundTrip, ExportThenImportIntoAFreshDatabaseGivesTheSameRows) {
  TempDir dir;
  Shop first;
  fill(first);
  Shop second;
  // The order matters: contacts and deals name companies, and a deal names its contact, so each
  // import finds what the earlier rounds put into the second shop.
  for (const char* kind : {"companies", "contacts", "deals"}) {
    const auto exported = dir.path() / (std::string(kind) + ".csv");
    const CommandRun out = run_export(kind, exported, first.connection());
    ASSERT_EQ(out.status, 0) << out.err;
    const CommandRun in = run_import(kind, exported, second.connection());
    // The message adds the rejects file, read from beside the imported one, so a failure shows
    // which rows were refused. read_file gives an empty string if there is no such file.
    ASSERT_EQ(in.status, 0) << in.out << in.err << read_file(dir.path() / (std::string(kind) + ".rejects.csv"));
    const auto again = dir.path() / (std::string(kind) + "-again.csv");
    ASSERT_EQ(run_export(kind, again, second.connection()).status, 0);
    EXPECT_EQ(read_file(again), read_file(exported)) << kind;
  }
}

TEST(RoundTrip, TheExportHoldsWhatTheSellerSeesWithQuotesAndGuards) {
  TempDir dir;
  Shop shop;
  fill(shop);
  const auto file = dir.path() / "companies.csv";
  ASSERT_EQ(run_export("companies", file, shop.connection()).status, 0);
  // Rows are expected in the order fill made them, each ended by CR LF, the last one included.
  // Prospect do Caio is missing because ana sees neither caio nor his prospects.
  EXPECT_EQ(read_file(file),
            "\xEF\xBB\xBF"
            "nome;razao_social;categoria;outras_categorias;vendedor;observacao;cidade;cep;bairro;complemento;numero;rua\r\n"
            "\"Loja Centro; Matriz\";\"Centro \"\"Matriz\"\" Ltda\";Prospect;;ANA;\"linha 1\r\nlinha 2; com \"\"aspas\"\"\";"
            "Porto Alegre;90010-000;Centro Histórico;sala 2;100;Rua dos Andradas\r\n"
            "'=SOMA(A1:A9);'abc;Prospect;;ANA;'-5 itens;Porto Alegre;90010-000;Centro Histórico;sala 2;100;'@rua\r\n"
            "Loja Sul;;Prospect;;BIA;;Porto Alegre;90010-000;Centro Histórico;sala 2;100;Av. Ipiranga\r\n"
            "Ótica São João;São João Óptica S.A.;Cliente;Varejo;CAIO;;Porto Alegre;90010-000;Centro Histórico;sala 2;100;\r\n");
  const auto deals = dir.path() / "deals.csv";
  ASSERT_EQ(run_export("deals", deals, shop.connection()).status, 0);
  // The byte order mark must stay a literal of its own: a hex escape takes in every hex digit
  // after it, so joined to the header it would swallow the first e of empresa.
  EXPECT_EQ(read_file(deals),
            "\xEF\xBB\xBF"
            "empresa;nome;contato;vendedor;data_prevista;valor_previsto;classes_produto;indicador;observacao;fechamento;"
            "motivo\r\n"
            "\"Loja Centro; Matriz\";Venda de inverno;Maria Souza;ANA;05/03/2025;1234,5;3, 5;Ótica São João;"
            "\"primeira; venda\";;\r\n"
            "Loja Sul;Perdida;;BIA;;0,25;;;preço alto;11/04/2025;77\r\n"
            "\"Loja Centro; Matriz\";Fechada;;ANA;;99;;;;20/04/2025;\r\n"
            "'=SOMA(A1:A9);'-desconto;;ANA;01/12/2025 15:30:00;-10;;;'=1+1;;\r\n");
}

// Ana's group lies above bia's, so ana's prospects must be missing here, while caio's customer
// appears although he is in no group.
TEST(RoundTrip, ASellerSeesTheProspectsOfThoseBelowAndEveryCustomer) {
  TempDir dir;
  Shop shop;
  fill(shop);
  const auto file = dir.path() / "bia.csv";
  ASSERT_EQ(run_export("companies", file, shop.connection(), "bia", {"--separator", ","}).status, 0);
  const std::string text = read_file(file);
  // Searching from the line break to the comma ties the match to a whole first field and checks
  // the separator too. The absent names below are searched for alone, so they may not turn up in
  // any column.
  EXPECT_NE(text.find("\r\nLoja Sul,"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nÓtica São João,"), std::string::npos) << text;
  EXPECT_EQ(text.find("Loja Centro"), std::string::npos) << text;
  EXPECT_EQ(text.find("Prospect do Caio"), std::string::npos) << text;
}

}  // namespace
}  // namespace quorvane::testing
