// Files attached to items: attaching one, deleting one, and a file size for display.
//
// A file's content is stored as given, byte for byte, in crm_arquivo.dado. Whether a user may
// delete a file follows the organisation tree: the user and everyone below him (String_filho)
// may delete what they attached; a file kept among the older versions (crm_arquivo_hist) is
// looked for there when crm_arquivo has none. The subtree list goes into the statement only once
// checked to be integers.
#include "nexolum/frame/date.h"
#include "nexolum/util/number_format.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"
#include "quorvane/frame/oid_list.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::ByRef;
namespace cursor = nexolum::db::cursor;
namespace lock = nexolum::db::lock;

constexpr int16_t kDone = 0;
constexpr std::string_view kNoPermission = "Você não tem permissão para excluir o arquivo.";

constexpr double kKilobyte = 1024;
constexpr double kMegabyte = 1048576;
constexpr int kSizeDecimals = 3;

// The rows of `table` with this id attached by one of `creators` (a checked OID list).
std::string file_query(std::string_view table, int32_t id, const std::string& creators) {
  return "SELECT * FROM " + std::string(table) + " WHERE id = " + std::to_string(id) + " AND criadopor IN (" +
         creators + ")";
}

}  // namespace

Variant CRMObject::Adicionar_Arquivo(const Variant& Arquivo, const Variant& NOME, const Variant& CRIADOPOR,
                                     const std::string& Observacao, const Variant& RITEM) {
  return operation("Adicionar_Arquivo", [&] {
    // The content is stored as given: an empty file as a content of no bytes, a Null one (no
    // file) as Null. Written field by field rather than through add_row, so that the content is
    // not copied once more on the way.
    WorkingSet rs;
    rs = NexConn()->OpenTable("crm_arquivo", cursor::kDynamic, lock::kOptimistic);
    rs->AddNew();
    rs->SetField("dado", Arquivo);
    rs->SetField("ritem", RITEM);
    rs->SetField("CRIADOEM", nexolum::date::now());
    rs->SetField("ATUALIZADOEM", nexolum::date::now());
    rs->SetField("NOME", NOME);
    rs->SetField("OBSERVACAO", Observacao);
    rs->SetField("CRIADOPOR", CRIADOPOR);
    rs->SetField("atualizadopor", CRIADOPOR);
    rs->Update();
    rs.close();
    return Variant(kDone);
  });
}

Variant CRMObject::Excluir_Arquivo(int32_t IDARQUIVO, int32_t OIDFUNCIONARIO) {
  return operation("Excluir_Arquivo", [&] {
    sValor(Variant(""));
    String_filho(Variant(OIDFUNCIONARIO));
    const std::string creators = checked_oid_list(nexolum::to_text(sValor()));

    const nexolum::ConnRef conn = NexConn();
    WorkingSet rs;
    std::string query = file_query("crm_arquivo", IDARQUIVO, creators);
    rs = conn->RunSQL(query, cursor::kStatic, lock::kOptimistic);
    if (rs->IsEOF()) {
      rs.close();
      query = file_query("crm_arquivo_hist", IDARQUIVO, creators);
      rs = conn->RunSQL(query, cursor::kStatic, lock::kOptimistic);
    }
    // A file that does not exist gets the same answer as one the user may not delete.
    if (rs->IsEOF()) return Variant(kNoPermission);
    rs->Delete();
    rs->Update();
    return Variant(kDone);
  });
}

// No handler: a size that cannot be compared with a number raises its conversion error as it
// is. Null compares as neither greater nor smaller, so it shows as "Bytes" alone.
std::string CRMObject::Escrever_Tamanho_Arquivo(Variant& TAM) {
  const Variant size = nexolum::resolve_default(TAM);
  if (size.is_null()) return "Bytes";
  const double bytes = nexolum::to_double(size);
  if (bytes > kMegabyte) {
    TAM = nexolum::util::format_grouped(bytes / kMegabyte, kSizeDecimals) + "M";
  } else if (bytes > kKilobyte) {
    TAM = nexolum::util::format_grouped(bytes / kKilobyte, kSizeDecimals) + "K";
  }
  return nexolum::to_text(TAM) + "Bytes";
}

void register_attached_files_members(CRMTable& t) {
  t.method("Adicionar_Arquivo", [](CRM& c, ArgList& a) {
    return c.Adicionar_Arquivo(a.required(0), a.required(1), a.required(2), a.text(3), a.required(4));
  }, 5);
  t.method("Excluir_Arquivo", [](CRM& c, ArgList& a) { return c.Excluir_Arquivo(a.long_(0), a.long_(1)); }, 2);
  t.method("Escrever_Tamanho_Arquivo", [](CRM& c, ArgList& a) {
    ByRef<Variant> tam(a, 0, a.required(0));
    return Variant(c.Escrever_Tamanho_Arquivo(*tam));
  }, 1);
}

}  // namespace quorvane
