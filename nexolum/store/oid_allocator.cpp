// ManipulaOID: ranges of OIDs reserved through the stored procedure atualoid, each on a short
// connection and in a transaction of its own, so that a reservation is committed before any OID
// of it is used and never depends on the caller's connection. The connections close (back to
// the pool) when they go out of scope, a transaction not committed rolled back first.
#include <limits>

#include "nexolum/data/db/command.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/data/db/transaction.h"
#include "nexolum/frame/error.h"
#include "nexolum/store/manipula_oid.h"

namespace nexolum {
namespace {

constexpr std::string_view kReserveProcedure = "atualoid";
constexpr std::string_view kReservedParameter = "@novooid";
constexpr std::string_view kDeltaQuery = "Select Delta from controlaoid";

// A new connection of the allocator's own on the thread's connection string. It waits for a
// lock at most the thread's command time-out.
db::ConnectionRef open_own_connection(OidSettings& settings, int32_t mode) {
  auto connection = std::make_shared<db::Connection>();
  connection->ConnectionString(settings.connection_string());
  connection->CommandTimeout(settings.command_timeout());
  connection->Mode(mode);
  connection->CursorLocation(db::location::kServer);
  if (mode == db::mode::kReadWrite) connection->IsolationLevel(db::kReadCommitted);
  return connection;
}

}  // namespace

int32_t ManipulaOID::IncrementaOID() {
  if (oid_ == std::numeric_limits<int32_t>::max()) raise_runtime(err::kOverflow);
  return ++oid_;
}

int32_t ManipulaOID::Gerar_Oid() {
  if (tem_oid_ && oid_ < ultimo_oid_ && *version_ == range_version_) return IncrementaOID();
  tem_oid_ = false;
  return ObtemFaixaOID() ? oid_ : 0;
}

bool ManipulaOID::ObtemFaixaOID() {
  return guarded(source::kManipulaOID, "ObtemFaixaOID", [&] {
    bool reserved = false;
    const uint64_t version = *version_;
    db::ConnectionRef connection = open_own_connection(*settings_, db::mode::kReadWrite);
    connection->Open();
    db::TransactionGuard transaction(connection->transaction());
    {
      auto command = std::make_shared<db::Command>();
      command->ActiveConnection(connection);
      command->CommandType(db::command_type::kStoredProc);
      command->CommandText(std::string(kReserveProcedure));
      command->Parameters()->Append(command->CreateParameter(std::string(kReservedParameter), db::data_type::kInteger,
                                                             db::direction::kOutput, 0));
      command->Execute();
      ultimo_oid_ = to_long(command->Parameters()->Item(Variant(kReservedParameter))->Value());
    }
    if (ultimo_oid_ < 1) return reserved;  // the transaction is rolled back
    transaction.commit();
    // A range size below 1 would make the first OID lie past the reserved range: nothing usable
    // was reserved then.
    if (ObtemDelta() && delta_ >= 1) {
      oid_ = ultimo_oid_ - delta_ + 1;
      tem_oid_ = true;
      range_version_ = version;
      reserved = true;
    }
    return reserved;
  });
}

bool ManipulaOID::ObtemDelta() {
  return guarded(source::kManipulaOID, "ObtemDelta", [&] {
    bool found = false;
    db::ConnectionRef connection = open_own_connection(*settings_, db::mode::kRead);
    connection->Open();
    db::RecordsetRef rs = connection->Execute(kDeltaQuery);
    if (rs && !rs->IsEOF()) {
      delta_ = to_integer(rs->Field("Delta"));
      found = true;
    }
    if (rs) rs->Close();
    return found;
  });
}

}  // namespace nexolum
