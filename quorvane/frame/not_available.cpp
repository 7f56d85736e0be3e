/*
 * Builds the error for an unbuilt operation; prefix and member are joined as they stand, so the
 * prefix must bring its own trailing dot.
 */
#include "quorvane/frame/not_available.h"

#include <string>

#include "nexolum/frame/error.h"

namespace quorvane {

void raise_not_available(std::string_view prefix, std::string_view member) {
  std::string source(prefix);
  source.append(member);
  std::string description = "A operação ";
  description.append(member).append(" ainda não está disponível nesta versão do componente.");
  nexolum::RaiseError(kNotAvailable, std::move(source), std::move(description));
}

}  // namespace quorvane
