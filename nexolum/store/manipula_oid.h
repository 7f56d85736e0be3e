// The OID allocator of a thread: reserves ranges of `Delta` consecutive OIDs from the database
// (stored procedure atualoid, on a connection and in a transaction of its own) and hands them out
// one by one. Not visible outside the library; Base.Gerar_Oid uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace nexolum {

// What the allocator needs of its thread: where its own connections go and how long their
// commands may wait. Read at each reservation, so a change of the thread's settings applies to
// the next range.
class OidSettings {
 public:
  virtual ~OidSettings() = default;
  // The thread's connection string.
  virtual std::string connection_string() = 0;
  // The thread's command time-out, in seconds.
  virtual int16_t command_timeout() = 0;
};

// Members in interface order. Errors are raised with "Nexolum.ManipulaOID." followed by the
// member's name as source.
class ManipulaOID {
 public:
  // `connection_string_version` changes whenever the thread's connection string does: a range
  // reserved under another value belongs to another database and is not handed out.
  ManipulaOID(std::shared_ptr<OidSettings> settings, std::shared_ptr<const uint64_t> connection_string_version)
      : settings_(std::move(settings)), version_(std::move(connection_string_version)) {}

  // Last OID handed out.
  int32_t OID() const { return oid_; }
  // Advances and returns the next OID of the range (raises 6 beyond the 32-bit range).
  int32_t IncrementaOID();
  // A range is in hand and not used up.
  bool TemOID() const { return tem_oid_; }
  // Size of a range, as read from controlaoid.
  int16_t Delta() const { return delta_; }
  // Last OID of the range in hand.
  int32_t UltimoOID() const { return ultimo_oid_; }
  // Reserves a range; false when nothing was reserved (or its size could not be read).
  bool ObtemFaixaOID();
  // Reads the range size; false when controlaoid has no row.
  bool ObtemDelta();

  // What Base.Gerar_Oid returns: the next OID, reserving a range when none is in hand (or the one
  // in hand was reserved from another database); 0 when none could be reserved.
  int32_t Gerar_Oid();

 private:
  std::shared_ptr<OidSettings> settings_;
  std::shared_ptr<const uint64_t> version_;
  uint64_t range_version_ = 0;  // the connection string's version the range was reserved under
  int32_t ultimo_oid_ = 0;
  int32_t oid_ = 0;
  int16_t delta_ = 0;
  bool tem_oid_ = false;
};

}  // namespace nexolum
