/*
 * Keeps the database settings of a connection manager and up to two connections, and runs SQL text
 * or opens whole tables on the first one. Settings come from the web application's variables or
 * from arguments, and take effect when a connection is next opened. An open call made while the
 * connection string is empty loads them from the application first. Both query calls share one
 * private routine, which translates the text when the dialect is Oracle, records it and opens the
 * record set.
 */
#include "nexolum/data/conn.h"

#include "nexolum/data/translate.h"
#include "nexolum/frame/error.h"
#include "nexolum/host/host_objects.h"

namespace nexolum {
namespace {

constexpr std::string_view kDatabaseMessage = "Valor da propriedade pode ser apenas 1 para SQLServer e 2 para Oracle";
// Run on every new connection; the second one when the dialect is Oracle.
constexpr std::string_view kSqlServerSession = "set language portuguese";
constexpr std::string_view kOracleSession =
    "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY MM DD HH24:MI:SS' NLS_NUMERIC_CHARACTERS = ',.'";

class ConnObject final : public Conn {
 public:
  // The counter must not be null, because the connection string setter increments it without a
  // check.
  ConnObject(std::shared_ptr<host::HostObjects> host, std::shared_ptr<uint64_t> connection_string_version)
      : host_(std::move(host)), connection_string_version_(std::move(connection_string_version)) {}

  db::ConnectionRef Conex() override { return conex_; }
  void Conex(db::ConnectionRef c) override { conex_ = std::move(c); }
  db::ConnectionRef Conex2() override { return conex2_; }
  void Conex2(db::ConnectionRef c) override { conex2_ = std::move(c); }
  void ODBC_COM_TIMEOUT(int16_t s) override { com_timeout_ = s; }
  int16_t ODBC_COM_TIMEOUT() override { return com_timeout_; }
  void ODBC_CONN_TIMEOUT(int16_t s) override { conn_timeout_ = s; }
  int16_t ODBC_CONN_TIMEOUT() override { return conn_timeout_; }
  void ODBC_STR(const std::string& v) override {
    // Compared before the assignment, so storing the same string again leaves the counter alone:
    // setting "A", "A", "B" on a new object adds 2, not 3.
    if (v != odbc_str_) ++*connection_string_version_;
    odbc_str_ = v;
  }
  std::string ODBC_STR() override { return odbc_str_; }
  void LastSQL(const std::string& v) override { last_sql_ = v; }
  std::string LastSQL() override { return last_sql_; }
  void AuxDatabase(const std::string& v) override { aux_database_ = v; }
  std::string AuxDatabase() override { return aux_database_; }
  int16_t Database() override { return database_; }

  void Database(int16_t value) override {
    // The check precedes the assignment, so a value such as 3 raises and the earlier dialect stays
    // in force.
    if (value != kSqlServer && value != kOracle) {
      RaiseError(err::kBusinessRule, std::string(source::kConn) + "PropertyDatabase", std::string(kDatabaseMessage));
    }
    database_ = value;
  }

  void ConfigureConn(bool pWeb, const std::string& pODBC_STR, int16_t pODBC_CONN_TIMEOUT, int16_t pODBC_COM_TIMEOUT,
                     int16_t pDatabase, const std::string& pAuxDatabase) override {
    // In this mode the other arguments are ignored. The values are stored one by one, so a bad
    // dialect raises after the timeouts and the connection string have changed, but before the
    // auxiliary name does.
    if (pWeb) {
      host::Application& app = host_->application();
      ODBC_CONN_TIMEOUT(to_integer(app.Value("dataconn_ConnectionTimeout")));
      ODBC_COM_TIMEOUT(to_integer(app.Value("dataconn_CommandTimeout")));
      ODBC_STR(to_text(app.Value("dataconn_ConnectionString")));
      Database(to_integer(app.Value("dataconn_Database")));
      AuxDatabase(to_text(app.Value("dataconn_AuxDatabase")));
      return;
    }
    ODBC_CONN_TIMEOUT(pODBC_CONN_TIMEOUT);
    ODBC_COM_TIMEOUT(pODBC_COM_TIMEOUT);
    ODBC_STR(pODBC_STR);
    Database(pDatabase);
    AuxDatabase(pAuxDatabase);
  }

  bool OpenConn(int32_t) override { return open_connection(conex_, "OpenConn"); }
  bool OpenConn2(int32_t) override { return open_connection(conex2_, "OpenConn2"); }
  void CloseConn() override { close_connection(conex_); }
  void CloseConn2() override { close_connection(conex2_); }

  db::RecordsetRef OpenTable(const std::string& pTableName, int32_t pCursorType, int32_t pLockType) override {
    return guarded(source::kConn, "OpenTable", [&] {
      auto rs = std::make_shared<db::Recordset>();
      auto cmd = std::make_shared<db::Command>();
      cmd->ActiveConnection(conex_);
      cmd->CommandType(db::command_type::kTable);
      cmd->CommandText(pTableName);
      // Recorded before the open, so the table name can still be read when opening fails.
      last_sql_ = cmd->CommandText();
      rs->Open(cmd, pCursorType, pLockType);
      return rs;
    });
  }

  db::RecordsetRef RunSQL(std::string& Query, int32_t CursorType, int32_t LockType, int32_t CursorLocation,
                          int32_t MaxRecords, int32_t CacheSize, int32_t PageSize) override {
    return guarded(source::kConn, "RunSQL", [&] {
      return run(Query, {}, CursorType, LockType, CursorLocation, MaxRecords, CacheSize, PageSize);
    });
  }

  db::RecordsetRef RunSQLBound(std::string& Query, const std::vector<Variant>& params, int32_t CursorType,
                               int32_t LockType) override {
    return guarded(source::kConn, "RunSQL", [&] {
      // The page and cache sizes passed here have no effect, since they are applied only to
      // client-side cursors.
      return run(Query, params, CursorType, LockType, db::location::kServer, 0, 1, 10);
    });
  }

  bool traduzsql(std::string& psqlstat, std::string& pservidor) override {
    return guarded(source::kConn, "traduzsql", [&] { return translate_sql(psqlstat, pservidor); });
  }

 private:
  // The body of RunSQL: translation, LastSQL, the record set's options, open.
  db::RecordsetRef run(std::string& Query, const std::vector<Variant>& params, int32_t CursorType, int32_t LockType,
                       int32_t CursorLocation, int32_t MaxRecords, int32_t CacheSize, int32_t PageSize) {
    // Translation works on the caller's string, so it must come before the command text and the
    // last SQL are taken from it. Parameter values are appended later and are never translated.
    if (database_ == kOracle) {
      // A named variable is needed because the translation takes the server name by non-const
      // reference.
      std::string server = "Oracle";
      traduzsql(Query, server);
    }
    auto rs = std::make_shared<db::Recordset>();
    auto cmd = std::make_shared<db::Command>();
    cmd->ActiveConnection(conex_);
    cmd->CommandType(db::command_type::kText);
    cmd->CommandText(Query);
    for (const Variant& p : params) {
      cmd->Parameters()->Append(cmd->CreateParameter("", db::data_type::kVariant, db::direction::kInput, 0, p));
    }
    last_sql_ = Query;
    rs->CursorLocation(CursorLocation);
    if (CursorLocation == db::location::kClient) {
      rs->PageSize(PageSize);
      rs->CacheSize(CacheSize);
    }
    rs->MaxRecords(MaxRecords);
    rs->Open(cmd, CursorType, LockType);
    return rs;
  }

  bool open_connection(db::ConnectionRef& slot, std::string_view operation) {
    // An open connection is kept as it is, so changed settings wait until it has been closed and
    // opened again.
    if (slot && slot->State() == db::state::kOpen) return true;
    // Only the first argument counts here; the rest are ignored in web mode. The call stays
    // outside the guarded block, so configuration errors pass through unchanged.
    if (odbc_str_.empty()) ConfigureConn(true, "", 60, 60, 1, "");
    return guarded(source::kConn, operation, [&] {
      // Each opening makes a new object in the slot, so a reference taken earlier still points to
      // the old connection. If opening fails, the new object stays in the slot, and the next call
      // replaces it unless its state is open.
      slot = std::make_shared<db::Connection>();
      slot->ConnectionString(odbc_str_);
      slot->ConnectionTimeout(conn_timeout_);
      slot->CommandTimeout(com_timeout_);
      slot->Open();
      try {
        slot->Execute(database_ == kOracle ? kOracleSession : kSqlServerSession);
      } catch (const ComError&) {
        // A database that refuses the session statement is used as it is.
      }
      return true;
    });
  }

  static void close_connection(const db::ConnectionRef& slot) {
    // The slot is not cleared, and the state test makes closing twice, or before the first
    // opening, do nothing.
    if (slot && slot->State() == db::state::kOpen) slot->Close();
  }

  std::shared_ptr<host::HostObjects> host_;  // the library's host objects of this thread
  std::shared_ptr<uint64_t> connection_string_version_;  // counts changes of odbc_str_
  db::ConnectionRef conex_;
  db::ConnectionRef conex2_;
  int16_t database_ = kSqlServer;
  std::string aux_database_;
  std::string last_sql_;
  std::string odbc_str_;
  int16_t conn_timeout_ = 60;
  int16_t com_timeout_ = 60;
};

}  // namespace

ConnRef make_conn(std::shared_ptr<host::HostObjects> host, std::shared_ptr<uint64_t> connection_string_version) {
  return std::make_shared<ConnObject>(std::move(host), std::move(connection_string_version));
}

db::Connection& conex_of(Conn& conn, std::string_view source) {
  // The local pointer ends with this call, so the returned reference is valid only while the
  // manager or another holder keeps that connection.
  const db::ConnectionRef c = conn.Conex();
  if (!c) raise_runtime(err::kObjectNotSet, source);
  return *c;
}

}  // namespace nexolum
