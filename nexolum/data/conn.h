// The connection manager of a thread: database settings, up to two connections, and the one
// place where the libraries run SQL. Handed out by CMain.CConn; not creatable by pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/dispatch.h"

namespace nexolum {

// SQL dialects of `Conn.Database`.
constexpr int16_t kSqlServer = 1;
constexpr int16_t kOracle = 2;

// Members in interface order.
class Conn : public Dispatch {
 public:
  // First connection: used by RunSQL and OpenTable.
  virtual db::ConnectionRef Conex() = 0;
  virtual void Conex(db::ConnectionRef connection) = 0;
  // Second connection: opened and used only by pages.
  virtual db::ConnectionRef Conex2() = 0;
  virtual void Conex2(db::ConnectionRef connection) = 0;
  // Seconds allowed for each command (60 after construction).
  virtual void ODBC_COM_TIMEOUT(int16_t seconds) = 0;
  virtual int16_t ODBC_COM_TIMEOUT() = 0;
  // Seconds allowed for opening a connection (60 after construction).
  virtual void ODBC_CONN_TIMEOUT(int16_t seconds) = 0;
  virtual int16_t ODBC_CONN_TIMEOUT() = 0;
  // Connection string.
  virtual void ODBC_STR(const std::string& value) = 0;
  virtual std::string ODBC_STR() = 0;
  // Text of the last command RunSQL or OpenTable sent (set before it is sent).
  virtual void LastSQL(const std::string& value) = 0;
  virtual std::string LastSQL() = 0;
  // SQL dialect: 1 SQL Server, 2 Oracle. Any other value raises 1001 and keeps the stored one.
  virtual void Database(int16_t value) = 0;
  virtual int16_t Database() = 0;
  // Name of an auxiliary database; stored and handed back only.
  virtual void AuxDatabase(const std::string& value) = 0;
  virtual std::string AuxDatabase() = 0;

  // With pWeb, reads the five application variables; otherwise stores the arguments. Errors of
  // the conversions and of Database pass unchanged; what was written before stays written.
  virtual void ConfigureConn(bool pWeb = true, const std::string& pODBC_STR = "",
                             int16_t pODBC_CONN_TIMEOUT = 60, int16_t pODBC_COM_TIMEOUT = 60,
                             int16_t pDatabase = 1, const std::string& pAuxDatabase = "") = 0;
  // Opens Conex (Conex2) unless it is open; configures from the application first when ODBC_STR
  // is empty. Returns true. The cursor location is accepted and ignored.
  virtual bool OpenConn(int32_t pCursorLocation = 2) = 0;
  virtual bool OpenConn2(int32_t pCursorLocation = 2) = 0;
  // Closes the connection when it is open; the connection object stays.
  virtual void CloseConn() = 0;
  virtual void CloseConn2() = 0;
  // An open table record set on Conex. The table name is never translated.
  virtual db::RecordsetRef OpenTable(const std::string& pTableName, int32_t pCursorType = 1,
                                     int32_t pLockType = 3) = 0;
  // An open record set of `Query` on Conex. With Database 2, `Query` is first translated in
  // place, so the caller's text holds the Oracle text afterwards.
  virtual db::RecordsetRef RunSQL(std::string& Query, int32_t CursorType = 3, int32_t LockType = 1,
                                  int32_t CursorLocation = 2, int32_t MaxRecords = 0,
                                  int32_t CacheSize = 1, int32_t PageSize = 10) = 0;
  // Rewrites `psqlstat` for Oracle unless `pservidor` is exactly "SQLSERVER". Returns true or
  // raises (5 for a text the rewrite cannot cut, 6 for a long statement); `psqlstat` keeps what
  // was rewritten before a failure.
  virtual bool traduzsql(std::string& psqlstat, std::string& pservidor) = 0;

  // RunSQL with texts bound to the `?` placeholders of `Query`, in order (same translation,
  // LastSQL and error source as RunSQL). The libraries' own statements use it for every text
  // that a caller supplies.
  virtual db::RecordsetRef RunSQLBound(std::string& Query, const std::vector<Variant>& params,
                                       int32_t CursorType = 3, int32_t LockType = 1) = 0;

  std::string_view class_name() const override { return "Conn"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using ConnRef = std::shared_ptr<Conn>;

// The connection in `conn.Conex`, for statements that the libraries run on it directly (no record
// set). Raises 91 with `source` when it holds none (never opened, or set to nothing by a page), as
// calling a member of nothing does.
db::Connection& conex_of(Conn& conn, std::string_view source = "Nexolum");

}  // namespace nexolum
