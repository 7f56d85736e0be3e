/*
 * Writes the sales side of the demonstration: classifications and other choices, the organisation
 * tree, then companies with contacts, deals and activities for the two sellers. SalesWriter keeps
 * the OIDs of the reference data in its fields, and the sales steps read them from there, so
 * reference_data() has to run first. The private helpers each wrap one kind of record and return
 * its OID where later records refer to it. Dates are day offsets from today, which keeps the data
 * looking recent whenever it is written.
 */
#include "demo_sales.h"

#include <string>
#include <vector>

#include "demo_rows.h"
#include "nexolum/frame/date.h"
#include "nexolum/frame/error.h"

namespace quorvane::serve {
namespace {

using demo::add_row;
using demo::set_columns;
using nexolum::Variant;

// Fixed OIDs and class ids of the store.
constexpr int32_t kSystem = 7;            // the system user, the root scope, "none"
constexpr int32_t kCompanyClass = 46;     // companies; also the root of their classifications
constexpr int32_t kCategoryClass = 2;
constexpr int32_t kRoleClass = 3;
constexpr int32_t kDefinitionClass = 5;
constexpr int32_t kBranchClass = 47;      // branches of the organisation tree (our own class id)
constexpr int32_t kProspect = 2127;
constexpr int32_t kCustomer = 2121;
constexpr int32_t kVisible = 1;           // the visibility code of the company forms' fields

// Value types of additional-data definitions.
constexpr int32_t kText = 1013;
constexpr int32_t kNumber = 1014;
constexpr int32_t kDate = 1015;
constexpr int32_t kChoice = 1016;

// Negative offsets lie in the past: -2 is the day before yesterday, 6 is six days ahead.
nexolum::Date days_from_today(int days) { return nexolum::Date{nexolum::date::today().serial + days}; }
std::string date_text(int days) { return nexolum::date::to_display(days_from_today(days), false); }

// Puts the record's name before the component's reply, so the error tells which entry was turned
// down.
void refused(const std::string& what, const std::string& said) {
  nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane.Demo", what + ": " + said);
}

// Filled by position in the calls below, so the order of the fields matters: street, number,
// district, postcode.
struct Address {
  const char* street;
  const char* number;
  const char* district;
  const char* postcode;
};

class SalesWriter {
 public:
  SalesWriter(CRM& crm, const DemoPeople& people)
      : crm_(crm), conn_(*crm.NexConn()), base_(*crm.NexBase()), people_(people) {}

  // Both sales steps use OIDs that reference_data() stores; before it runs those fields are still
  // 0.
  void write() {
    reference_data();
    organisation();
    manager_sales();
    seller_sales();
  }

 private:
  void reference_data() {
    // Categories form a tree through their parent OID: the company class holds "Varejo", which
    // holds "Supermercados". An OID is kept in a field only when a sales record uses it later; the
    // other categories are there just to be chosen.
    const int32_t retail = category("Varejo", kCompanyClass);
    supermarkets_ = category("Supermercados", retail);
    pharmacies_ = category("Farm\xc3\xa1" "cias", retail);
    bakeries_ = category("Padarias", retail);
    const int32_t wholesale = category("Atacado", kCompanyClass);
    distributors_ = category("Distribuidores", wholesale);
    category("Servi\xc3\xa7os", kCompanyClass);

    // Roots below kSystem also get an internal name, separate from the label that users read.
    const int32_t reasons = category("Motivos de perda", kSystem, kLossReasons);
    price_ = category("Pre\xc3\xa7o", reasons);
    category("Prazo de entrega", reasons);
    competitor_ = category("Escolheu a concorr\xc3\xaancia", reasons);

    const int32_t kinds = category("Tipos de atividade", kSystem, kActivityKinds);
    visit_ = category("Visita", kinds);
    call_ = category("Telefonema", kinds);
    category("Reuni\xc3\xa3o", kinds);
    category("E-mail", kinds);

    const int32_t classes = category("Classes de produtos", kSystem, kProductClasses);
    food_ = category("Alimentos", classes);
    drinks_ = category("Bebidas", classes);
    hygiene_ = category("Higiene e limpeza", classes);

    buyer_ = role("Comprador");
    store_manager_ = role("Gerente de loja");
    director_ = role("Diretor comercial");

    const int32_t sizes = category("Porte da empresa", kSystem, "PORTEEMPRESA");
    category("Pequena", sizes);
    category("M\xc3\xa9" "dia", sizes);
    large_ = category("Grande", sizes);
    // A definition that is not a choice passes kSystem as its list, which here stands for none.
    stores_ = definition("N\xc3\xbamero de lojas", kNumber, kSystem);
    definition("Cliente desde", kDate, kSystem);
    site_ = definition("Site", kText, kSystem);
    // The choices come from a query on the children of `sizes`, so a category added below it later
    // becomes a choice too. Sorted by name, the three sizes come out as Grande, Média, Pequena,
    // not in order of size.
    size_ = definition("Porte", kChoice,
                       object_list("select oid, nome from categoria_r where rsuper = " + std::to_string(sizes) +
                                   " order by nome"));
  }

  // The seller hangs below the branch "Loja Centro", which hangs below the manager.
  void organisation() {
    // The branch's OID is needed twice: as the key of its own "filial" row and as the new parent
    // of the seller's item.
    const int32_t branch = base_.cadastrar_item(kSystem, "Loja Centro", kBranchClass, kSystem, people_.manager);
    add_row(conn_, "filial", {{"OID", branch}});
    base_.alterar_item(people_.seller, kSystem, Variant::missing(), Variant(branch));
  }

  // The manager's three deals show one of each outcome: drinks stays open, cleaning is closed and
  // the wholesaler's mix is lost.
  void manager_sales() {
    const int32_t who = people_.manager;
    const int32_t market = company(who, "Supermercado Bom Pre\xc3\xa7o", "Bom Pre\xc3\xa7o Com\xc3\xa9rcio de Alimentos Ltda.",
                                   kProspect, supermarkets_, {"Avenida Paulista", "1500", "Bela Vista", "01310-200"});
    crm_.Alterar_Aditivo(Variant(market), Variant(stores_), Variant(12.0), true);
    // The value of a choice field is the OID of the chosen category, not its text; the number
    // field above takes a plain number.
    crm_.Alterar_Aditivo(Variant(market), Variant(size_), Variant(large_), true);
    const int32_t buyer = contact(who, market, "Marta Lima", buyer_);
    const int32_t drinks = deal(who, market, buyer, "Reposi\xc3\xa7\xc3\xa3o de bebidas", 12500.0, 9, 15, drinks_);
    activity(who, market, drinks, buyer, visit_, "Visita ao centro de distribui\xc3\xa7\xc3\xa3o", -2, 6);
    // Created 40 days ago and due 5 days ago, this deal closes 12 days ago: after 28 days, a week
    // early and 200 below its estimate.
    const int32_t cleaning = deal(who, market, buyer, "Contrato anual de limpeza", 8000.0, 40, -5, hygiene_);
    close(cleaning, -12, 7800.0);

    const int32_t wholesaler = company(who, "Distribuidora Horizonte", "Horizonte Distribui\xc3\xa7\xc3\xa3o S.A.", kCustomer,
                                       distributors_, {"Rua Vergueiro", "3185", "Vila Mariana", "04101-300"});
    const int32_t director = contact(who, wholesaler, "Paulo Mendes", director_);
    // A lost deal must also end after it began: created 25 days ago, lost 4 days ago, one day
    // before its expected date.
    const int32_t mix = deal(who, wholesaler, director, "Amplia\xc3\xa7\xc3\xa3o do mix", 30000.0, 25, -3, food_);
    lose(mix, -4, price_, "O cliente achou o pre\xc3\xa7o alto para o volume.");
  }

  // Covers the same three outcomes from the seller's side, so the two log-ins have different
  // records. The pharmacy has an open and a closed deal, the bakery a lost and an open one.
  void seller_sales() {
    const int32_t who = people_.seller;
    const int32_t pharmacy = company(who, "Farm\xc3\xa1" "cia Vida Nova", "Vida Nova Drogarias Ltda.", kProspect, pharmacies_,
                                     {"Rua Augusta", "901", "Consola\xc3\xa7\xc3\xa3o", "01305-100"});
    crm_.Alterar_Aditivo(Variant(pharmacy), Variant(site_), Variant("www.vidanova.example"), true);
    const int32_t manager = contact(who, pharmacy, "Carla Souza", store_manager_);
    const int32_t hygiene = deal(who, pharmacy, manager, "Linha de higiene", 4200.0, 6, 20, hygiene_);
    activity(who, pharmacy, hygiene, manager, call_, "Apresenta\xc3\xa7\xc3\xa3o da linha por telefone", -1, 3);
    const int32_t opening = deal(who, pharmacy, manager, "Pedido de inaugura\xc3\xa7\xc3\xa3o", 6500.0, 30, -10, food_);
    close(opening, -8, 6900.0);

    const int32_t bakery = company(who, "Padaria P\xc3\xa3o Quente", "P\xc3\xa3o Quente Panifica\xc3\xa7\xc3\xa3o Ltda.", kProspect,
                                   bakeries_, {"Rua da Mooca", "2200", "Mooca", "03104-002"});
    const int32_t buyer = contact(who, bakery, "Jos\xc3\xa9 Ferreira", buyer_);
    const int32_t flour = deal(who, bakery, buyer, "Farinhas e fermentos", 3100.0, 18, -2, food_);
    lose(flour, -3, competitor_, "Fechou com um fornecedor do bairro.");
    // Nothing refers to this deal afterwards, so its OID is dropped and it stays open, without an
    // activity.
    deal(who, bakery, buyer, "Bebidas para o caf\xc3\xa9", 1800.0, 2, 30, drinks_);
  }

  // A category below `parent`: its item, then its category row.
  int32_t category(const std::string& name, int32_t parent, const std::string& internal_name = "") {
    // The item is created first because its OID identifies the category row as well.
    const int32_t oid = base_.cadastrar_item(kSystem, name, kCategoryClass);
    base_.cadastrar_categoria(parent, internal_name, oid);
    return oid;
  }

  int32_t role(const std::string& name) {
    // Roles follow the same pattern as categories, an item plus a row with the same OID, but the
    // second row is added directly.
    const int32_t oid = base_.cadastrar_item(kSystem, name, kRoleClass);
    add_row(conn_, "cargo", {{"OID", oid}});
    return oid;
  }

  // An object list whose choices the query `sql` gives.
  int32_t object_list(const std::string& sql) {
    // An object list has no item of its own here, so its OID is generated directly instead of
    // coming from cadastrar_item.
    const int32_t oid = base_.Gerar_Oid();
    add_row(conn_, "listadeobjetos", {{"oid", oid}, {"especificacao", sql}, {"rdominio", kSystem}});
    return oid;
  }

  // A visible additional-data field of companies.
  int32_t definition(const std::string& label, int32_t type, int32_t list) {
    // The label is stored twice, as the item's name and as "valor"; "ritem" ties the field to the
    // company class.
    const int32_t oid = base_.cadastrar_item(kSystem, label, kDefinitionClass);
    add_row(conn_, "dadoadicional", {{"oid", oid}, {"rtipo", type}, {"valor", label}, {"rlista", list},
                                     {"ritem", kCompanyClass}, {"visivel", kVisible}});
    return oid;
  }

  int32_t company(int32_t seller, const std::string& name, const std::string& corporate_name, int32_t registration,
                  int32_t classification, const Address& at) {
    const std::string said =
        crm_.Cadastrar_Empresa(Variant(corporate_name), Variant(seller), Variant(""), Variant(name), Variant(people_.city),
                               Variant(at.postcode), Variant(at.district), Variant(""), Variant(at.number),
                               Variant(at.street), Variant(registration));
    // The reply is text: a number is the new company's OID, anything else is a refusal. The check
    // comes before std::stoi, which would otherwise throw an error without the company's name or
    // the reply.
    if (said.empty() || !nexolum::is_numeric(Variant(said))) refused(name, said);
    const int32_t oid = std::stoi(said);
    // Classification is a separate call because it needs the OID that registration has just
    // returned.
    crm_.Cadastrar_Classificacao(Variant(oid), Variant(classification));
    return oid;
  }

  int32_t contact(int32_t seller, int32_t company, const std::string& name, int32_t role) {
    // The reply must begin with the contact's OID in digits; std::stoi throws
    // std::invalid_argument if it does not.
    return std::stoi(crm_.Cadastrar_Contato(seller, Variant(name), role, company));
  }

  // A deal created `age` days ago, expected to close in `expected_in` days.
  int32_t deal(int32_t seller, int32_t company, int32_t contact, const std::string& name, double value, int age,
               int expected_in, int32_t product_class) {
    int16_t step = 0;
    const Variant said = crm_.Cadastrar_Negocio(company, contact, seller, date_text(expected_in),
                                                std::to_string(product_class), 0, "", name, value, step);
    // The type of the reply tells the outcome: a string is a refusal message, another value is the
    // OID of the deal.
    if (said.is_string()) refused(name, said.as_string());
    const int32_t oid = nexolum::to_long(said);
    // Cadastrar_Negocio is given no creation date, so the date is set on the deal's item
    // afterwards. An age of 9 becomes today minus 9 days.
    set_columns(conn_, "item", "OID", oid, {{"CRIADOEM", Variant(days_from_today(-age))}});
    return oid;
  }

  // Closed `when` days from today, for `value`.
  void close(int32_t deal, int when, double value) {
    // Closing takes only the date and the deal. The final value is written afterwards into the
    // deal's existing row, so it can differ from the estimate: 6500 expected, 6900 closed.
    crm_.Fechar_Negocio(Variant(days_from_today(when)), Variant(deal));
    set_columns(conn_, "crm_pos_negocio", "Oid", deal, {{"ValorFechamento", Variant(value)}});
  }

  void lose(int32_t deal, int when, int32_t reason, const std::string& notes) {
    // `reason` is the OID of a category below the loss reasons, such as price_, and the notes add
    // free text to it.
    crm_.Perder_Negocio(Variant(days_from_today(when)), reason, Variant(notes), deal);
  }

  // An activity `when` days from today, with the next contact `next_in` days after today.
  void activity(int32_t seller, int32_t company, int32_t deal, int32_t contact, int32_t kind, const std::string& notes,
                int when, int next_in) {
    // Kind, date, notes and seller are each passed twice, so a change to one must be made in both
    // places. With -2 and 6, the activity was two days ago and the next contact is in six days.
    crm_.Cadastrar_Atividade(company, deal, kind, seller, contact, Variant(days_from_today(when)), notes,
                             Variant(days_from_today(next_in)), Variant(kind), Variant(days_from_today(when)),
                             Variant(notes), Variant(seller));
  }

  // Nothing here is owned: the CRM object and `people` must outlive the writer.
  CRM& crm_;
  nexolum::Conn& conn_;
  nexolum::Base& base_;
  const DemoPeople& people_;
  int32_t supermarkets_ = 0, pharmacies_ = 0, bakeries_ = 0, distributors_ = 0;
  int32_t price_ = 0, competitor_ = 0, visit_ = 0, call_ = 0;
  int32_t food_ = 0, drinks_ = 0, hygiene_ = 0;
  int32_t buyer_ = 0, store_manager_ = 0, director_ = 0;
  int32_t large_ = 0, stores_ = 0, site_ = 0, size_ = 0;
};

}  // namespace

// The writer is a temporary that ends with this call, so the references it holds need to last only
// that long.
void write_demo_sales(CRM& crm, const DemoPeople& people) { SalesWriter(crm, people).write(); }

}  // namespace quorvane::serve
