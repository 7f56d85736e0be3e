// quorvane import next to the same operations called in a loop from C++, in the same run, each
// on a fresh database file of its own: N companies, each with an address, and one contact at
// each, N = 100,000 unless QUORVANE_IMPORT_BENCH_COMPANIES says otherwise.
//   BM_Import_Empresas_E_Contatos: the companies file, then the contacts file, through the
//     command (CSV reading, checks, batches of savepoints, reject file, progress);
//   BM_Laco_Cadastrar_Empresa_E_Contato: Cadastrar_Empresa and Cadastrar_Contato for the same
//     rows, one after the other, as a page calls them (each statement commits on its own).
// The counter companies/s is over the whole run of each (both files for the import).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bench_support.h"
#include "crm_page.h"
#include "nexolum/store/schema.h"
#include "transfer_commands.h"

namespace {

using namespace nexolum;
using bench::CrmPage;

const std::filesystem::path& bench_dir() { return bench::bench_dir("import-bench"); }

int companies() {
  const char* n = std::getenv("QUORVANE_IMPORT_BENCH_COMPANIES");
  return n ? std::atoi(n) : 100000;
}

constexpr int32_t kCity = 0;  // replaced by the city's OID once made
constexpr int32_t kRole = 9001;
constexpr int32_t kProspect = 2127;

std::string company_name(int i) { return "Loja " + std::to_string(i) + " Comércio"; }

// A database with a seller "ana" (password "segredo"), the city Porto Alegre and the role
// Gerente; returns the seller's person and the city.
struct Reference {
  int32_t seller = 0;
  int32_t city = kCity;
};

Reference add_reference_objects(const std::string& path) {
  CrmPage page(path);
  quorvane::CRM& crm = *page.crm;
  crm.Cadastrar_Cidade(Variant(4301), Variant("51"), "", Variant("Porto Alegre"), Variant(1));
  Variant login("ana");
  Variant person;
  crm.Cadastrar_Vendedor(Variant("Ana Lima"), Variant("Rua A"), Variant("1"), Variant(""), Variant("Centro"),
                         Variant(""), Variant(0), Variant(""), login, Variant("segredo"), Variant(1), person,
                         Variant(""), "");
  crm.NexConn()->Conex()->Execute("INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (9001, 3, 7, 'Gerente')");
  crm.NexConn()->Conex()->Execute("INSERT INTO cargo (OID) VALUES (9001)");
  std::string city = "SELECT oid FROM item WHERE CID = 19";
  Reference r;
  r.seller = to_long(person);
  r.city = to_long(crm.NexConn()->RunSQL(city)->Field("oid"));
  return r;
}

// Runs `work` on a new thread: each database gets the OIDs of its own counter, never those of a
// range that the thread reserved from another database.
template <class Work>
void on_new_thread(Work work) {
  std::thread thread(work);
  thread.join();
}

Reference new_database(const std::string& path) {
  schema::create_database(path);
  Reference r;
  on_new_thread([&] { r = add_reference_objects(path); });
  return r;
}

void write_files(int n, const std::string& companies_file, const std::string& contacts_file) {
  std::ofstream c(companies_file, std::ios::binary);
  c << "nome;razao_social;categoria;cidade;cep;bairro;complemento;numero;rua;observacao\r\n";
  for (int i = 0; i < n; ++i) {
    c << company_name(i) << ";Razão Social Ltda;Prospect;Porto Alegre;90000-000;Centro;;10;Rua A;notas\r\n";
  }
  std::ofstream k(contacts_file, std::ios::binary);
  k << "nome;empresa;cargo\r\n";
  for (int i = 0; i < n; ++i) k << "Maria Souza;" << company_name(i) << ";Gerente\r\n";
}

int run_import(const char* kind, const std::string& file, const std::string& db) {
  std::string args[] = {kind, file, "--db", db, "--as", "ana"};
  char* argv[6];
  for (int i = 0; i < 6; ++i) argv[i] = args[i].data();
  return quorvane::transfer::import_command(6, argv);
}

void BM_Import_Empresas_E_Contatos(benchmark::State& state) {
  const int n = companies();
  const std::string db = (bench_dir() / "import.db").string();
  const std::string companies_file = (bench_dir() / "empresas.csv").string();
  const std::string contacts_file = (bench_dir() / "contatos.csv").string();
  new_database(db);
  write_files(n, companies_file, contacts_file);
  setenv("QUORVANE_PASSWORD", "segredo", 1);
  for (auto _ : state) {
    if (run_import("companies", companies_file, db) != 0) state.SkipWithError("the companies import refused rows");
    if (run_import("contacts", contacts_file, db) != 0) state.SkipWithError("the contacts import refused rows");
  }
  state.counters["companies/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Import_Empresas_E_Contatos)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Laco_Cadastrar_Empresa_E_Contato(benchmark::State& state) {
  const int n = companies();
  const std::string db = (bench_dir() / "laco.db").string();
  const Reference r = new_database(db);
  for (auto _ : state) {
    on_new_thread([&] {
      CrmPage page(db);
      quorvane::CRM& crm = *page.crm;
      for (int i = 0; i < n; ++i) {
        const std::string oid = crm.Cadastrar_Empresa(
            Variant("Razão Social Ltda"), Variant(r.seller), Variant("notas"), Variant(company_name(i)),
            Variant(r.city), Variant("90000-000"), Variant("Centro"), Variant(""), Variant("10"), Variant("Rua A"),
            Variant(kProspect));
        benchmark::DoNotOptimize(crm.Cadastrar_Contato(r.seller, Variant("Maria Souza"), kRole, std::stoi(oid)));
      }
    });
  }
  state.counters["companies/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Laco_Cadastrar_Empresa_E_Contato)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::RemoveDirAtExit cleanup{bench_dir()};
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
