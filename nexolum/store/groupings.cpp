// Links between items (groupings with a role, classifications under a category), categories,
// and sequence numbers per code kept as unique chaveunica rows.
#include <limits>

#include "nexolum/store/base_object.h"
#include "nexolum/store/numbering.h"

namespace nexolum {
namespace {

// The description of the error raised when a numbering's parameter holds "-1".
constexpr std::string_view kNumberingClosed = "A numeração está bloqueada: o parâmetro ";
constexpr std::string_view kNumberingClosedEnd = " vale -1.";
// Saves of a sequence number that fail for a reason other than a taken number are retried with
// the next number this many times; the next such failure is raised.
constexpr int kOtherFailureRetries = 3;
constexpr int32_t kDivisionByZero = 11;

// The next number, raising 6 beyond the 32-bit range.
int32_t plus_one(int32_t n) {
  if (n == std::numeric_limits<int32_t>::max()) raise_runtime(err::kOverflow);
  return n + 1;
}

// The smallest text that is greater than every text beginning with `prefix` (whose last
// character is '#'): the prefix with that character raised to '$'. Comparing with the pair
// selects exactly the texts that begin with the prefix, whatever characters the code holds.
std::string prefix_upper_bound(const std::string& prefix) {
  std::string bound = prefix;
  bound.back() = '$';
  return bound;
}

}  // namespace

std::string numbering_query(int16_t position, int32_t start) {
  return "SELECT ISNULL(MAX(CONVERT(INTEGER, SUBSTRING(DESCRICAO, " + std::to_string(position) + ", 8000))) + 1, " +
         std::to_string(start) + ") AS nNumOrd FROM chaveunica WHERE DESCRICAO >= ? AND DESCRICAO < ?";
}

bool BaseObject::cadastrar_agrupamento(int32_t RPAPEL, int32_t RGRUPO, int32_t RITEM) {
  return guarded_operation("cadastrar_agrupamento", [&] {
    const int32_t oid = new_oid();
    WorkingRecordset rs(rs_);
    rs = conn()->OpenTable("agrupamento", db::cursor::kKeyset, db::lock::kOptimistic);
    rs->AddNew();
    rs->SetField("RPAPEL", RPAPEL);
    rs->SetField("RGRUPO", RGRUPO);
    rs->SetField("RITEM", RITEM);
    rs->SetField("OID", oid);
    rs->Update();
    rs.close();
    return true;
  });
}

bool BaseObject::cadastrar_classificacao(int32_t RITEM, int32_t RCATEGORIA) {
  return guarded_operation("cadastrar_classificacao", [&] {
    const int32_t oid = new_oid();
    WorkingRecordset rs(rs_);
    rs = conn()->OpenTable("classificacao", db::cursor::kKeyset, db::lock::kOptimistic);
    rs->AddNew();
    rs->SetField("RITEM", RITEM);
    rs->SetField("RCATEGORIA", RCATEGORIA);
    rs->SetField("OID", oid);
    rs->Update();
    rs.close();
    return true;
  });
}

int32_t BaseObject::cadastrar_categoria(int32_t pRSUPER, const std::string& pNOMEINTERNO, int32_t pOID) {
  return guarded_operation("cadastrar_categoria", [&] {
    const int32_t oid = pOID == oid::kRoot ? new_oid() : pOID;
    const std::string nome_interno = pNOMEINTERNO.empty() ? "CAT" + std::to_string(oid) : pNOMEINTERNO;
    WorkingRecordset rs(rs_);
    rs = conn()->OpenTable("categoria", db::cursor::kKeyset, db::lock::kOptimistic);
    rs->AddNew();
    rs->SetField("RSUPER", pRSUPER);
    rs->SetField("NOMEINTERNO", nome_interno);
    rs->SetField("OID", oid);
    rs->Update();
    rs.close();
    return oid;
  });
}

int32_t BaseObject::fObterNovoNumOrd(const std::string& CODIGO, const std::string& NOME_INTERNO, int32_t Max) {
  return guarded_operation("fObterNovoNumOrd", [&] {
    // Checked first, so that no number is used up for a result that cannot be computed.
    if (Max == 0) RaiseError(kDivisionByZero, "Nexolum.Base", "Division by zero");
    const std::string prefix = "##" + CODIGO + "##";
    const int16_t position = to_integer(Variant(static_cast<double>(text::length(prefix) + 1)));

    int32_t start = 1;
    if (!NOME_INTERNO.empty()) {
      const std::string parameter = fObterValorParametro(NOME_INTERNO, oid::kGeneral, "S");
      if (parameter == "-1") {
        business_error(std::string(kNumberingClosed) + NOME_INTERNO + std::string(kNumberingClosedEnd));
      }
      if (!parameter.empty()) start = plus_one(to_long(Variant(parameter)));
    }

    // The largest number stored for the code, plus 1; the starting value when there is none.
    WorkingRecordset rs(rs_);
    std::string query = numbering_query(position, start);
    rs = conn()->RunSQLBound(query, {Variant(prefix), Variant(prefix_upper_bound(prefix))});
    int32_t candidate = to_long(rs->Field("nNumOrd"));
    rs.close();

    // The number is taken when its row is saved; the unique DESCRICAO refuses a number that
    // another caller saved first, and the next one is tried.
    const int32_t oid = new_oid();
    int other_failures = 0;
    while (true) {
      const std::string descricao = prefix + std::to_string(candidate);
      rs = conn()->OpenTable("ChaveUnica", db::cursor::kKeyset, db::lock::kOptimistic);
      rs->AddNew();
      rs->SetField("OID", oid);
      rs->SetField("DESCRICAO", descricao);
      try {
        rs->Update();
        rs.close();
        break;
      } catch (const ComError& e) {
        rs->Cancel();
        rs.close();
        bool taken = false;
        if (e.number() == err::kIntegrityViolation) {
          std::string check = "SELECT COUNT(*) AS n FROM chaveunica WHERE DESCRICAO = ?";
          rs = conn()->RunSQLBound(check, {Variant(descricao)});
          taken = to_long(rs->Field("n")) > 0;
          rs.close();
        }
        if (!taken && ++other_failures > kOtherFailureRetries) throw;
      }
      candidate = plus_one(candidate);
    }

    if (Max == -1) return candidate;
    const int32_t remainder = candidate % Max;
    return remainder == 0 ? Max : remainder;
  });
}

}  // namespace nexolum
