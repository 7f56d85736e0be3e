// What a thread's Base works with, handed over by whoever composes the thread's objects: the
// Base reaches nothing else of its thread.
#pragma once

#include <memory>
#include <string>

#include "nexolum/data/conn.h"
#include "nexolum/store/base.h"
#include "nexolum/store/manipula_oid.h"

namespace nexolum {

struct BaseServices {
  ConnRef conn;                           // the thread's connection manager
  std::shared_ptr<ManipulaOID> oid;       // the thread's OID allocator (gOID)
  std::shared_ptr<std::string> mensagem;  // the thread's last business message (gMensagem)
};

// A new Base on these services (all three must be set).
BaseRef make_base(BaseServices services);

}  // namespace nexolum
