// Companies and attached files next to the engine doing the same work with raw SQLite calls, in
// the same run, each on a fresh database file of its own:
//   Cadastrar_Empresa with its address and one contact (Cadastrar_Contato), end to end, against
//   the same rows inserted with prepared statements (OIDs from ranges of 1,000 reserved in a
//   transaction of their own, as the allocator does), with and without the duplicate-name
//   lookup that the registration runs first (through the index of upper-cased names);
//   Adicionar_Arquivo of a 5 MB file and its content read back through Conn.RunSQL, against the
//   same blob inserted and selected directly.
// Every benchmark runs a fixed number of iterations, so that the tables grow alike.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "crm_page.h"
#include "nexolum/frame/date.h"
#include "nexolum/store/schema.h"

namespace {

using namespace nexolum;
using bench::CrmPage;
using bench::RawDb;
using bench::step_done;

const std::filesystem::path& bench_dir() { return bench::bench_dir("companies-bench"); }

constexpr int kCompanies = 4000;
constexpr int kFiles = 40;
constexpr size_t kFileSize = 5 * 1024 * 1024;

// A new database file made from the schema.
std::string new_database(const std::string& name) {
  const std::string path = (bench_dir() / (name + ".db")).string();
  schema::create_database(path);
  return path;
}

// ---- Cadastrar_Empresa with its address and one contact ----

std::string company_name(int i) { return "Loja " + std::to_string(i) + " Comércio"; }

void BM_Cadastrar_Empresa_Com_Contato(benchmark::State& state) {
  CrmPage page(new_database("empresas"));
  quorvane::CRM& crm = *page.crm;
  int i = 0;
  for (auto _ : state) {
    const std::string oid = crm.Cadastrar_Empresa(Variant("Razão Social Ltda"), Variant(500001), Variant("notas"),
                                                  Variant(company_name(i++)), Variant(5001), Variant("90000-000"),
                                                  Variant("Centro"), Variant(""), Variant("10"), Variant("Rua A"),
                                                  Variant(2127));
    benchmark::DoNotOptimize(crm.Cadastrar_Contato(500001, Variant("Maria Souza"), 9001, std::stoi(oid)));
  }
  state.counters["companies/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Cadastrar_Empresa_Com_Contato)->Iterations(kCompanies)->Unit(benchmark::kMicrosecond);

// The rows of a company, its address and a contact, as the component writes them, with prepared
// statements on one connection; each statement commits on its own, as the component's do.
class RawCompanies {
 public:
  explicit RawCompanies(const std::string& path) : raw_(path) {
    // The lookup as the engine runs it: upper() of every letter, the function of the index on
    // names (a raw connection's own upper() maps ASCII letters only, and scans).
    lookup_ = raw_.prepare("SELECT oid FROM PessoaJuridica_r WHERE nexolum_upper(nome) = nexolum_upper(?)");
    item_ = raw_.prepare(
        "INSERT INTO item (RESCOPO, CRIADOPOR, ATUALIZADOPOR, CODIGO, CRIADOEM, ATUALIZADOEM, OBSERVACAO, NOME,"
        " EXCLUIDO, CID, OID) VALUES (7, ?, ?, '', ?, ?, ?, ?, 0, ?, ?)");
    classification_ = raw_.prepare("INSERT INTO classificacao (RITEM, RCATEGORIA, OID) VALUES (?, ?, ?)");
    address_ = raw_.prepare(
        "INSERT INTO endereco (RITEM, RCIDADE, CEP, BAIRRO, COMPLEMENTO, NUMERO, RUA, OID, REFERENCIA)"
        " VALUES (?, 5001, '90000-000', 'Centro', '', '10', 'Rua A', ?, '')");
    person_ = raw_.prepare("INSERT INTO pessoa (RAZAOSOCIAL, OID) VALUES (?, ?)");
    legal_ = raw_.prepare("INSERT INTO pessoajuridica (oid) VALUES (?)");
    natural_ = raw_.prepare("INSERT INTO pessoafisica (oid) VALUES (?)");
    grouping_ = raw_.prepare("INSERT INTO agrupamento (RPAPEL, RGRUPO, RITEM, OID) VALUES (9001, ?, ?, ?)");
  }
  ~RawCompanies() {
    for (sqlite3_stmt* s : {lookup_, item_, classification_, address_, person_, legal_, natural_, grouping_}) {
      sqlite3_finalize(s);
    }
  }

  bool name_taken(const std::string& name) {
    sqlite3_bind_text(lookup_, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const bool taken = sqlite3_step(lookup_) == SQLITE_ROW;
    sqlite3_reset(lookup_);
    return taken;
  }

  void add(const std::string& name) {
    const int32_t company = item(500001, 500001, "notas", name, 46);
    classify(company, 2127);
    const int32_t address = item(500001, 500001, "", "Rua A  10", 26);
    sqlite3_bind_int(address_, 1, company);
    sqlite3_bind_int(address_, 2, address);
    step_done(address_);
    classify(address, 1066);
    classify(address, 1066);
    sqlite3_bind_text(person_, 1, "Razão Social Ltda", -1, SQLITE_STATIC);
    sqlite3_bind_int(person_, 2, company);
    step_done(person_);
    sqlite3_bind_int(legal_, 1, company);
    step_done(legal_);

    const int32_t contact = item(1, 500001, "", "Maria Souza", 45);
    sqlite3_bind_text(person_, 1, "", -1, SQLITE_STATIC);
    sqlite3_bind_int(person_, 2, contact);
    step_done(person_);
    sqlite3_bind_int(natural_, 1, contact);
    step_done(natural_);
    classify(contact, 1000);
    sqlite3_bind_int(grouping_, 1, company);
    sqlite3_bind_int(grouping_, 2, contact);
    sqlite3_bind_int(grouping_, 3, new_oid());
    step_done(grouping_);
  }

 private:
  int32_t new_oid() { return oids_.next(); }

  int32_t item(int32_t creator, int32_t changer, const char* notes, const std::string& name, int32_t cid) {
    const int32_t oid = new_oid();
    const std::string now = date::to_iso(date::now());
    sqlite3_bind_int(item_, 1, creator);
    sqlite3_bind_int(item_, 2, changer);
    sqlite3_bind_text(item_, 3, now.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(item_, 4, now.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(item_, 5, notes, -1, SQLITE_STATIC);
    sqlite3_bind_text(item_, 6, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(item_, 7, cid);
    sqlite3_bind_int(item_, 8, oid);
    step_done(item_);
    return oid;
  }

  void classify(int32_t item, int32_t category) {
    sqlite3_bind_int(classification_, 1, item);
    sqlite3_bind_int(classification_, 2, category);
    sqlite3_bind_int(classification_, 3, new_oid());
    step_done(classification_);
  }

  RawDb raw_;
  sqlite3_stmt* lookup_;
  sqlite3_stmt* item_;
  sqlite3_stmt* classification_;
  sqlite3_stmt* address_;
  sqlite3_stmt* person_;
  sqlite3_stmt* legal_;
  sqlite3_stmt* natural_;
  sqlite3_stmt* grouping_;
  bench::RawOidRange oids_{raw_};
};

void BM_Raw_Empresa_Com_Contato(benchmark::State& state) {
  RawCompanies raw(new_database("raw-empresas"));
  int i = 0;
  for (auto _ : state) raw.add(company_name(i++));
  state.counters["companies/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raw_Empresa_Com_Contato)->Iterations(kCompanies)->Unit(benchmark::kMicrosecond);

void BM_Raw_Empresa_Com_Contato_E_Busca_Do_Nome(benchmark::State& state) {
  RawCompanies raw(new_database("raw-empresas-busca"));
  int i = 0;
  for (auto _ : state) {
    const std::string name = company_name(i++);
    if (!raw.name_taken(name)) raw.add(name);
  }
  state.counters["companies/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raw_Empresa_Com_Contato_E_Busca_Do_Nome)->Iterations(kCompanies)->Unit(benchmark::kMicrosecond);

// ---- A 5 MB file attached and read back ----

const Bytes& file_content() {
  static const Bytes content = [] {
    std::mt19937 random(5);
    Bytes b(kFileSize);
    for (auto& byte : b) byte = static_cast<uint8_t>(random());
    return b;
  }();
  return content;
}

void BM_Adicionar_Arquivo_E_Ler(benchmark::State& state) {
  CrmPage page(new_database("arquivos"));
  const Variant content(file_content());
  int32_t id = 0;
  for (auto _ : state) {
    page.crm->Adicionar_Arquivo(content, Variant("grande.bin"), Variant(500001), "", Variant(100001));
    std::string query = "SELECT dado FROM crm_arquivo WHERE id = " + std::to_string(++id);
    const db::RecordsetRef rs = page.crm->NexConn()->RunSQL(query);
    const Variant stored = rs->Field("dado");
    if (stored.as_bytes().size() != kFileSize) state.SkipWithError("the file came back changed");
    rs->Close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize * 2));
}
BENCHMARK(BM_Adicionar_Arquivo_E_Ler)->Iterations(kFiles)->Unit(benchmark::kMillisecond);

void BM_Raw_Blob_Gravar_E_Ler(benchmark::State& state) {
  RawDb raw(new_database("raw-arquivos"));
  sqlite3_stmt* insert = raw.prepare(
      "INSERT INTO crm_arquivo (dado, ritem, CRIADOEM, ATUALIZADOEM, NOME, OBSERVACAO, CRIADOPOR, atualizadopor)"
      " VALUES (?, 100001, ?, ?, 'grande.bin', '', 500001, 500001)");
  sqlite3_stmt* select = raw.prepare("SELECT dado FROM crm_arquivo WHERE id = ?");
  const Bytes& content = file_content();
  int32_t id = 0;
  for (auto _ : state) {
    const std::string now = date::to_iso(date::now());
    sqlite3_bind_blob(insert, 1, content.data(), static_cast<int>(content.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, now.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, now.c_str(), -1, SQLITE_TRANSIENT);
    step_done(insert);
    sqlite3_bind_int(select, 1, ++id);
    if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("no row");
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(select, 0));
    const Bytes stored(p, p + sqlite3_column_bytes(select, 0));
    if (stored.size() != kFileSize) state.SkipWithError("the blob came back changed");
    sqlite3_reset(select);
  }
  sqlite3_finalize(insert);
  sqlite3_finalize(select);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize * 2));
}
BENCHMARK(BM_Raw_Blob_Gravar_E_Ler)->Iterations(kFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return nexolum::bench::run_benchmarks(argc, argv, {bench_dir()}); }
